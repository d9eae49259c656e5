/*
 * Declares the data logging category for use with Qt's qCWarning-style macros.
 */
#ifndef DATALOG_H
#define DATALOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcData)

#endif

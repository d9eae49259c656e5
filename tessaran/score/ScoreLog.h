/*
 * Declares the logging category that the score sources share.
 */
#ifndef SCORELOG_H
#define SCORELOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcScore)

#endif

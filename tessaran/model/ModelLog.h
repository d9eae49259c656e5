#ifndef MODELLOG_H
#define MODELLOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcModel)

#endif

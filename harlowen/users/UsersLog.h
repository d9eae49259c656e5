#ifndef USERSLOG_H
#define USERSLOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcUsers)

#endif

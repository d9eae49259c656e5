#ifndef PONDRELLOG_H
#define PONDRELLOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPondrel)

#endif

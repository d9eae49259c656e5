#ifndef ARCHIVELOG_H
#define ARCHIVELOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcArchive)

#endif

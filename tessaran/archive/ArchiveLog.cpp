#include "archive/ArchiveLog.h"

Q_LOGGING_CATEGORY(lcArchive, "brevik.archive", QtWarningMsg)

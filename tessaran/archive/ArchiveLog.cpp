/*
 * Defines the archive log category, whose debug messages are off by default.
 */
#include "tessaran/archive/ArchiveLog.h"

namespace tessaran {

Q_LOGGING_CATEGORY(lcArchive, "brevik.archive", QtWarningMsg)

} // namespace tessaran

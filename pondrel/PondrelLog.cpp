/*
 * Defines the shared category; debug messages are off by default.
 */
#include "pondrel/PondrelLog.h"

namespace pondrel {

Q_LOGGING_CATEGORY(lcPondrel, "brevik.pondrel", QtWarningMsg)

} // namespace pondrel

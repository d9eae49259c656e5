/*
 * Defines the "brevik.data" logging category, which by default drops messages below warning level.
 */
#include "tessaran/data/DataLog.h"

namespace tessaran {

Q_LOGGING_CATEGORY(lcData, "brevik.data", QtWarningMsg)

} // namespace tessaran

/*
 * Defines the lcModel logging category, which drops debug and info messages by default.
 */
#include "tessaran/model/ModelLog.h"

namespace tessaran {

Q_LOGGING_CATEGORY(lcModel, "brevik.model", QtWarningMsg)

} // namespace tessaran

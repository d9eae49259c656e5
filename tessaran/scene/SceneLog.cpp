/*
 * Defines the scene's logging category, with warnings and above enabled by default.
 */
#include "tessaran/scene/SceneLog.h"

namespace tessaran {

Q_LOGGING_CATEGORY(lcScene, "brevik.scene", QtWarningMsg)

} // namespace tessaran

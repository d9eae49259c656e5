/*
 * Defines the shell's logging category, with warnings as the lowest level enabled by default.
 */
#include "harlowen/shell/ShellLog.h"

namespace harlowen {

Q_LOGGING_CATEGORY(lcHarlowenShell, "brevik.harlowen.shell", QtWarningMsg)

} // namespace harlowen

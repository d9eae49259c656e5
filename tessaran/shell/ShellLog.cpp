/*
 * Defines the shell's log category, which passes warnings and worse by default.
 */
#include "tessaran/shell/ShellLog.h"

namespace tessaran {

Q_LOGGING_CATEGORY(lcShell, "brevik.shell", QtWarningMsg)

} // namespace tessaran

#include "shell/ShellLog.h"

Q_LOGGING_CATEGORY(lcHarlowenShell, "brevik.harlowen.shell", QtWarningMsg)

#include "common/platform/PlatformLog.h"

// QtWarningMsg leaves debug and info messages off unless logging rules enable them.
Q_LOGGING_CATEGORY(lcPlatform, "brevik.platform", QtWarningMsg)

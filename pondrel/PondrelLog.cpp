#include "pondrel/PondrelLog.h"

Q_LOGGING_CATEGORY(lcPondrel, "brevik.pondrel", QtWarningMsg)

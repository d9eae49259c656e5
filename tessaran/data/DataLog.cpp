#include "data/DataLog.h"

Q_LOGGING_CATEGORY(lcData, "brevik.data", QtWarningMsg)

#include "model/ModelLog.h"

Q_LOGGING_CATEGORY(lcModel, "brevik.model", QtWarningMsg)

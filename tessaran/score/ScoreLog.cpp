#include "score/ScoreLog.h"

Q_LOGGING_CATEGORY(lcScore, "brevik.score", QtWarningMsg)

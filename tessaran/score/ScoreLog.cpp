/*
 * Defines the score logging category; debug output stays off unless enabled.
 */
#include "tessaran/score/ScoreLog.h"

namespace tessaran {

Q_LOGGING_CATEGORY(lcScore, "brevik.score", QtWarningMsg)

} // namespace tessaran

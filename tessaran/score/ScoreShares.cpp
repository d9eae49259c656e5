/*
 * Keeps one shared set of score weights, where 1.0 leaves a ratio unscaled; the initialisers and
 * Reset must agree.
 */
#include "tessaran/score/ScoreShares.h"

namespace tessaran {

namespace ScoreShares {

float paramShare = 1.0f;
float deviceShare = 1.0f;
float linkShare = 1.0f;
float workPartWeight = 1.0f;
float devicePartWeight = 1.0f;

void Reset()
{
    paramShare = 1.0f;
    deviceShare = 1.0f;
    linkShare = 1.0f;
    workPartWeight = 1.0f;
    devicePartWeight = 1.0f;
}

} // namespace ScoreShares

} // namespace tessaran

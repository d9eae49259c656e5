#pragma once

namespace tessaran {

// The process-wide weights derived from ScoreRule.json; each 1.0 until rules are loaded.
namespace ScoreShares {

// Shares of the parameter, placement and link ratios in a device's score.
extern float paramShare;
extern float deviceShare;
extern float linkShare;
// Shares of the connectivity-test part and the device part in the total score.
extern float workPartWeight;
extern float devicePartWeight;

// Puts every share back to 1.0.
void Reset();

} // namespace ScoreShares

} // namespace tessaran

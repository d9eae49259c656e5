#pragma once

namespace tessaran {

// Sub-scores of one device, each 0..1.
struct DeviceScore
{
    float total = 0.0f;
    float linkRatio = 0.0f;
    float paramRatio = 0.0f;
    float sceneMatch = 0.0f;
};

} // namespace tessaran

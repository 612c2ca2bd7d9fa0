/*
 * Converts between the unit's brightness byte and the editor's whole percentages, clamping in both
 * directions so every input lands in range.
 */
#include "core/BrightnessScale.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double percentToByteFactor = 2.55;
}

int brightnessPercentToByte (double percent)
{
    // NaN would pass through clamp unchanged, so it becomes the minimum, 1 %, which gives byte 2.
    if (std::isnan (percent))
        percent = minBrightnessPercent;
    percent = std::clamp (percent, (double) minBrightnessPercent, (double) maxBrightnessPercent);
    return static_cast<int> (std::trunc (percent * percentToByteFactor));
}

double brightnessByteToPercent (int byte)
{
    return std::clamp (byte, 0, 255) / percentToByteFactor;
}

int brightnessByteToShownPercent (int byte)
{
    const auto rounded = static_cast<int> (std::lround (brightnessByteToPercent (byte)));
    return std::clamp (rounded, minBrightnessPercent, maxBrightnessPercent);
}

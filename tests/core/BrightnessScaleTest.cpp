/*
 * Checks the mapping between a brightness percentage and the unit's byte in both directions,
 * including NaN, percentages outside 1..100 and bytes outside 0..255. It also checks that each
 * percentage the slider can show survives a round trip.
 */
#include "core/BrightnessScale.h"

#include <gtest/gtest.h>

#include <limits>

TEST (BrightnessScale, PercentToTheUnitsByte)
{
    const std::pair<double, int> cases[] {
        { 1.0, 2 }, { 2.0, 5 }, { 20.0, 51 }, { 50.0, 127 }, { 99.0, 252 }, { 100.0, 254 }, // never 255
        { 0.0, 2 }, { -5.0, 2 }, { 250.0, 254 }, { std::numeric_limits<double>::quiet_NaN(), 2 }, // held to 1..100
    };
    for (const auto& [percent, byte] : cases)
        EXPECT_EQ (brightnessPercentToByte (percent), byte) << percent;
}

TEST (BrightnessScale, UnitsByteToTheShownPercent)
{
    const std::pair<int, int> cases[] {
        { 255, 100 }, { 254, 100 }, { 128, 50 }, { 127, 50 }, { 50, 20 }, { 2, 1 }, { 1, 1 }, { 0, 1 },
        { 300, 100 }, { -1, 1 },
    };
    for (const auto& [byte, percent] : cases)
        EXPECT_EQ (brightnessByteToShownPercent (byte), percent) << byte;

    // Byte 51 gives exactly 20 percent before any rounding for display.
    EXPECT_DOUBLE_EQ (brightnessByteToPercent (51), 20.0);

    // Every percentage the slider can show comes back from the byte it sends.
    for (int percent = 1; percent <= 100; ++percent)
        EXPECT_EQ (brightnessByteToShownPercent (brightnessPercentToByte (percent)), percent) << percent;
}

/*
 * Tests for the converters between plain parameter values and device steps. They use three
 * NormalizedConverter instances that map their ranges onto steps 0 to 40, and one BypassConverter
 * for the mode choice.
 */
#include "core/ParameterConverter.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
const NormalizedConverter bandGain ({ -10.0f, 10.0f, 0.5f }, 0, 40);
const NormalizedConverter levelGain ({ -20.0f, 20.0f, 1.0f }, 0, 40);
const NormalizedConverter toggle ({ 0.0f, 1.0f }, 0, 40);
} // namespace

TEST (NormalizedConverter, MapsValuesOntoTheUnitSteps)
{
    struct Case { const NormalizedConverter& converter; float value; int step; };
    // For bandGain, each step is 20 / 40 = 0.5 dB, so 0 maps to 20 and 0.5 maps to 21. toDevice
    // does not clamp: 11 maps to (11 + 10) / 0.5 = 42.
    const Case cases[] { { bandGain, -10, 0 }, { bandGain, 0, 20 }, { bandGain, 0.5f, 21 }, { bandGain, 10, 40 },
                         { levelGain, -20, 0 }, { levelGain, 1, 21 }, { levelGain, 20, 40 },
                         { toggle, 0, 0 }, { toggle, 1, 40 }, { bandGain, 11, 42 } };
    for (const auto& c : cases)
        EXPECT_EQ (c.converter.toDevice (c.value), c.step) << c.value;
}

TEST (NormalizedConverter, MapsStepsBackAndClampsStepsFromOutside)
{
    struct Case { const NormalizedConverter& converter; int step; float value; };
    // fromDevice clamps: for toggle, step 1 gives 1 / 40 = 0.025, and out-of-range steps 255 and
    // -3 give the range ends.
    const Case cases[] { { bandGain, 20, 0 }, { bandGain, 0, -10 }, { bandGain, 40, 10 }, { toggle, 0, 0 },
                         { toggle, 1, 0.025f }, { toggle, 40, 1 }, { bandGain, 255, 10 }, { levelGain, -3, -20 } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (c.converter.fromDevice (c.step), c.value) << c.step;
}

TEST (NormalizedConverter, NonFiniteValuesNeverReachAnIntegerConversion)
{
    // NaN maps to 0. Infinities come out beyond the end steps in their own direction instead of
    // reaching a float-to-int conversion.
    EXPECT_EQ (bandGain.toDevice (std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_GT (bandGain.toDevice (std::numeric_limits<float>::infinity()), 40);
    EXPECT_LT (bandGain.toDevice (-std::numeric_limits<float>::infinity()), 0);
}

TEST (BypassConverter, PassesTheChoiceIndexAndClampsStepsFromOutside)
{
    const BypassConverter mode;
    // toDevice truncates the choice (1.9 gives 1), and fromDevice clamps steps into the range 0 to
    // 2.
    EXPECT_EQ (mode.toDevice (1.9f), 1);
    EXPECT_EQ (mode.toDevice (2.0f), 2);
    EXPECT_EQ (mode.toDevice (std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ (mode.fromDevice (1), 1.0f);
    EXPECT_EQ (mode.fromDevice (7), 2.0f);
    EXPECT_EQ (mode.fromDevice (-1), 0.0f);
}

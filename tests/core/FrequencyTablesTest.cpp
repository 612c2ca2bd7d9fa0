/*
 * Checks the five frequency bands against fixed copies of their 41-entry tables. Each entry must
 * map to its step and back through the converter, and to a normalised value of step/40 and back.
 * Further tests pin the ends and middle, steps out of range, non-finite input, values between
 * entries, the rounding of normalised positions, whole-number snapping and the value texts.
 */
#include "core/FrequencyRange.h"
#include "core/ParameterConverter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace
{
// One row per band. The converter is made fresh for each test through its factory.
struct BandCase
{
    const char* name;
    const FrequencyBand& (*band)();
    std::unique_ptr<ParameterConverter> (*converter)();
    int atHalf; // the entry at normalised 0.5
    // A fixed copy of the unit's table, written out here so that a changed entry in the
    // code cannot go unnoticed.
    std::array<int, 41> table;
};

// With 41 entries the steps run 0 to 40, 0.025 apart when normalised. Entry 20 is the middle, so
// atHalf equals table[20] in every row: 100, 1500, 12000, 100 and 16000.
const BandCase bandCases[] {
    { "low", lowFrequencyBand, [] { return std::unique_ptr<ParameterConverter> (new LowFrequencyConverter()); }, 100,
      { 20, 22, 24, 26, 28, 30, 33, 36, 39, 42, 46, 50, 54, 58, 63, 69, 75, 81, 88, 96, 100, 108, 116, 124, 134, 144, 154, 166, 178, 192, 206, 222, 238, 256, 275, 296, 318, 342, 368, 395, 420 } },
    { "mid", midFrequencyBand, [] { return std::unique_ptr<ParameterConverter> (new MidFrequencyConverter()); }, 1500,
      { 200, 222, 246, 272, 301, 334, 370, 410, 454, 503, 558, 618, 685, 759, 841, 931, 1032, 1143, 1267, 1404, 1500, 1611, 1730, 1858, 1996, 2143, 2302, 2472, 2655, 2852, 3063, 3290, 3533, 3794, 4075, 4377, 4701, 5049, 5422, 5823, 6200 } },
    { "hi", hiFrequencyBand, [] { return std::unique_ptr<ParameterConverter> (new HiFrequencyConverter()); }, 12000,
      { 5000, 5225, 5460, 5706, 5963, 6231, 6511, 6804, 7111, 7430, 7765, 8114, 8479, 8861, 9260, 9676, 10112, 10567, 11042, 11539, 12000, 12456, 12929, 13421, 13931, 14460, 15009, 15580, 16172, 16786, 17424, 18086, 18774, 19487, 20228, 20996, 21794, 22622, 23482, 24374, 25000 } },
    { "loCut", loCutFrequencyBand, [] { return std::unique_ptr<ParameterConverter> (new LoCutFrequencyConverter()); }, 100,
      { 18, 20, 25, 30, 35, 40, 44, 48, 52, 56, 60, 64, 68, 72, 76, 80, 84, 88, 92, 96, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140, 144, 148, 152, 156, 160, 164, 168, 172, 176, 180 } },
    { "hiCut", hiCutFrequencyBand, [] { return std::unique_ptr<ParameterConverter> (new HiCutFrequencyConverter()); }, 16000,
      { 8000, 8250, 8500, 8750, 9000, 9250, 9500, 9750, 10000, 10500, 11000, 11500, 12000, 12500, 13000, 13500, 14000, 14500, 15000, 15500, 16000, 16500, 17000, 17500, 18000, 18500, 19000, 19500, 20000, 21000, 22000, 23000, 24000, 26500, 28000, 30000, 32000, 34000, 36000, 38000, 40000 } },
};

// Runs each test once per row of bandCases and names each run after its band.
class EveryBand : public ::testing::TestWithParam<BandCase>
{
};
} // namespace

TEST_P (EveryBand, EveryEntryRoundTripsThroughStepAndNormalisedValue)
{
    const auto& band = GetParam().band();
    const auto converter = GetParam().converter();
    ASSERT_EQ (band.table.size(), 41u);

    for (int i = 0; i < 41; ++i)
    {
        const auto f = GetParam().table[static_cast<size_t> (i)];
        // Compares the code's table with the fixed copy, so a changed entry fails with its index.
        EXPECT_EQ (band.table[static_cast<size_t> (i)], f) << "entry " << i;
        SCOPED_TRACE (f);
        // An exact entry gives its index.
        EXPECT_EQ (converter->toDevice (static_cast<float> (f)), i);
        EXPECT_EQ (converter->fromDevice (i), static_cast<float> (f));
        const auto normalised = frequencyToNormalised (band, 0, 0, static_cast<float> (f));
        // 25 * i / 1000 is i/40: entry 20 gives 0.5 and entry 40 gives 1.0.
        EXPECT_FLOAT_EQ (normalised, static_cast<float> (25 * i) / 1000.0f);
        EXPECT_EQ (frequencyFromNormalised (band, 0, 0, normalised), static_cast<float> (f));
        // Each entry must also be larger than the one before it.
        if (i > 0)
            EXPECT_GT (f, GetParam().table[static_cast<size_t> (i - 1)]);
    }
}

TEST_P (EveryBand, NormalisedEndsAndMiddleGiveTheTableEntries)
{
    const auto& band = GetParam().band();
    EXPECT_EQ (frequencyFromNormalised (band, 0, 0, 0.0f), static_cast<float> (band.first()));
    EXPECT_EQ (frequencyFromNormalised (band, 0, 0, 0.5f), static_cast<float> (GetParam().atHalf));
    EXPECT_EQ (frequencyFromNormalised (band, 0, 0, 1.0f), static_cast<float> (band.last()));
}

TEST_P (EveryBand, StepsFromOutsideNeverReadPastTheTable)
{
    const auto& band = GetParam().band();
    const auto converter = GetParam().converter();
    // Steps beyond 40, 255 included, give the last entry, and a negative step gives the first. NaN
    // and infinity give step 0.
    EXPECT_EQ (converter->fromDevice (41), static_cast<float> (band.last()));
    EXPECT_EQ (converter->fromDevice (255), static_cast<float> (band.last()));
    EXPECT_EQ (converter->fromDevice (-1), static_cast<float> (band.first()));
    EXPECT_EQ (converter->toDevice (std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ (converter->toDevice (std::numeric_limits<float>::infinity()), 0);
}

INSTANTIATE_TEST_SUITE_P (FrequencyTables, EveryBand, ::testing::ValuesIn (bandCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (FrequencyTables, ValuesBetweenEntriesNormaliseToTheHigherEntry)
{
    // 101 lies between 100 (step 20) and 108 (step 21), so it normalises to 21/40 = 0.525 and
    // reads back as 108. Below the first entry gives 0, and above the last gives 1.
    EXPECT_FLOAT_EQ (frequencyToNormalised (lowFrequencyBand(), 0, 0, 101.0f), 0.525f);
    EXPECT_EQ (frequencyFromNormalised (lowFrequencyBand(), 0, 0, 0.525f), 108.0f);
    EXPECT_FLOAT_EQ (frequencyToNormalised (lowFrequencyBand(), 0, 0, 19.0f), 0.0f);
    EXPECT_FLOAT_EQ (frequencyToNormalised (lowFrequencyBand(), 0, 0, 1000.0f), 1.0f);
}

TEST (FrequencyTables, IrregularStepsOfTheCutTablesAreKept)
{
    // hiCut jumps 2500 from 24000 to 26500, between steps of 1000 and 1500. loCut goes 18, 20, 25
    // and then on in even steps.
    EXPECT_EQ (hiCutFrequencyTable()[32], 24000);
    EXPECT_EQ (hiCutFrequencyTable()[33], 26500);
    EXPECT_EQ (loCutFrequencyTable()[0], 18);
    EXPECT_EQ (loCutFrequencyTable()[1], 20);
    EXPECT_EQ (loCutFrequencyTable()[2], 25);
}

TEST (FrequencyTables, AWholeFrequencyThatIsNoEntryGivesStepZero)
{
    // Unlike normalisation, toDevice needs an exact entry: 101 is none and gives step 0, while
    // 108.9 is truncated to 108, step 21.
    EXPECT_EQ (LowFrequencyConverter().toDevice (101.0f), 0);
    EXPECT_EQ (LowFrequencyConverter().toDevice (108.9f), 21); // truncated to 108
}

TEST (FrequencyTables, NormalisedPositionsRoundHalvesUpward)
{
    // A step is 0.025 wide, so 0.0125 is half a step. 0.0124 stays at step 0 (20), and 0.0125 goes
    // up to step 1 (22).
    EXPECT_EQ (frequencyFromNormalised (lowFrequencyBand(), 0, 0, 0.0124f), 20.0f);
    EXPECT_EQ (frequencyFromNormalised (lowFrequencyBand(), 0, 0, 0.0125f), 22.0f);
}

TEST (FrequencyTables, SnapGivesWholeNumbersWithinTheSpan)
{
    struct Case { float start, end, value, expected; };
    // Rounds to the nearest whole number, halves up, then clamps into start..end: 100.5 gives 101,
    // 5 gives 20 and 1000 gives 420. A span of a single value returns that value whatever the
    // input.
    const Case cases[] { { 20, 420, 100.4f, 100 }, { 20, 420, 100.5f, 101 }, { 20, 420, 5, 20 },
                         { 20, 420, 1000, 420 }, { 20, 20, 100, 20 }, { 20, 420, 20.2f, 20 } };
    for (const auto& c : cases)
        EXPECT_EQ (snapToWholeNumber (c.start, c.end, c.value), c.expected) << c.value;
}

TEST (FrequencyTables, ValueTextsCarryTheNumberOnly)
{
    struct Case { juce::String (*format) (float, int); float value; const char* text; };
    // formatKiloHertz shows thousands with one decimal and no unit: 5225 gives 5.2 and 24374 gives
    // 24.4. Both formatters get 10 as their second argument.
    const Case cases[] { { formatWholeNumber, 1032, "1032" }, { formatWholeNumber, 18, "18" }, { formatWholeNumber, 100, "100" },
                         { formatKiloHertz, 12000, "12.0" }, { formatKiloHertz, 5225, "5.2" }, { formatKiloHertz, 24374, "24.4" },
                         { formatKiloHertz, 40000, "40.0" } };
    for (const auto& c : cases)
        EXPECT_EQ (c.format (c.value, 10), juce::String (c.text)) << c.value;
}

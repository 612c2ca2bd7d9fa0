#include "core/FrequencyRange.h"
#include "core/ParameterConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
struct BandCase
{
    const char* name;
    const FrequencyBand& (*band)();
    std::unique_ptr<ParameterConverter> (*converter)();
    int atHalf; // the entry at normalised 0.5
};

const BandCase bandCases[] {
    { "low", lowFrequencyBand, [] { return std::unique_ptr<ParameterConverter> (new LowFrequencyConverter()); }, 100 },
    { "mid", midFrequencyBand, [] { return std::unique_ptr<ParameterConverter> (new MidFrequencyConverter()); }, 1500 },
    { "hi", hiFrequencyBand, [] { return std::unique_ptr<ParameterConverter> (new HiFrequencyConverter()); }, 12000 },
    { "loCut", loCutFrequencyBand, [] { return std::unique_ptr<ParameterConverter> (new LoCutFrequencyConverter()); }, 100 },
    { "hiCut", hiCutFrequencyBand, [] { return std::unique_ptr<ParameterConverter> (new HiCutFrequencyConverter()); }, 16000 },
};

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
        const auto f = band.table[static_cast<size_t> (i)];
        SCOPED_TRACE (f);
        EXPECT_EQ (converter->toDevice (static_cast<float> (f)), i);
        EXPECT_EQ (converter->fromDevice (i), static_cast<float> (f));
        const auto normalised = frequencyToNormalised (band, 0, 0, static_cast<float> (f));
        EXPECT_FLOAT_EQ (normalised, static_cast<float> (25 * i) / 1000.0f);
        EXPECT_EQ (frequencyFromNormalised (band, 0, 0, normalised), static_cast<float> (f));
        if (i > 0)
            EXPECT_GT (f, band.table[static_cast<size_t> (i - 1)]);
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
    EXPECT_FLOAT_EQ (frequencyToNormalised (lowFrequencyBand(), 0, 0, 101.0f), 0.525f);
    EXPECT_EQ (frequencyFromNormalised (lowFrequencyBand(), 0, 0, 0.525f), 108.0f);
    EXPECT_FLOAT_EQ (frequencyToNormalised (lowFrequencyBand(), 0, 0, 19.0f), 0.0f);
    EXPECT_FLOAT_EQ (frequencyToNormalised (lowFrequencyBand(), 0, 0, 1000.0f), 1.0f);
}

TEST (FrequencyTables, IrregularStepsOfTheCutTablesAreKept)
{
    EXPECT_EQ (hiCutFrequencyTable()[32], 24000);
    EXPECT_EQ (hiCutFrequencyTable()[33], 26500);
    EXPECT_EQ (loCutFrequencyTable()[0], 18);
    EXPECT_EQ (loCutFrequencyTable()[1], 20);
    EXPECT_EQ (loCutFrequencyTable()[2], 25);
}

TEST (FrequencyTables, AWholeFrequencyThatIsNoEntryGivesStepZero)
{
    EXPECT_EQ (LowFrequencyConverter().toDevice (101.0f), 0);
    EXPECT_EQ (LowFrequencyConverter().toDevice (108.9f), 21); // truncated to 108
}

TEST (FrequencyTables, NormalisedPositionsRoundHalvesUpward)
{
    EXPECT_EQ (frequencyFromNormalised (lowFrequencyBand(), 0, 0, 0.0124f), 20.0f);
    EXPECT_EQ (frequencyFromNormalised (lowFrequencyBand(), 0, 0, 0.0125f), 22.0f);
}

TEST (FrequencyTables, SnapGivesWholeNumbersWithinTheSpan)
{
    struct Case { float start, end, value, expected; };
    const Case cases[] { { 20, 420, 100.4f, 100 }, { 20, 420, 100.5f, 101 }, { 20, 420, 5, 20 },
                         { 20, 420, 1000, 420 }, { 20, 20, 100, 20 }, { 20, 420, 20.2f, 20 } };
    for (const auto& c : cases)
        EXPECT_EQ (snapToWholeNumber (c.start, c.end, c.value), c.expected) << c.value;
}

TEST (FrequencyTables, ValueTextsCarryTheNumberOnly)
{
    struct Case { juce::String (*format) (float, int); float value; const char* text; };
    const Case cases[] { { formatWholeNumber, 1032, "1032" }, { formatWholeNumber, 18, "18" }, { formatWholeNumber, 100, "100" },
                         { formatKiloHertz, 12000, "12.0" }, { formatKiloHertz, 5225, "5.2" }, { formatKiloHertz, 24374, "24.4" },
                         { formatKiloHertz, 40000, "40.0" } };
    for (const auto& c : cases)
        EXPECT_EQ (c.format (c.value, 10), juce::String (c.text)) << c.value;
}

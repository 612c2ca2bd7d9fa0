/*
 * Implements the three converter kinds: a linear map between a value range and a step range, a
 * table look-up for frequencies, and an identity map for choice indices.
 */
#include "core/ParameterConverter.h"

#include <algorithm>

NormalizedConverter::NormalizedConverter (juce::NormalisableRange<float> r, int lowest, int highest)
    : range (std::move (r)), lowestStep (static_cast<float> (lowest)), highestStep (static_cast<float> (highest))
{
}

int NormalizedConverter::toDevice (float value) const
{
    const auto s = range.start, e = range.end;
    // With range -10..10 and steps 0..40, value 0.5 gives 40 × 10.5 / 20 + 0 = 21 before
    // truncateToInt.
    return truncateToInt (((highestStep - lowestStep) * (value - s)) / (e - s) + lowestStep);
}

float NormalizedConverter::fromDevice (int step) const
{
    const auto n = std::clamp (static_cast<float> (step), lowestStep, highestStep);
    const auto s = range.start, e = range.end;
    return ((n - lowestStep) * (e - s)) / (highestStep - lowestStep) + s;
}

int FrequencyConverter::toDevice (float value) const
{
    return lookUpOrZero (band.indexByFrequency, truncateToInt (value));
}

float FrequencyConverter::fromDevice (int step) const
{
    // The clamp keeps every step, even a negative one, inside the table's indices
    // 0..highestFrequencyStep.
    return static_cast<float> (band.table[static_cast<size_t> (std::clamp (step, 0, highestFrequencyStep))]);
}

int BypassConverter::toDevice (float value) const
{
    return truncateToInt (value);
}

float BypassConverter::fromDevice (int step) const
{
    return static_cast<float> (std::clamp (step, 0, highestStep));
}

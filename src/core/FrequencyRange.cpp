/*
 * Builds a NormalisableRange for a frequency band that moves in 41 equal normalised steps, one per
 * table entry, plus the value texts and the text reader. The forward mapping rounds the normalised
 * value to a step and looks its key up in frequencyByKey. The reverse mapping looks the entry up
 * in keyByFrequency and divides the key by 1000. The lambdas hold a pointer to the band, so the
 * band must outlive the range.
 */
#include "core/FrequencyRange.h"

#include <algorithm>
#include <cmath>
#include <iterator>

float frequencyFromNormalised (const FrequencyBand& band, float, float, float normalised)
{
    // Each step is 0.025 of the range: normalised 0.51 gives floor (20.4 + 0.5) = 20, key 500, and
    // 1500 Hz in the mid band.
    const auto position = std::floor (normalised / 0.025f + 0.5f);
    const auto n = std::clamp (truncateToInt (position), 0, highestFrequencyStep);
    const auto key = truncateToInt (static_cast<float> (n) * 0.025f * 1000.0f);
    return static_cast<float> (lookUpOrZero (band.frequencyByKey, key));
}

float frequencyToNormalised (const FrequencyBand& band, float, float, float value)
{
    const auto wholeValue = truncateToInt (value);
    // The value is truncated first; 1450 in the mid band finds 1500, key 500, so 0.5.
    const auto entry = std::lower_bound (band.table.begin(), band.table.end(), wholeValue);
    if (entry == band.table.end())
        return 1.0f; // above the last entry: no parameter path produces one
    return static_cast<float> (static_cast<double> (lookUpOrZero (band.keyByFrequency, *entry)) / 1000.0);
}

float snapToWholeNumber (float start, float end, float value)
{
    // Rounds to the nearest whole number counted from start; a result at or below start, or an
    // empty range, gives start.
    const auto rounded = std::floor (value - start + 0.5f) + start;
    if (! (rounded > start) || ! (end > start))
        return start;
    return std::min (end, rounded);
}

juce::NormalisableRange<float> makeFrequencyRange (const FrequencyBand& band)
{
    const auto* bandPointer = &band; // the bands live for the whole process
    return { static_cast<float> (band.first()),
             static_cast<float> (band.last()),
             [bandPointer] (float s, float e, float x) { return frequencyFromNormalised (*bandPointer, s, e, x); },
             [bandPointer] (float s, float e, float v) { return frequencyToNormalised (*bandPointer, s, e, v); },
             snapToWholeNumber };
}

juce::String formatWholeNumber (float value, int)
{
    return juce::String (static_cast<double> (value));
}

juce::String formatKiloHertz (float value, int)
{
    return juce::String (static_cast<double> (value) / 1000.0, 1);
}

int nearestTableEntry (const FrequencyBand& band, double hertz) noexcept
{
    if (std::isnan (hertz))
        return band.first();
    const auto above = std::lower_bound (band.table.begin(), band.table.end(), hertz,
                                         [] (int entry, double value) { return entry < value; });
    if (above == band.table.begin())
        return band.first();
    if (above == band.table.end())
        return band.last();
    const auto below = std::prev (above);
    // The comparison is strict, so a tie goes to the higher entry: 21 Hz in the low band is 1 Hz
    // from both 20 and 22 and gives 22.
    return hertz - *below < *above - hertz ? *below : *above;
}

std::function<float (const juce::String&)> makeFrequencyTextReader (const FrequencyBand& band, TextUnit shownUnit)
{
    const auto* bandPointer = &band; // the bands live for the whole process
    return [bandPointer, shownUnit] (const juce::String& text)
    {
        const auto typed = readTypedNumber (text);
        // A typed unit other than hertz or kilohertz falls back to the parameter's shown unit.
        const auto unit = typed.unit == TextUnit::hertz || typed.unit == TextUnit::kiloHertz ? typed.unit : shownUnit;
        const auto hertz = unit == TextUnit::kiloHertz ? typed.number * 1000.0 : typed.number;
        return static_cast<float> (nearestTableEntry (*bandPointer, hertz));
    };
}

#pragma once

#include "core/FrequencyTables.h"
#include "core/TypedNumber.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

// The remapping functions that make a frequency parameter move over its band's 41
// table entries in equal normalised steps, the value texts of the frequencies and
// their reading back.

// Nearest of the 41 positions (halves upward) to the band's table entry.
float frequencyFromNormalised (const FrequencyBand& band, float start, float end, float normalised);

// Position of the first table entry not below the value, as key / 1000.
float frequencyToNormalised (const FrequencyBand& band, float start, float end, float value);

// Whole numbers within [start, end].
float snapToWholeNumber (float start, float end, float value);

// The range of a band's parameter: from its first to its last table entry.
juce::NormalisableRange<float> makeFrequencyRange (const FrequencyBand& band);

// Number only: the unit is the parameter's label.
juce::String formatWholeNumber (float value, int maximumLength);
juce::String formatKiloHertz (float value, int maximumLength);

// The band's table entry nearest to a frequency in hertz; halfway between two entries
// gives the higher one, NaN the first entry.
int nearestTableEntry (const FrequencyBand& band, double hertz) noexcept;

// The text-to-value of a band's parameter: a number without a unit is in the unit
// that its value text uses (shownUnit, hertz or kiloHertz); the nearest table entry.
std::function<float (const juce::String&)> makeFrequencyTextReader (const FrequencyBand& band, TextUnit shownUnit);

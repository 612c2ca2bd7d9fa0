#pragma once

#include "core/FrequencyTables.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The remapping functions that make a frequency parameter move over its band's 41
// table entries in equal normalised steps, and the value texts of the frequencies.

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

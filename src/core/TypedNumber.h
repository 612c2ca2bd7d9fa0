#pragma once

#include <juce_core/juce_core.h>

// Reading back what a parameter's value text shows, as a user types it into a knob's
// text box or a host passes it on from its own text entry. Any text gives a number:
// nothing here throws, and no NaN leaves it.

enum class TextUnit
{
    none,
    hertz,
    kiloHertz,
    decibels
};

struct TypedNumber
{
    double number = 0.0; // 0 when the text starts with no number, as the framework reads one
    TextUnit unit = TextUnit::none;
};

// The leading number of a text and the unit written right after it ("Hz", "kHz" or
// "k", "dB", in any case). Spaces anywhere are ignored; anything else after the number
// names no unit. NaN reads as 0; infinities are kept.
TypedNumber readTypedNumber (const juce::String& text);

// A gain's text-to-value: the number, with or without "dB"; the parameter's range
// snaps it and clamps it into its span.
float readGainText (const juce::String& text);

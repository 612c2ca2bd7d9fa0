/*
 * Turns typed parameter text into a number and a unit. Every whitespace character is stripped out,
 * the framework reads the leading double, and the whole remainder must name a unit. readGainText
 * then narrows the result to float.
 */
#include "core/TypedNumber.h"

#include <algorithm>
#include <cmath>

namespace
{
// The whole remainder must match, ignoring case: "kHz" gives kiloHertz, but "kHzx" or "dB!" give
// none.
TextUnit unitNamed (const juce::String& name)
{
    if (name.equalsIgnoreCase ("hz"))
        return TextUnit::hertz;
    if (name.equalsIgnoreCase ("khz") || name.equalsIgnoreCase ("k"))
        return TextUnit::kiloHertz;
    if (name.equalsIgnoreCase ("db"))
        return TextUnit::decibels;
    return TextUnit::none;
}
} // namespace

TypedNumber readTypedNumber (const juce::String& text)
{
    juce::String compact;
    compact.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto character = text.getCharPointer(); ! character.isEmpty();)
    {
        const auto c = character.getAndAdvance();
        if (! juce::CharacterFunctions::isWhitespace (c))
            compact += c;
    }

    auto rest = compact.getCharPointer();
    const auto number = juce::CharacterFunctions::readDoubleValue (rest);
    // For example, " 1.5 kHz" compacts to "1.5kHz" and reads as 1.5 with kiloHertz.
    return { std::isnan (number) ? 0.0 : number, unitNamed (juce::String (rest)) };
}

float readGainText (const juce::String& text)
{
    // Bounded first: a double beyond a float's range has no float to convert to.
    constexpr double farBeyondAnyGain = 1.0e9;
    return static_cast<float> (std::clamp (readTypedNumber (text).number, -farBeyondAnyGain, farBeyondAnyGain));
}

#pragma once

#include <juce_graphics/juce_graphics.h>

// A disabled control shows its colours at alpha 0x80 whatever their own alpha was:
// the alpha is replaced, not multiplied, so half-transparent colours do not fade away.
inline juce::Colour withEnablement (juce::Colour colour, bool enabled)
{
    return enabled ? colour : colour.withAlpha ((juce::uint8) 0x80);
}

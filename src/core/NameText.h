#pragma once

#include <juce_core/juce_core.h>

// Names that the user types and that end up in files (preset file names, custom unit
// names in settings.xml): what they may not hold.

// Whether the text holds a control character (C0, DEL, C1) or a Unicode line or
// paragraph separator: line breaks and invisible bytes that would corrupt or disguise
// the file they are written to.
bool containsControlCharacters (const juce::String& text);

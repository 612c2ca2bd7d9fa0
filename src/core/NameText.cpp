/*
 * Walks the text one code point at a time and returns true at the first forbidden character.
 */
#include "core/NameText.h"

bool containsControlCharacters (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029)
            return true;
    }
    return false;
}

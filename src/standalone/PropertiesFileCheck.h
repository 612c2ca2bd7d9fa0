#pragma once

#include <juce_core/juce_core.h>

// The properties file is read by the framework in full and parsed recursively, so a
// damaged or huge file could exhaust memory or the stack, or hang the parser. It is
// checked first, with the reader the settings file uses.
namespace PropertiesFileCheck
{
// Far above what the program writes (a window position and one state block).
constexpr juce::int64 maximumSize = 256 * 1024;

// True when the file is missing, or small UTF-8 XML that the settings reader accepts
// (shallow, no document type, no processing instruction inside) with the framework's
// root tag.
bool isReadable (const juce::File& file);

// Moves a file that is not readable to a sibling named "<name>.unreadable" (numbered
// when taken), so the program starts from an empty set and the file stays for the user.
// Returns the file it was moved to, or a default File when nothing was moved.
juce::File setAsideIfUnreadable (const juce::File& file);
} // namespace PropertiesFileCheck

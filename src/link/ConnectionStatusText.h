#pragma once

#include "link/FirmwareVersion.h"

#include <juce_core/juce_core.h>

class IRemoteControl;

// The status line's text while a unit is connected: which unit, its firmware version,
// and whether that firmware suits this software (exactly the 1.0 series, or no version
// known yet). Message thread.

// "major.minor.patch" in decimal.
juce::String versionToText (const FirmwareVersion& version);

// Fills text for the version and returns whether the firmware is acceptable.
bool makeConnectionStatusText (const FirmwareVersion& version, juce::String& text);
// The same for the link's version, read once under its version lock.
bool makeConnectionStatusText (IRemoteControl& link, juce::String& text);

// The whole status line: the plain text, or "Warning: " and the text when the firmware
// is not acceptable; the editor shows a warning in red (0xffff0000) and a plain text
// behind its "Info: " prefix.
struct ConnectionStatusLine
{
    juce::String text;
    bool isWarning = false;
};

ConnectionStatusLine makeConnectionStatusLine (const FirmwareVersion& version);
ConnectionStatusLine makeConnectionStatusLine (IRemoteControl& link);

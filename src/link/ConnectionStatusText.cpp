/*
 * Turns a firmware version into the connected-status text. makeConnectionStatusText picks the
 * wording and reports whether the version is acceptable. makeConnectionStatusLine adds "Warning: "
 * when it is not. The IRemoteControl overloads read the link's version and forward it.
 */
#include "link/ConnectionStatusText.h"

#include "link/IRemoteControl.h"

juce::String versionToText (const FirmwareVersion& version)
{
    return juce::String (version.major) + "." + juce::String (version.minor) + "." + juce::String (version.patch);
}

bool makeConnectionStatusText (const FirmwareVersion& version, juce::String& text)
{
    const juce::String connected ("Connected to Tolvane TK4");
    const auto withVersion = connected + " version: " + versionToText (version);

    // Any patch of 1.0 is accepted: 1.0.7 gives the text with "version: 1.0.7" and returns true.
    if (version.major == 1 && version.minor == 0)
    {
        text = withVersion;
        return true;
    }

    // Checked after the 1.0 test: a default-constructed version gets the text without a version
    // and still counts as acceptable.
    if (version == FirmwareVersion {})
    {
        text = connected;
        return true;
    }

    // Any other version, 2.1.0 for example, gets the incompatibility note and returns false.
    text = withVersion + " (Incompatible!), update firmware/software version!";
    return false;
}

bool makeConnectionStatusText (IRemoteControl& link, juce::String& text)
{
    return makeConnectionStatusText (link.getFirmwareVersion(), text);
}

ConnectionStatusLine makeConnectionStatusLine (const FirmwareVersion& version)
{
    ConnectionStatusLine line;
    line.isWarning = ! makeConnectionStatusText (version, line.text);
    if (line.isWarning)
        line.text = "Warning: " + line.text;
    return line;
}

ConnectionStatusLine makeConnectionStatusLine (IRemoteControl& link)
{
    return makeConnectionStatusLine (link.getFirmwareVersion());
}

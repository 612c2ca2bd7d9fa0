/*
 * Checks how the global settings apply, refuse and store custom device names, each case against a
 * settings file written fresh in a scoped home folder. Each case compares the error text and the
 * name shown for the unit. On success, a second settings object rereads the file; on refusal, the
 * file must still match its first text exactly. A second test checks the name check and the store
 * on their own.
 */
#include "core/GlobalSettings.h"
#include "support/ScopedHome.h"

#include <gtest/gtest.h>

using testing_support::ScopedHome;

namespace
{
// The exact text, CRLF line ends included, is compared again after a refused change, so any
// rewrite of the file would show.
const char* const initialFile = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                "<globalSettings enableNetworkDiscovery=\"1\">\r\n"
                                "  <alternativeDeviceNames>\r\n"
                                "    <device serialNumber=\"SN-1\" deviceName=\"Old\"/>\r\n"
                                "    <device serialNumber=\"SN-2\" deviceName=\"Studio\"/>\r\n"
                                "  </alternativeDeviceNames>\r\n"
                                "</globalSettings>\r\n";

// The messages are compared in full, so a change of wording in the settings code fails these
// tests.
const juce::String controlMessage ("Custom names cannot contain line breaks or control characters. Please choose a different name.");

juce::String duplicateMessage (const juce::String& name)
{
    return "Devices should have unique custom names - '" + name + "' name already exists. Please choose a different name.";
}
} // namespace

TEST (CustomName, ApplyStoresRemovesOrRefusesAndWritesOnlyOnAChange)
{
    struct Case
    {
        const char* unit;
        juce::String name;
        juce::String expectedError; // empty: accepted
        juce::String expectedShown; // what the unit shows afterwards
    };
    // SN-3 is not in the file. The duplicate check counts every stored name, the unit's own
    // included, and compares with letter case. Code points 0x2028 and 0x85 are refused just like
    // ASCII control characters, while multi-byte UTF-8 text without them is accepted.
    const Case cases[] {
        { "SN-1", "Booth", {}, "Booth" },
        { "SN-3", "Booth", {}, "Booth" },             // a unit without a name gets one
        { "SN-1", "  Live room ", {}, "  Live room " }, // stored as typed
        { "SN-1", "", {}, "SN-1" },                   // empty removes: the ID shows again
        { "SN-1", "Studio", duplicateMessage ("Studio"), "Old" },
        { "SN-2", "Studio", duplicateMessage ("Studio"), "Studio" }, // its own name counts too
        { "SN-1", "studio", {}, "studio" },           // letter case makes it another name
        { "SN-1", "Two\nlines", controlMessage, "Old" },
        { "SN-1", "Carriage\r", controlMessage, "Old" },
        { "SN-1", "Tab\tbed", controlMessage, "Old" },
        { "SN-1", juce::String ("Bell") + juce::String::charToString (7), controlMessage, "Old" },
        { "SN-1", juce::String ("Sep") + juce::String::charToString (0x2028), controlMessage, "Old" },
        { "SN-1", juce::String ("C1") + juce::String::charToString (0x85), controlMessage, "Old" },
        { "SN-1", juce::CharPointer_UTF8 ("R\xc3\xb6hre \xe2\x80\x94 A"), {}, juce::CharPointer_UTF8 ("R\xc3\xb6hre \xe2\x80\x94 A") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.unit + juce::String (" '") + c.name + "'");
        // A new home for each case, so no case sees a file changed by the one before.
        ScopedHome home;
        home.getSettingsFolder().createDirectory();
        ASSERT_TRUE (home.getSettingsFile().replaceWithText (initialFile, false, false, nullptr));

        // Built after the file is written, so it starts from the two names in it.
        GlobalSettings settings;
        const auto result = settings.applyCustomName (c.unit, c.name);
        EXPECT_EQ (result.getErrorMessage(), c.expectedError);
        EXPECT_EQ (settings.getAlternativeDeviceName (c.unit), c.expectedShown);

        const auto fileText = home.getSettingsFile().loadFileAsString();
        if (c.expectedError.isNotEmpty())
        {
            EXPECT_EQ (fileText, juce::String (initialFile)); // not written
            continue;
        }

        // A second object reads from disk, which shows the name was written. SN-2 must keep Studio
        // unless it is the unit changed.
        GlobalSettings reread;
        EXPECT_EQ (reread.getAlternativeDeviceName (c.unit), c.expectedShown);
        EXPECT_EQ (reread.getAlternativeDeviceName ("SN-2"), juce::String (c.unit) == "SN-2" ? c.expectedShown : juce::String ("Studio"));
    }
}

TEST (CustomName, StoringANameWithControlCharactersIsRefusedAtTheStore)
{
    ScopedHome home;
    // No settings file is written first here, so the names start empty.
    GlobalSettings settings;

    EXPECT_TRUE (GlobalSettings::checkDeviceName ("Studio A").isEmpty());
    EXPECT_EQ (GlobalSettings::checkDeviceName ("Line\nbreak"), controlMessage);

    EXPECT_FALSE (settings.setAlternativeDeviceName ("SN-1", "Line\nbreak"));
    EXPECT_EQ (settings.getAlternativeDeviceName ("SN-1"), "SN-1");
    // Saving after the refusal shows the refused text never entered the stored names.
    settings.save();
    EXPECT_FALSE (home.getSettingsFile().loadFileAsString().contains ("Line"));

    EXPECT_TRUE (settings.setAlternativeDeviceName ("SN-1", "Studio A"));
    EXPECT_EQ (settings.getAlternativeDeviceName ("SN-1"), "Studio A");
}

/*
 * Checks the status text built from a firmware version. Versions 1.0.x, whatever the patch, and
 * the all-zero version pass, the latter with no version in the text. Every other version gets the
 * incompatibility text. makeConnectionStatusText writes into an out string and returns whether the
 * version passes. makeConnectionStatusLine gives the same text, with a "Warning: " prefix and
 * isWarning set when it does not pass. The second test reads the version through a processor's
 * real link to simulated USB units.
 */
#include "link/ConnectionStatusText.h"
#include "link/IRemoteControl.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/SimulatedUsbUnit.h"

#include <gtest/gtest.h>

using testing_support::pumpUntil;

TEST (ConnectionStatusText, VersionDecidesBetweenPlainVersionedAndWarningText)
{
    struct Case
    {
        FirmwareVersion version;
        const char* text;
        bool acceptable;
    };
    // Even a negative patch passes with major 1 and minor 0, while 0.0.1 and 0.1.0 fail, so only
    // an exact all-zero version counts as versionless.
    const Case cases[] {
        { { 1, 0, 0 }, "Connected to Tolvane TK4 version: 1.0.0", true },
        { { 1, 0, 12 }, "Connected to Tolvane TK4 version: 1.0.12", true },
        { { 1, 0, -3 }, "Connected to Tolvane TK4 version: 1.0.-3", true },
        { { 0, 0, 0 }, "Connected to Tolvane TK4", true },
        { { 1, 1, 0 }, "Connected to Tolvane TK4 version: 1.1.0 (Incompatible!), update firmware/software version!", false },
        { { 2, 0, 0 }, "Connected to Tolvane TK4 version: 2.0.0 (Incompatible!), update firmware/software version!", false },
        { { 0, 0, 1 }, "Connected to Tolvane TK4 version: 0.0.1 (Incompatible!), update firmware/software version!", false },
        { { 0, 1, 0 }, "Connected to Tolvane TK4 version: 0.1.0 (Incompatible!), update firmware/software version!", false },
        { { 255, 255, 255 }, "Connected to Tolvane TK4 version: 255.255.255 (Incompatible!), update firmware/software version!", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Prefilled so that the test shows the out string is replaced, not appended to.
        juce::String text ("left over");
        EXPECT_EQ (makeConnectionStatusText (c.version, text), c.acceptable);
        EXPECT_EQ (text, c.text);

        const auto line = makeConnectionStatusLine (c.version);
        EXPECT_EQ (line.isWarning, ! c.acceptable);
        EXPECT_EQ (line.text, c.acceptable ? juce::String (c.text) : "Warning: " + juce::String (c.text));
    }
}

// Through a real link to a simulated USB unit: the text follows the version the unit
// reports, and the unit's reported settings can be read as a copy.
TEST (ConnectionStatusText, FollowsTheVersionTheConnectedUnitReports)
{
    // Clears simulated units left from other tests. The reset at the end runs after the
    // processor's scope has closed.
    tk4sim_reset();
    {
        AudioPluginAudioProcessor processor;
        IRemoteControl& link = processor.getRemoteControl();

        // Offsets 37 and 43 are where the snapshot below finds the brightness and the IP address.
        // The MAC bytes stay zero, hence the all-zero MAC.
        std::uint8_t state[61] {};
        state[37] = 120;
        const std::uint8_t address[] { 192, 168, 1, 20 };
        std::copy (std::begin (address), std::end (address), state + 43);

        // The USB list is refreshed before posting, so the new serial can be found. The wait holds
        // up to 10000 ms for both the connection and the expected version.
        const auto connect = [&link] (const char* serial, FirmwareVersion expected) {
            link.refreshUsbDevices();
            link.getCommandQueue().postConnectUsb (serial);
            return pumpUntil ([&link, expected] { return link.isUsbConnected() && link.getFirmwareVersion() == expected; }, 10000);
        };

        const auto current = tk4sim_add_unit ("SN-CURRENT", TK4SIM_DEFAULT_PRODUCT_ID);
        tk4sim_set_state (current, state);
        tk4sim_set_version (current, 1, 0, 3);
        ASSERT_TRUE (connect ("SN-CURRENT", { 1, 0, 3 }));

        juce::String text;
        EXPECT_TRUE (makeConnectionStatusText (link, text));
        EXPECT_EQ (text, "Connected to Tolvane TK4 version: 1.0.3");
        EXPECT_FALSE (makeConnectionStatusLine (link).isWarning);

        const auto info = link.getNetworkInfoSnapshot();
        EXPECT_EQ (info.brightness, 120);
        EXPECT_EQ (info.ipAddress, "192.168.1.20");
        EXPECT_EQ (info.macAddress, "00:00:00:00:00:00");

        const auto newer = tk4sim_add_unit ("SN-NEWER", TK4SIM_DEFAULT_PRODUCT_ID);
        tk4sim_set_version (newer, 2, 1, 0);
        // Connecting a second unit replaces the first, and its 2.1.0 version turns the line into a
        // warning.
        ASSERT_TRUE (connect ("SN-NEWER", { 2, 1, 0 }));
        const auto line = makeConnectionStatusLine (link);
        EXPECT_TRUE (line.isWarning);
        EXPECT_EQ (line.text, "Warning: Connected to Tolvane TK4 version: 2.1.0 (Incompatible!), update firmware/software version!");
    }
    tk4sim_reset();
}

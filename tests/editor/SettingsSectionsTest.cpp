// The hardware and network sections of the settings page against a fake link: what
// they show of the unit's report, what they post, and the checks on what the user types.
#include "editor/Dialogs.h"
#include "editor/HardwareSettings.h"
#include "editor/NetworkSettings.h"
#include "editor/SettingsFakes.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
// Owns the fake link and fake device manager, plus a state holder built over that manager. Members
// are built in declaration order, so the manager exists before the holder that is given its
// address. The holder's settings file is deleted before the holder is built, so each test starts
// from no stored names.
class SectionTest : public ::testing::Test
{
protected:
    // Closes any alert box a test left open, so a box from one test can't show up in the next
    // test's openAlertWindows checks.
    ~SectionTest() override { closeAlertWindows(); }

    FakeRemoteControl link;
    FakeDeviceManager manager;
    FakeStateHolder state { manager };
    // Global settings of the holder: custom device names are kept here and saved to the settings
    // file that CustomNameApply watches.
    GlobalSettings& names() { return state.holder.getGlobalSettings(); }
};

class HardwareTest : public SectionTest
{
protected:
    HardwareTest()
    {
        // Two listed units with A-1 selected. The section acts on A-1, and B-2 supplies a second
        // name that a new name can clash with.
        manager.devices = { { "A-1", { {}, true, false, false } }, { "B-2", { {}, true, false, false } } };
        manager.selected = "A-1";
        section.setBounds (0, 0, 300, 150);
    }

    // Built after the base class's link, manager and state, all of which it takes by reference.
    HardwareSettings section { link, link.queue, state.holder, manager };
};
} // namespace

TEST_F (HardwareTest, ShowsTheReportedBrightnessWithoutSendingItBack)
{
    // Pairs of reported byte and shown percent. For example, 128 / 2.55 = 50.2 shows 50, and 50 /
    // 2.55 = 19.6 shows 20. A byte of 0 shows 1, not 0.
    const std::pair<int, double> cases[] { { 255, 100 }, { 254, 100 }, { 128, 50 }, { 0, 1 }, { 50, 20 }, { 127, 50 } };
    for (const auto& [byte, percent] : cases)
    {
        link.report (byte, "0.0.0.0", "00:00:00:00:00:00", "0.0.0.0", "0.0.0.0");
        // Leaving the connected state first makes the next setConnected (true) an entry, which
        // reloads the report.
        section.setConnected (false);
        section.setConnected (true); // every entry into the connected state reloads
        EXPECT_EQ (section.getBrightnessSlider().getValue(), percent) << "byte " << byte;
    }
    // Showing a report must post nothing, or every reload would write the unit's own brightness
    // back to it.
    EXPECT_TRUE (link.takePosted().empty());
}

TEST_F (HardwareTest, BrightnessAndRestoreArePosted)
{
    section.setConnected (true);
    // Discards anything the connect posted, so each slider move below can be checked on its own.
    link.takePosted();
    // Each percent yields exactly one SetBrightness command on control index 37, carrying the byte
    // as its value. For example, 50 % gives 127, the same byte the end-to-end test sees in the USB
    // report.
    for (const auto& [percent, byte] : { std::pair { 100, 254 }, std::pair { 1, 2 }, std::pair { 50, 127 }, std::pair { 99, 252 } })
    {
        section.getBrightnessSlider().setValue (percent, juce::sendNotificationSync);
        const auto posted = link.takePosted();
        ASSERT_EQ (posted.size(), 1u);
        EXPECT_EQ (posted[0].type, CommandType::SetBrightness);
        EXPECT_EQ (posted[0].controlIndex, 37);
        EXPECT_EQ (posted[0].value, (float) byte) << percent << " %";
    }

    section.getRestoreButton().triggerClick();
    // The restore reaches the queue only after message processing, so the loop is pumped until
    // something is posted.
    ASSERT_TRUE (pumpUntil ([&] { return ! link.queue.isEmpty(); }));
    const auto posted = link.takePosted();
    EXPECT_EQ (posted[0].type, CommandType::RestoreDeviceState);
    EXPECT_EQ (posted[0].controlIndex, 0);
    EXPECT_EQ (posted[0].value, 0.0f);
}

TEST_F (HardwareTest, CustomNameApply)
{
    // One name typed into the editor and applied. It records what A-1 should show afterwards,
    // whether the settings file changed, and the alert text expected, if any.
    struct Case
    {
        const char* what;
        juce::String typed;
        juce::String storedForA; // what the selector shows for A-1 afterwards
        bool written;
        juce::String boxMessage;
    };
    // The cases run in order, and each starts from the name the one before it stored. After
    // "blanks kept", A-1 holds " Live Room ", so typing it again counts as a duplicate and writes
    // nothing. The final empty name removes the custom name, so the serial "A-1" shows again.
    const Case cases[] {
        { "unique", "Studio A", "Studio A", true, {} },
        { "blanks kept", " Live Room ", " Live Room ", true, {} },
        { "the unit's own name again", " Live Room ", " Live Room ", false,
          "Devices should have unique custom names - ' Live Room ' name already exists. Please choose a different name." },
        { "another unit's name", "Booth", " Live Room ", false,
          "Devices should have unique custom names - 'Booth' name already exists. Please choose a different name." },
        { "line break", "Two\nLines", " Live Room ", false,
          "Custom names cannot contain line breaks or control characters. Please choose a different name." },
        { "control character", juce::String ("Tab") + juce::String::charToString (9), " Live Room ", false,
          "Custom names cannot contain line breaks or control characters. Please choose a different name." },
        { "empty removes", "", "A-1", true, {} },
    };

    // B-2's name is saved first, so the file has a baseline and "Booth" is already taken.
    names().setAlternativeDeviceName ("B-2", "Booth");
    names().save();
    section.setConnected (true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A change in the file's text is how a write is detected.
        const auto before = state.settingsFile().loadFileAsString();
        section.getCustomNameEditor().setText (c.typed);
        section.getApplyButton().triggerClick();
        // A rejected name opens a box and an accepted one rewrites the file. Either one ends the
        // wait.
        pumpUntil ([&] { return state.settingsFile().loadFileAsString() != before || ! openAlertWindows().empty(); });

        EXPECT_EQ (names().getAlternativeDeviceName ("A-1"), c.storedForA);
        EXPECT_EQ (state.settingsFile().loadFileAsString() != before, c.written);
        EXPECT_EQ (names().getAlternativeDeviceName ("B-2"), "Booth");
        // closeAlertWindows returns the title and message of every box it closed.
        const auto boxes = closeAlertWindows();
        if (c.boxMessage.isEmpty())
            EXPECT_TRUE (boxes.empty());
        else if (! boxes.empty())
        {
            EXPECT_EQ (boxes.size(), 1u);
            EXPECT_EQ (boxes[0].title, "Custom Name Error");
            EXPECT_EQ (boxes[0].message, c.boxMessage);
        }
        // Neither an accepted nor a rejected Apply changes what the user typed.
        EXPECT_EQ (section.getCustomNameEditor().getText(), c.typed) << "the editor keeps its text";
    }
}

TEST_F (HardwareTest, NameEditorTakesThirtyCharactersAndDisconnectedShowsOnlyTheHint)
{
    // Disconnected, the hint label is the only visible child. Every other child is named in the
    // failure message if it shows.
    const auto expectOnlyTheHint = [&]
    {
        EXPECT_TRUE (section.getHintLabel().isVisible());
        EXPECT_EQ (section.getHintLabel().getText(), "Please connect to device to change hardware settings.");
        for (auto* child : section.getChildren())
            if (child != &section.getHintLabel())
                EXPECT_FALSE (child->isVisible()) << child->getName();
    };
    {
        // Runs before any setConnected call, on the section as it was built.
        SCOPED_TRACE ("before the first tick, where the title would lie over the hint");
        expectOnlyTheHint();
    }

    section.setConnected (true);
    auto& editor = section.getCustomNameEditor();
    editor.setText ({});
    // insertTextAtCaret goes through the editor's input limit, unlike setText. So 31 typed
    // characters leave 30.
    editor.insertTextAtCaret (juce::String::repeatedString ("x", 31));
    EXPECT_EQ (editor.getText().length(), 30);

    section.setConnected (false);
    expectOnlyTheHint();
}

TEST_F (HardwareTest, ChangingTheSelectedUnitReloadsAndEmptiesTheName)
{
    section.setConnected (true);
    section.getCustomNameEditor().setText ("typed");
    link.report (255, "0.0.0.0", "00:00:00:00:00:00", "0.0.0.0", "0.0.0.0");
    // The report changed, but the selected unit did not, so this repeated connect must keep the
    // typed name.
    section.setConnected (true);
    EXPECT_EQ (section.getCustomNameEditor().getText(), "typed") << "no reload while nothing changed";

    // Selecting another unit counts as a change: the name empties, and brightness reloads from the
    // 255 report as 100.
    manager.selected = "B-2";
    section.setConnected (true);
    EXPECT_EQ (section.getCustomNameEditor().getText(), "");
    EXPECT_EQ (section.getBrightnessSlider().getValue(), 100.0);
}

namespace
{
class NetworkTest : public SectionTest
{
protected:
    NetworkTest()
    {
        manager.selected = "A-1";
        section.setBounds (0, 0, 300, 300);
    }

public:
    // A snapshot of both toggles, the four texts and whether the editors can be edited. It is
    // public so that the free PrintTo below can name it.
    struct Shown
    {
        bool dhcp, mac;
        juce::String ip, subnet, gateway, macText;
        bool addressesEditable, macEditable;

        bool operator== (const Shown& o) const
        {
            return dhcp == o.dhcp && mac == o.mac && ip == o.ip && subnet == o.subnet && gateway == o.gateway
                   && macText == o.macText && addressesEditable == o.addressesEditable && macEditable == o.macEditable;
        }
    };

protected:
    // addressesEditable is read from the IP editor alone, standing in for all three address
    // editors.
    Shown shown()
    {
        return { section.getDhcpToggle().getToggleState(), section.getMacToggle().getToggleState(),
                 section.getIpEditor().getText(), section.getSubnetEditor().getText(),
                 section.getGatewayEditor().getText(), section.getMacEditor().getText(),
                 section.getIpEditor().isEnabled(), section.getMacEditor().isEnabled() };
    }

    void type (const char* ip, const char* subnet, const char* gateway, const char* mac)
    {
        section.getIpEditor().setText (ip);
        section.getSubnetEditor().setText (subnet);
        section.getGatewayEditor().setText (gateway);
        section.getMacEditor().setText (mac);
    }

    NetworkSettings section { link, manager };
};

// Found by googletest through argument-dependent lookup, so a failed Shown comparison prints its
// fields.
void PrintTo (const NetworkTest::Shown& s, std::ostream* os)
{
    *os << "{dhcp " << s.dhcp << ", mac " << s.mac << ", " << s.ip << ", " << s.subnet << ", " << s.gateway << ", "
        << s.macText << ", editable " << s.addressesEditable << "/" << s.macEditable << "}";
}
} // namespace

TEST_F (NetworkTest, ShowsWhatTheUnitReported)
{
    struct Case
    {
        const char *ip, *mac, *subnet, *gateway;
        Shown expected;
    };
    // An all-zero IP turns DHCP on, and an all-zero MAC turns the MAC toggle on. Each toggle that
    // is on shows "Automatic" and locks its editors. The third case shows that the two are
    // independent.
    const Case cases[] {
        { "0.0.0.0", "00:00:00:00:00:00", "0.0.0.0", "0.0.0.0",
          { true, true, "Automatic", "Automatic", "Automatic", "Automatic", false, false } },
        { "192.168.1.20", "00:1A:2B:3C:4D:5E", "255.255.255.0", "192.168.1.1",
          { false, false, "192.168.1.20", "255.255.255.0", "192.168.1.1", "00:1A:2B:3C:4D:5E", true, true } },
        { "0.0.0.0", "00:1A:2B:3C:4D:5E", "255.255.255.0", "192.168.1.1",
          { true, false, "Automatic", "Automatic", "Automatic", "00:1A:2B:3C:4D:5E", false, true } },
    };
    for (const auto& c : cases)
    {
        link.report (50, c.ip, c.mac, c.subnet, c.gateway);
        section.setConnected (false);
        section.setConnected (true);
        EXPECT_EQ (shown(), c.expected) << c.ip;
    }

    // Unlike the hardware section, this section shows no hint when disconnected: every child
    // hides.
    section.setConnected (false);
    for (auto* child : section.getChildren())
        EXPECT_FALSE (child->isVisible()) << "hidden without USB and network use";
}

TEST_F (NetworkTest, ApplyChecksTheFieldsAndSendsThemTrimmed)
{
    struct Case
    {
        const char *ip, *subnet, *gateway, *mac;
        juce::String boxTitle; // empty: sent
        std::array<juce::String, 4> sent; // ip, mac, subnet, gateway
    };
    // The sent arrays follow the order ip, mac, subnet, gateway, not the typing order. Surrounding
    // blanks are trimmed, while leading zeros go out as typed. "Automatic" passes only for the
    // MAC, or for all three addresses together; an IP of "Automatic" with a real subnet is
    // rejected.
    const Case cases[] {
        { "192.168.001.010", "255.255.255.000", "010.0.0.1", "0a:1B:2c:3D:4e:5F", {},
          { "192.168.001.010", "0a:1B:2c:3D:4e:5F", "255.255.255.000", "010.0.0.1" } },
        { "  10.0.0.5 ", "255.0.0.0", " 10.0.0.1", " Automatic ", {}, { "10.0.0.5", "Automatic", "255.0.0.0", "10.0.0.1" } },
        { "Automatic", "Automatic", "Automatic", "Automatic", {}, { "Automatic", "Automatic", "Automatic", "Automatic" } },
        { "255.1.1.0", "255.255.128.255", "1.2.3.4", "Automatic", {}, { "255.1.1.0", "Automatic", "255.255.128.255", "1.2.3.4" } },
        { "256.1.1.1", "255.0.0.0", "10.0.0.1", "Automatic", "Invalid IP Address", {} },
        { "1.2.3", "255.0.0.0", "10.0.0.1", "Automatic", "Invalid IP Address", {} },
        { "1.2.3.4.5", "255.0.0.0", "10.0.0.1", "Automatic", "Invalid IP Address", {} },
        { "a.b.c.d", "255.0.0.0", "10.0.0.1", "Automatic", "Invalid IP Address", {} },
        { "Automatic", "255.0.0.0", "Automatic", "Automatic", "Invalid IP Address", {} },
        { "10.0.0.5", "Automatic", "Automatic", "Automatic", "Invalid subnet mask", {} },
        { "10.0.0.5", "255.0.0.0", "10.0.0.1.", "Automatic", "Invalid gateway", {} },
        { "10.0.0.5", "255.0.0.0", "10.0.0.1", "0:1:2:3:4:5", "Invalid MAC Address", {} },
        { "10.0.0.5", "255.0.0.0", "10.0.0.1", "00-11-22-33-44-55", "Invalid MAC Address", {} },
    };

    link.report (50, "192.168.1.20", "00:1A:2B:3C:4D:5E", "255.255.255.0", "192.168.1.1");
    section.setConnected (true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ip);
        // Cleared each round, so every case is judged only on its own Apply.
        link.network.sent.clear();
        link.network.enableCalls.clear();
        type (c.ip, c.subnet, c.gateway, c.mac);
        section.getApplyButton().triggerClick();
        pumpUntil ([&] { return ! link.network.sent.empty() || ! openAlertWindows().empty(); });

        const auto boxes = closeAlertWindows();
        if (c.boxTitle.isEmpty())
        {
            EXPECT_TRUE (boxes.empty());
            ASSERT_EQ (link.network.sent.size(), 1u);
            EXPECT_EQ (link.network.sent[0], c.sent);
            // A successful Apply also turns network discovery on, exactly once.
            EXPECT_EQ (link.network.enableCalls, std::vector<bool> { true });
        }
        else
        {
            ASSERT_EQ (boxes.size(), 1u);
            EXPECT_EQ (boxes[0].title, c.boxTitle);
            EXPECT_TRUE (link.network.sent.empty());
            EXPECT_TRUE (link.network.enableCalls.empty());
        }
    }
}

TEST_F (NetworkTest, TogglesRestoreTheCurrentAddresses)
{
    link.report (50, "0.0.0.0", "00:00:00:00:00:00", "0.0.0.0", "0.0.0.0");
    section.setConnected (true);

    // Unticking DHCP after an Apply with DHCP on shows what that Apply took: "Automatic".
    section.getApplyButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return ! link.network.sent.empty(); }));
    section.getDhcpToggle().triggerClick();
    pumpUntil ([&] { return ! section.getDhcpToggle().getToggleState(); });
    EXPECT_EQ (shown(), (Shown { false, true, "Automatic", "Automatic", "Automatic", "Automatic", true, false }));

    link.report (50, "192.168.1.20", "00:1A:2B:3C:4D:5E", "255.255.255.0", "192.168.1.1");
    // Leaving and re-entering the connected state reloads the new report, with real addresses and
    // both toggles off.
    section.setConnected (false);
    section.setConnected (true);
    // Ticking both toggles shows "Automatic" everywhere. Unticking them brings back the reported
    // addresses, because nothing was applied in between.
    for (auto* toggle : { &section.getDhcpToggle(), &section.getMacToggle() })
    {
        toggle->triggerClick();
        pumpUntil ([&] { return toggle->getToggleState(); });
    }
    EXPECT_EQ (shown(), (Shown { true, true, "Automatic", "Automatic", "Automatic", "Automatic", false, false }));
    for (auto* toggle : { &section.getDhcpToggle(), &section.getMacToggle() })
    {
        toggle->triggerClick();
        pumpUntil ([&] { return ! toggle->getToggleState(); });
    }
    EXPECT_EQ (shown(), (Shown { false, false, "192.168.1.20", "255.255.255.0", "192.168.1.1", "00:1A:2B:3C:4D:5E", true, true }));
}

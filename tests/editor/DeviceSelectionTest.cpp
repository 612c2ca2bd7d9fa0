// The device selector and the device list against a fake device manager and a fake
// network side: what they show for each state of the link, and what a pick or a click
// asks of the device manager.
#include "editor/DeviceComboBoxManager.h"
#include "editor/DeviceListComponent.h"
#include "editor/SettingsFakes.h"
#include "support/ComponentImage.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
// Positional fields, as the list's columns bear out: address, on USB, on the network, unconfirmed.
// onUsb is USB only; onNet sets an address and the network flag.
DeviceEntry onUsb() { return { {}, true, false, false }; }
DeviceEntry onNet (const char* ip, bool unconfirmed = false) { return { ip, false, true, unconfirmed }; }
// On neither transport: still listed, but dimmed in the selector and grey in the list.
DeviceEntry nowhere() { return {}; }

// One popup item; equality compares all three fields, so a colour change alone fails a match.
struct Item
{
    int itemId;
    juce::String text;
    juce::Colour colour; // transparent when the item keeps the menu's colour

    bool operator== (const Item& other) const { return itemId == other.itemId && text == other.text && colour == other.colour; }
};

void PrintTo (const Item& item, std::ostream* os)
{
    *os << "{" << item.itemId << ", \"" << item.text << "\", 0x" << item.colour.toDisplayString (true) << "}";
}

std::vector<Item> itemsOf (juce::ComboBox& box)
{
    std::vector<Item> items;
    // Walks the root menu in display order, so the vectors compare order as well as content.
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
        items.push_back ({ it.getItem().itemID, it.getItem().text, it.getItem().colour });
    return items;
}

class SelectorTest : public ::testing::Test
{
protected:
    FakeDeviceManager manager;
    FakeStateHolder state { manager };
    // Custom names live in the global settings held by the fake state, not in the fake manager.
    GlobalSettings& names() { return state.holder.getGlobalSettings(); }
};

// A default Colour is transparent black, the value an item gets when no colour was set for it.
const juce::Colour keepsColour {};
const juce::Colour dimmed { 0xff9f9f9f };
} // namespace

TEST_F (SelectorTest, ListsUnitsInIdOrderByCustomNameDimmingAbsentOnes)
{
    // Item IDs follow the device IDs in sorted order (A-1 1, B-2 2, C-3 3, D-4 4), not the order
    // written here.
    manager.devices = { { "B-2", onNet ("10.0.0.2") }, { "A-1", onUsb() }, { "C-3", nowhere() }, { "D-4", onUsb() } };
    names().setAlternativeDeviceName ("B-2", "Studio B");
    names().setAlternativeDeviceName ("C-3", ""); // no item, but it uses up an item ID

    DeviceComboBoxManager selector (manager, state.holder);
    EXPECT_EQ (itemsOf (selector.getDeviceBox()),
               (std::vector<Item> { { 1, "A-1", keepsColour }, { 2, "Studio B", keepsColour }, { 4, "D-4", keepsColour } }));

    manager.devices["A-1"] = nowhere(); // unplugged: stays listed, dimmed
    selector.refresh();
    // The unplugged unit keeps item ID 1 and only changes colour.
    EXPECT_EQ (itemsOf (selector.getDeviceBox()).front(), (Item { 1, "A-1", dimmed }));
}

TEST_F (SelectorTest, ShowsTheSelectionAndTheLinkState)
{
    struct Case
    {
        const char* what;
        DeviceList devices;
        const char* selected;
        bool usbUp, netUp;
        ConnectionType type;
        juce::String boxText;
        juce::Colour boxColour;
        bool notFound, buttonOn, tagShown;
        juce::String tagText;
    };
    // Each row gives the link state to set, then everything expected on screen. "USB up, unit
    // listed on the network only" has the link type usb, yet the button stays off and the tag
    // hidden, because the selected unit is not on USB.
    const Case cases[] {
        { "nothing known", {}, "", false, false, ConnectionType::none, "", juce::Colour (0xffffffff), false, false, false, "USB" },
        { "selected, absent", { { "A-1", nowhere() } }, "A-1", false, false, ConnectionType::none, "A-1", dimmed, true, false, false, "USB" },
        { "on USB, idle", { { "A-1", onUsb() } }, "A-1", false, false, ConnectionType::none, "A-1", juce::Colour (0xffffffff), false, false, false, "USB" },
        { "over USB", { { "A-1", onUsb() } }, "A-1", true, false, ConnectionType::usb, "A-1", juce::Colour (0xffffffff), false, true, true, "USB" },
        { "over the network", { { "N-1", onNet ("10.0.0.9") } }, "N-1", false, true, ConnectionType::network, "N-1", juce::Colour (0xffffffff), false, true, true, "NET" },
        { "link lost after NET", { { "N-1", onNet ("10.0.0.9") } }, "N-1", false, false, ConnectionType::none, "N-1", juce::Colour (0xffffffff), false, false, false, "NET" },
        { "USB up, unit listed on the network only", { { "N-1", onNet ("10.0.0.9") } }, "N-1", true, false, ConnectionType::usb, "N-1", juce::Colour (0xffffffff), false, false, false, "USB" },
    };

    // One selector serves every case in turn, so each case starts from the one before; "link lost
    // after NET" expects the hidden tag to still read "NET" from the previous case.
    DeviceComboBoxManager selector (manager, state.holder);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        manager.devices = c.devices;
        manager.selected = c.selected;
        manager.usbConnected = c.usbUp;
        manager.networkConnected = c.netUp;
        manager.connectionType = c.type;
        selector.refresh();

        auto& box = selector.getDeviceBox();
        EXPECT_EQ (box.getText(), c.boxText);
        EXPECT_EQ (box.findColour (juce::ComboBox::textColourId), c.boxColour);
        EXPECT_EQ (selector.getStateLabel().isVisible(), c.notFound);
        EXPECT_EQ (selector.getConnectButton().getToggleState(), c.buttonOn);
        EXPECT_EQ (selector.getConnectionTypeLabel().isVisible(), c.tagShown);
        EXPECT_EQ (selector.getConnectionTypeLabel().getText(), c.tagText);
    }
    EXPECT_EQ (selector.getDeviceBox().getTextWhenNothingSelected(), "Select Hardware");
    EXPECT_EQ (selector.getStateLabel().getText(), "Hardware Not Found");
    EXPECT_TRUE (manager.connects.empty()) << "showing the state connects nothing";
}

TEST_F (SelectorTest, PickingAnItemConnectsItsUnitWhateverTheItemsSay)
{
    // A custom name equal to another unit's ID, and two units showing the same text
    // (a second instance stored the duplicate).
    manager.devices = { { "A-1", onUsb() }, { "B-2", onUsb() }, { "C-3", onUsb() }, { "D-4", onUsb() } };
    // B-2 shows the text "A-1", and C-3 and D-4 both show "Twin", so text cannot identify the
    // unit.
    names().setAlternativeDeviceName ("B-2", "A-1");
    names().setAlternativeDeviceName ("C-3", "Twin");
    names().setAlternativeDeviceName ("D-4", "Twin");

    DeviceComboBoxManager selector (manager, state.holder);
    // The final pick returns to item 1 after 4, so a pick has to connect even when it goes back to
    // an earlier item.
    const std::pair<int, const char*> picks[] { { 1, "A-1" }, { 2, "B-2" }, { 3, "C-3" }, { 4, "D-4" }, { 1, "A-1" } };
    for (const auto& [itemId, unit] : picks)
    {
        manager.connects.clear();
        selector.getDeviceBox().setSelectedId (itemId, juce::sendNotificationSync); // as the user's pick
        EXPECT_EQ (manager.connects, std::vector<juce::String> { unit }) << "item " << itemId;
    }

    // The shown selection is the selected unit's own item, not the first with its text.
    manager.selected = "D-4";
    selector.refresh();
    // Item 4 belongs to D-4, though item 3 shows the same "Twin" text.
    EXPECT_EQ (selector.getDeviceBox().getSelectedId(), 4);
    manager.selected = "B-2";
    selector.refresh();
    EXPECT_EQ (selector.getDeviceBox().getSelectedId(), 2);
}

TEST_F (SelectorTest, ConnectButtonDisconnectsALinkOrConnectsTheShownUnit)
{
    // B-2 shows as "A-1" and is the selected unit, so the button must connect B-2 by selection,
    // not by text.
    manager.devices = { { "A-1", onUsb() }, { "B-2", onNet ("10.0.0.2") } };
    names().setAlternativeDeviceName ("B-2", "A-1");
    manager.selected = "B-2";
    DeviceComboBoxManager selector (manager, state.holder);

    // With a USB or network link the click disconnects. With no link it connects the shown unit,
    // B-2.
    const std::pair<ConnectionType, bool> cases[] { { ConnectionType::usb, true }, { ConnectionType::network, true },
                                                    { ConnectionType::none, false } };
    for (const auto& [type, disconnects] : cases)
    {
        manager.connects.clear();
        manager.disconnects = 0;
        manager.connectionType = type;
        selector.getConnectButton().triggerClick();
        // The click arrives through the message loop; this waits for the first recorded call, and
        // the checks that follow decide which call it must be.
        pumpUntil ([&] { return manager.disconnects + (int) manager.connects.size() > 0; });
        EXPECT_EQ (manager.disconnects, disconnects ? 1 : 0);
        EXPECT_EQ (manager.connects, disconnects ? std::vector<juce::String> {} : std::vector<juce::String> { "B-2" });
        EXPECT_FALSE (selector.getConnectButton().getToggleState()) << "only the link turns the button on";
    }
}

TEST_F (SelectorTest, ListIsNotRebuiltUnderItsOpenPopup)
{
    manager.devices = { { "A-1", onUsb() } };
    DeviceComboBoxManager selector (manager, state.holder);
    selector.setBounds (0, 0, 640, 25);
    auto& box = selector.getDeviceBox();

    // With the popup open, refreshes must leave the items as shown, even though a new unit would
    // sort first.
    box.showPopup();
    ASSERT_TRUE (box.isPopupActive());
    manager.devices = { { "0-first", onUsb() }, { "A-1", onUsb() } };
    selector.refresh();
    EXPECT_EQ (itemsOf (box), (std::vector<Item> { { 1, "A-1", keepsColour } })) << "the user's pick lands on what is shown";
    manager.selected = "GONE";
    selector.refresh();
    EXPECT_TRUE (selector.getStateLabel().isVisible()) << "the notice follows the unit all the same";

    box.hidePopup();
    // Rebuilding happens only once the popup is really gone, after which "0-first" takes item ID
    // 1.
    pumpUntil ([&] { return ! box.isPopupActive(); });
    selector.refresh();
    EXPECT_EQ (itemsOf (box), (std::vector<Item> { { 1, "0-first", keepsColour }, { 2, "A-1", keepsColour } }));
}

namespace
{
class DeviceListTest : public SelectorTest
{
protected:
    FakeNetworkControl network;

    static std::vector<juce::String> rowTexts (DeviceListComponent& list, int row)
    {
        std::vector<juce::String> texts;
        // Collects columns 1, 2, 4, 5 and 3 in that order, matching the expected rows: ID, custom
        // name, USB, network, address.
        for (const auto column : { 1, 2, 4, 5, 3 })
            texts.push_back (list.getCellText (row, column));
        return texts;
    }
};
} // namespace

TEST_F (DeviceListTest, RowsShowEachUnitsNameAndTransports)
{
    // The entry with an empty ID must not become a row; the others sort by ID, putting C-5 first.
    manager.devices = { { "", onUsb() },
                        { "U-1", onUsb() },
                        { "N-2", onNet ("10.0.0.2", true) },
                        { "N-3", onNet ("10.0.0.3") },
                        { "G-4", nowhere() },
                        { "C-5", onUsb() },
                        { "S-6", onUsb() } };
    names().setAlternativeDeviceName ("C-5", "c-5");
    names().setAlternativeDeviceName ("S-6", "Studio");

    DeviceListComponent list (network, manager, state.holder);
    const std::vector<std::vector<juce::String>> expected {
        { "C-5", "", "Yes", "No", "" },             // a name equal to the ID in another case
        { "G-4", "", "No", "No", "" },              // grey
        { "N-2", "", "No", "?", "" },               // not heard in this cycle yet
        { "N-3", "", "No", "Yes", "10.0.0.3" },
        { "S-6", "Studio", "Yes", "No", "" },
        { "U-1", "", "Yes", "No", "" },
    };
    ASSERT_EQ (list.getNumRows(), (int) expected.size()) << "the entry without an ID is left out";
    for (int row = 0; row < list.getNumRows(); ++row)
        EXPECT_EQ (rowTexts (list, row), expected[(size_t) row]) << "row " << row;
    // A row past the end gives empty text rather than failing.
    EXPECT_EQ (list.getCellText (99, 1), "");

    // Grey text for the unit on neither transport, white for the others.
    const auto cell = [&] (int row) {
        return renderPainting (100, 20, [&] (juce::Graphics& g) { list.paintCell (g, row, 1, 100, 20, false); });
    };
    // Tolerance 40 covers the antialiased text. The row for G-4, on neither transport, inks near
    // grey 0xff808080; C-5's row inks near white.
    EXPECT_TRUE (colourNear (mostDifferentPixel (cell (1), { 2, 0, 96, 19 }, juce::Colour (0x40555555)), juce::Colour (0xff808080), 40));
    EXPECT_TRUE (colourNear (mostDifferentPixel (cell (0), { 2, 0, 96, 19 }, juce::Colour (0x40555555)), juce::Colour (0xffffffff), 40));

    manager.devices["N-2"] = onNet ("10.0.0.2");
    // The next refresh drops the "?" and shows N-2's address once it is confirmed.
    list.timerCallback();
    EXPECT_EQ (rowTexts (list, 2), (std::vector<juce::String> { "N-2", "", "No", "Yes", "10.0.0.2" }));
}

TEST_F (DeviceListTest, NetworkUseShowsItsColumnsAndTheDiscoverButton)
{
    DeviceListComponent list (network, manager, state.holder);
    list.setBounds (0, 0, 580, 450);
    auto& header = list.getTable().getHeader();

    // Switching back to true checks that the network columns and button return after being hidden.
    for (const auto enabled : { true, false, true })
    {
        list.setNetworkEnabled (enabled);
        EXPECT_EQ (header.getNumColumns (true), enabled ? 5 : 3);
        // The table is 560 px wide with five columns and 370 px with three.
        EXPECT_EQ (list.getTable().getWidth(), enabled ? 560 : 370);
        EXPECT_EQ (list.getDiscoverButton().isVisible(), enabled);
        // Hiding the two network columns leaves USB third among the visible columns.
        EXPECT_EQ (header.getColumnName (header.getColumnIdOfIndex (2, true)), "USB");
    }
}

TEST_F (DeviceListTest, DiscoverButtonGivesWayToTheProgressWhileACycleRuns)
{
    DeviceListComponent list (network, manager, state.holder);
    struct Case
    {
        bool enabled, discovering;
        bool buttonShown, barShown;
    };
    // The button shows, and is enabled, only when discovery is on and idle. The bar shows whenever
    // a cycle runs, even with discovery off.
    for (const auto& c : { Case { true, false, true, false }, Case { true, true, false, true },
                           Case { false, true, false, true }, Case { false, false, false, false } })
    {
        network.discoveryEnabled = c.enabled;
        network.discovering = c.discovering;
        network.progress = 0.25;
        list.timerCallback();
        EXPECT_EQ (list.getDiscoverButton().isVisible(), c.buttonShown);
        EXPECT_EQ (list.getDiscoverButton().isEnabled(), c.buttonShown);
        EXPECT_EQ (list.getProgressBar().isVisible(), c.barShown);
    }

    network.discoveryEnabled = true;
    network.discovering = false;
    list.timerCallback();
    list.getDiscoverButton().triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return ! network.enableCalls.empty(); }));
    // One click makes exactly one enable call, with true.
    EXPECT_EQ (network.enableCalls, std::vector<bool> { true });
}

TEST (ProgressBarLook, FillsTheShareDoneUnderTheText)
{
    CustomProgressBarLookAndFeel look;
    double value = 0.0;
    juce::ProgressBar bar (value);
    bar.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xff3f4040));
    bar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff7f7f7f));

    // On a 90 px bar, progress 0, 0.5 and 1 end the fill at 0, 45 and 90 px. Each check looks 8 px
    // inside and 8 px past that end, skipping a side that falls off the bar.
    for (const auto& [progress, fillEnd] : { std::pair { 0.0, 0 }, std::pair { 0.5, 45 }, std::pair { 1.0, 90 } })
    {
        const auto image = renderPainting (90, 25, [&] (juce::Graphics& g) { look.drawProgressBar (g, bar, 90, 25, progress, {}); });
        if (fillEnd > 10)
            EXPECT_TRUE (colourNear (image.getPixelAt (fillEnd - 8, 12), juce::Colour (0xff7f7f7f)));
        if (fillEnd < 80)
            EXPECT_TRUE (colourNear (image.getPixelAt (fillEnd + 8, 12), juce::Colour (0xff3f4040)));
    }
}

TEST_F (DeviceListTest, OnceASecondRefreshRepaintsOnlyWhatChanged)
{
    manager.devices = { { "A-1", onUsb() }, { "N-2", onNet ("10.0.0.2") } };
    manager.selected = "A-1";
    manager.usbConnected = true;
    manager.connectionType = ConnectionType::usb;
    network.discoveryEnabled = true;

    // Both components share one visible parent, so countRepaints on it sees repaints from either.
    juce::Component window;
    window.setBounds (0, 0, 700, 500);
    window.setVisible (true);
    DeviceComboBoxManager selector (manager, state.holder);
    DeviceListComponent list (network, manager, state.holder);
    window.addAndMakeVisible (selector);
    window.addAndMakeVisible (list);
    selector.setBounds (0, 0, 640, 25);
    list.setBounds (0, 40, 580, 450);
    // A first refresh of each shows the initial state before counting starts.
    selector.refresh();
    list.timerCallback();

    const auto repaints = countRepaints (window);
    // Three more rounds with nothing changed must cause no repaint at all.
    for (int second = 0; second < 3; ++second)
    {
        selector.refresh();
        list.timerCallback();
    }
    EXPECT_EQ (*repaints, 0) << "nothing changed";

    // Only N-2's confirmation changes, and the list's next refresh must repaint it.
    manager.devices["N-2"].unconfirmed = true;
    list.timerCallback();
    EXPECT_GT (*repaints, 0);
    *repaints = 0;
    // A new unit changes only the selector's items, and the selector's refresh must repaint.
    manager.devices["B-3"] = onUsb();
    selector.refresh();
    EXPECT_GT (*repaints, 0);
}

// The settings page connected over USB, over the network and disconnected, and the
// header's device selector in each of its states with its pop-up open. Driven by fakes
// of the link, so each state is exactly the one named.
#include "editor/DeviceComboBoxManager.h"
#include "editor/SettingsFakes.h"
#include "editor/SettingsTab.h"
#include "screenshots/SheetLayout.h"
#include "screenshots/Sheets.h"

using namespace testing_support;

namespace
{
// The link as the sheets show it: a few units on USB and the network, one of them gone.
struct SheetLink
{
    SheetLink (bool networkUse)
    {
        manager.devices = { { "TK4-0012", { {}, true, false, false } },
                            { "TK4-0031", { "192.168.1.31", false, true, false } },
                            { "TK4-0047", { "192.168.1.47", false, true, true } },
                            { "TK4-0105", { {}, false, false, false } } };
        auto& names = state.holder.getGlobalSettings();
        names.setAlternativeDeviceName ("TK4-0012", "Mix Room");
        names.setAlternativeDeviceName ("TK4-0031", "Live Room");
        names.setNetworkDiscoveryEnabled (networkUse);
        link.network.discoveryEnabled = networkUse;
    }

    FakeRemoteControl link;
    FakeDeviceManager manager;
    FakeStateHolder state { manager };
};

// The link's fakes are a base before the sheet, so they outlive every component on it.
class SettingsPageSheet : private SheetLink, public SheetLayout
{
public:
    enum class Link
    {
        usb,
        network,
        none
    };

    explicit SettingsPageSheet (Link connection)
        : SheetLink (connection != Link::none), SheetLayout (1150, 620)
    {
        const auto selected = connection == Link::network ? "TK4-0031" : "TK4-0012";
        manager.selected = connection == Link::none ? "TK4-0105" : selected;
        manager.usbConnected = connection == Link::usb;
        manager.networkConnected = connection == Link::network;
        manager.connectionType = connection == Link::usb       ? ConnectionType::usb
                                 : connection == Link::network ? ConnectionType::network
                                                               : ConnectionType::none;
        link.report (200, "192.168.1.20", "00:1A:2B:3C:4D:5E", "255.255.255.0", "192.168.1.1");

        const auto titles = std::map<Link, const char*> { { Link::usb, "Settings page, connected over USB, network use on" },
                                                          { Link::network, "Settings page, connected over the network" },
                                                          { Link::none, "Settings page, disconnected, network use off" } };
        addTitle (titles.at (connection), 20, 10);

        auto selector = std::make_unique<DeviceComboBoxManager> (manager, state.holder);
        place (std::move (selector), { 470, 40, 640, 25 }, {});

        auto page = std::make_unique<SettingsTab> (link, link.queue, state.holder, manager);
        auto& placed = place (std::move (page), { 20, 75, 1110, 530 }, {});
        placed.getHardwareSettings().setConnected (connection != Link::none);
        placed.getNetworkSettings().setConnected (connection == Link::usb && state.holder.isNetworkDiscoveryEnabled());
    }
};

// The device box's own look, with its pop-up opened inside the sheet rather than in a
// window of its own, so that the sheet's picture holds it.
class PopupInSheetLook : public ComboBoxLookAndFeel
{
public:
    PopupInSheetLook (juce::Component& sheetToUse) : ComboBoxLookAndFeel (juce::Colour (0xffff0000)), sheet (sheetToUse) {}

    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override
    {
        return ComboBoxLookAndFeel::getOptionsForComboBoxPopupMenu (box, label).withParentComponent (&sheet);
    }

private:
    juce::Component& sheet;
};

// The header's selector in its states, one of them with its pop-up open.
class SelectorSheet : private SheetLink, public SheetLayout, private juce::Timer
{
public:
    SelectorSheet() : SheetLink (true), SheetLayout (1110, 420)
    {
        addTitle ("Device selector (header strip, 640 x 25)", 20, 10);
        struct State
        {
            const char* selected;
            bool usb, net;
            ConnectionType type;
            const char* note;
        };
        const State states[] { { "", false, false, ConnectionType::none, "nothing selected" },
                               { "TK4-0012", true, false, ConnectionType::usb, "connected over USB" },
                               { "TK4-0031", false, true, ConnectionType::network, "connected over the network" },
                               { "TK4-0105", false, false, ConnectionType::none, "selected unit not found" },
                               { "TK4-0012", true, false, ConnectionType::usb, {} } };
        int y = 40;
        for (const auto& s : states)
        {
            if (s.note == nullptr)
                y += 20; // under its own title
            manager.selected = s.selected;
            manager.usbConnected = s.usb;
            manager.networkConnected = s.net;
            manager.connectionType = s.type;
            auto selector = std::make_unique<DeviceComboBoxManager> (manager, state.holder);
            selectors.push_back (&place (std::move (selector), { 20, y, 640, 25 }, s.note));
            y += 50;
        }
        addTitle ("Its pop-up open", 20, 222);

        selectors.back()->getDeviceBox().setLookAndFeel (&popupLook);
        startTimer (5);
    }

    ~SelectorSheet() override
    {
        auto& box = selectors.back()->getDeviceBox();
        box.hidePopup();
        box.setLookAndFeel (nullptr);
    }

private:
    // A pop-up closes at once while the program is not the active one, which on a
    // display without a window manager it becomes only when its window takes the focus.
    void timerCallback() override { openPopup(); }
    void visibilityChanged() override { openPopup(); }

    void openPopup()
    {
        auto* peer = getPeer();
        if (peer == nullptr || ! isShowing())
            return;
        if (! juce::Process::isForegroundProcess())
            return peer->grabFocus();

        auto& box = selectors.back()->getDeviceBox();
        if (! box.isPopupActive())
            box.showPopup();
    }

    PopupInSheetLook popupLook { *this };
    std::vector<DeviceComboBoxManager*> selectors;
};
} // namespace

std::unique_ptr<juce::Component> createSettingsUsbSheet()
{
    return std::make_unique<SettingsPageSheet> (SettingsPageSheet::Link::usb);
}

std::unique_ptr<juce::Component> createSettingsNetworkSheet()
{
    return std::make_unique<SettingsPageSheet> (SettingsPageSheet::Link::network);
}

std::unique_ptr<juce::Component> createSettingsDisconnectedSheet()
{
    return std::make_unique<SettingsPageSheet> (SettingsPageSheet::Link::none);
}

std::unique_ptr<juce::Component> createDeviceSelectorSheet()
{
    return std::make_unique<SelectorSheet>();
}

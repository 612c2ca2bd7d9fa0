#pragma once

#include "editor/lookandfeel/ComboBoxLookAndFeel.h"
#include "editor/lookandfeel/TextButtonLookAndFeel.h"
#include "link/IDeviceManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class DeviceStateHolder;

// The header strip from which the user picks a unit and connects or disconnects it: a
// drop-down list of the known units (each by its custom name, else its ID), a connect
// button that turns green while the selected unit is connected, a red "Hardware Not
// Found" while it is absent, and a "USB" or "NET" tag for the connected transport.
//
// Every list item maps to its unit's ID, so a pick selects that unit even when two
// units show the same text. The list is rebuilt only when what it shows changed, and
// never while its pop-up is open. Message thread only.
class DeviceComboBoxManager : public juce::Component,
                              public juce::Button::Listener,
                              public juce::ComboBox::Listener
{
public:
    // Neither is owned; both outlive the selector.
    DeviceComboBoxManager (IDeviceManager& deviceManager, DeviceStateHolder& stateHolder);
    ~DeviceComboBoxManager() override;

    // Re-reads the device manager: the editor's timer calls it once a second.
    void refresh();

    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* comboBox) override;

    juce::ComboBox& getDeviceBox() noexcept { return deviceBox; }
    juce::DrawableButton& getConnectButton() noexcept { return connectButton; }
    juce::Label& getConnectionTypeLabel() noexcept { return connectionTypeLabel; }
    juce::Label& getStateLabel() noexcept { return stateLabel; }

    static constexpr juce::uint32 dimmedColour = 0xff9f9f9f;

private:
    // One list item as shown: what the list holds, compared to skip an unchanged refill.
    struct ShownItem
    {
        int itemId = 0;
        juce::String text;
        juce::String deviceId;
        bool dimmed = false;

        bool operator== (const ShownItem& other) const
        {
            return itemId == other.itemId && text == other.text && deviceId == other.deviceId && dimmed == other.dimmed;
        }
    };

    std::vector<ShownItem> makeItems (const DeviceList& devices) const;
    void fillDeviceBox (std::vector<ShownItem> items, juce::ComboBox& box);
    void showSelectedDevice();
    // Also while the pop-up is open: the colour and "Hardware Not Found" follow the unit.
    void showAvailability();
    juce::String getDeviceIdForShownName();
    void updateConnectionTypeLabel();
    juce::String shownNameOf (const juce::String& deviceId) const;
    int itemIdOf (const juce::String& deviceId) const;

    juce::ComboBox deviceBox { "device" };
    juce::DrawableButton connectButton { "connectButton", juce::DrawableButton::ImageOnButtonBackground };
    ConnectButtonLookAndFeel connectButtonLook;
    juce::Label connectionTypeLabel { "connectionType" };
    juce::Label stateLabel { "stateLoadLabel" };
    float dimmingAmount = 0.6f;
    juce::Colour normalTextColour { 0xffffffff };
    ComboBoxLookAndFeel deviceBoxLook { juce::Colour (0xffff0000) };
    IDeviceManager& deviceManager;
    DeviceStateHolder& stateHolder;

    std::vector<ShownItem> shownItems;

    JUCE_DECLARE_NON_COPYABLE (DeviceComboBoxManager)
};

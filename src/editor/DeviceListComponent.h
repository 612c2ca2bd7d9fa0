#pragma once

#include "editor/lookandfeel/CustomProgressBarLookAndFeel.h"
#include "editor/lookandfeel/TextButtonLookAndFeel.h"
#include "editor/widgets/DividerLine.h"
#include "link/IDeviceManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class DeviceStateHolder;
class NetworkControl;

// One unit as the device list shows it.
struct DeviceListRow
{
    juce::String deviceId;
    juce::String name;      // the custom name; empty when none or equal to the ID
    juce::String ipAddress; // empty unless on the network
    bool onUsb = false;
    bool onNetwork = false;
    bool unconfirmed = false; // on the network, not yet heard in this discovery cycle

    bool operator== (const DeviceListRow& other) const
    {
        return deviceId == other.deviceId && name == other.name && ipAddress == other.ipAddress
               && onUsb == other.onUsb && onNetwork == other.onNetwork && unconfirmed == other.unconfirmed;
    }
};

// A table header that cannot be resized, moved, sorted or given a menu.
class CustomizedTableHeaderComponent : public juce::TableHeaderComponent
{
public:
    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void columnClicked (int, const juce::ModifierKeys&) override {}
};

// The settings page's table of every unit the device manager knows: custom name, USB
// and network presence, network address; above it "Hardware Devices" and a Discover
// button that a progress bar replaces while a discovery cycle runs. Re-reads the
// device manager and the discovery state once a second and repaints only when what it
// shows changed. Message thread only.
class DeviceListComponent : public juce::Component,
                            public juce::TableListBoxModel,
                            public juce::Timer,
                            public juce::Button::Listener
{
public:
    enum ColumnId
    {
        deviceIdColumn = 1,
        nameColumn = 2,
        ipAddressColumn = 3,
        usbColumn = 4,
        netColumn = 5
    };

    // None is owned; all outlive the list.
    DeviceListComponent (NetworkControl& networkControl, IDeviceManager& deviceManager, DeviceStateHolder& stateHolder);
    ~DeviceListComponent() override;

    // Shows or hides the network columns and the Discover button: the settings page,
    // after the user confirmed the network switch.
    void setNetworkEnabled (bool enabled);

    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int, int, int, bool) override {}
    void paintCell (juce::Graphics& g, int rowNumber, int columnId, int width, int height, bool rowIsSelected) override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;
    void resized() override;

    // What a cell shows; empty for an unknown row or column.
    juce::String getCellText (int rowNumber, int columnId) const;
    const std::vector<DeviceListRow>& getRows() const noexcept { return rows; }
    juce::TableListBox& getTable() noexcept { return table; }
    juce::Button& getDiscoverButton() noexcept { return discoverButton; }
    juce::ProgressBar& getProgressBar() noexcept { return progressBar; }

private:
    std::vector<DeviceListRow> makeRows() const;
    void refreshRows();

    NetworkControl* networkControl;
    IDeviceManager* deviceManager;
    DeviceStateHolder* deviceStateHolder;
    juce::TableListBox table { "Device Table", this };
    juce::Label titleLabel;
    juce::TextButton discoverButton { "Refresh" };
    TextButtonLookAndFeel buttonLookAndFeel;
    std::vector<DeviceListRow> rows;
    double progress = 0.0;
    juce::ProgressBar progressBar { progress };
    CustomProgressBarLookAndFeel progressBarLookAndFeel;
    DividerLine divider;
    bool networkEnabled = false;
    int ipColumnWidth = 140;
    int netColumnWidth = 50;

    JUCE_DECLARE_NON_COPYABLE (DeviceListComponent)
};

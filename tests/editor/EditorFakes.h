/*
 * Implements the link interfaces and the device manager interface with answers read from public
 * fields that a test sets directly. FakeDeviceManager holds a pointer to a FakeLink and reads its
 * connection state from it. A test therefore flips usbConnected or network.connected on the link,
 * and the manager's connection-type, USB and network queries follow without any further call. Most
 * actions have empty bodies, and a few calls are only counted so a test can check how often they
 * were made.
 */
#pragma once

#include "link/IDeviceManager.h"
#include "link/IRemoteControl.h"

#include <map>
#include <string>

// Stand-ins for the hardware link and the device manager, so the editor's status timer
// can be driven through every connection state without a unit.
namespace editor_fakes
{
struct FakeNetworkControl : public NetworkControl
{
    bool connected = false;
    bool discoveryEnabled = false;
    bool discovering = false;
    // Counts startDiscovery calls. Starting discovery changes nothing else, so isDiscovering keeps
    // whatever value the test set.
    int discoveryStarts = 0;

    void sendNetworkSettings (const juce::String&, const juce::String&, const juce::String&, const juce::String&) override {}
    void disconnect() override { connected = false; }
    bool isConnected() const override { return connected; }
    juce::String getHostAddress() const override { return {}; }
    // Always clears the caller's map and returns zero, so no device is ever reported as
    // discovered.
    std::uint64_t getDiscoveredDevices (std::map<std::string, DiscoveredDevice>& out) const override
    {
        out.clear();
        return 0;
    }
    void setDiscoveryEnabled (bool enabled) override { discoveryEnabled = enabled; }
    bool isDiscoveryEnabled() const override { return discoveryEnabled; }
    juce::String getIpAddressForDevice (const juce::String&) const override { return {}; }
    bool isDiscovering() const override { return discovering; }
    double getDiscoveryProgress() const override { return 0.0; }
    void startDiscovery() override { ++discoveryStarts; }
};

struct FakeLink : public IRemoteControl
{
    bool usbConnected = false;
    FirmwareVersion version;
    // Owned by the link and handed out by reference from getNetworkControl, so setting
    // network.connected here is what the device manager sees.
    FakeNetworkControl network;
    CommandQueue commands;
    NetworkInfo networkInfo;

    void setParameter (const juce::String&, float) override {}
    FirmwareVersion getFirmwareVersion() override { return version; }
    CommandQueue& getCommandQueue() override { return commands; }
    NetworkControl& getNetworkControl() override { return network; }
    juce::StringArray getUsbDeviceSerials() override { return {}; }
    bool isUsbConnected() override { return usbConnected; }
    void refreshUsbDevices() override {}
    void restorePreviousDeviceState() override {}
    NetworkInfo& getNetworkInfo() override { return networkInfo; }
    void run() override {}
    void handleAsyncUpdate() override {}
};

struct FakeDeviceManager : public IDeviceManager
{
    // Not owned. While it is null, every connection query answers none or false.
    FakeLink* link = nullptr;
    DeviceList devices;
    juce::String selected;
    int pendingClears = 0;
    int changedTakes = 0;

    void selectDevice (const juce::String& deviceId, bool) override { selected = deviceId; }
    void update() override {}
    DeviceList getDevices() override { return devices; }
    bool connectDevice (const juce::String&) override { return false; }
    void disconnect() override {}
    // USB is checked first, so with usbConnected and network.connected both true the result is
    // usb.
    ConnectionType getConnectionType() override
    {
        if (link != nullptr && link->usbConnected)
            return ConnectionType::usb;
        if (link != nullptr && link->network.connected)
            return ConnectionType::network;
        return ConnectionType::none;
    }
    void setSelectedDevice (const juce::String& deviceId) override { selected = deviceId; }
    juce::String getSelectedDevice() override { return selected; }
    bool isSelectedDeviceAvailable() override { return true; }
    bool isUsbConnected() override { return link != nullptr && link->usbConnected; }
    bool isNetworkConnected() override { return link != nullptr && link->network.connected; }
    juce::String getNetworkAddress() override { return {}; }
    // Counts each call and always reports no change.
    bool takeChanged() override
    {
        ++changedTakes;
        return false;
    }
    bool isChanged() override { return false; }
    void setPendingDevice (const juce::String&, bool) override {}
    void enableNetworkDiscovery() override {}
    // Looks the selected id up in devices. An id that is not in the map yields a
    // default-constructed entry.
    DeviceEntry getSelectedDeviceEntry() override
    {
        const auto found = devices.find (selected.toStdString());
        return found != devices.end() ? found->second : DeviceEntry {};
    }
    // Only counts. No pending device is tracked, so the count is the whole effect of the call.
    void clearPendingDevice() override { ++pendingClears; }
};
} // namespace editor_fakes

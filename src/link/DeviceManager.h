#pragma once

#include "link/DiscoveredDevice.h"
#include "link/IDeviceManager.h"
#include "link/IRemoteControl.h"
#include "link/LockedString.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <optional>
#include <string>

// The list of known units (USB and discovered), the selected unit, and the rules that
// connect it: over USB when attached, else over the network; following it from one
// transport to the other; retrying a pending automatic connection when the network
// list changes. It only posts commands; the link's worker makes the connections.
//
// The message thread calls it, and so does the host's state thread (restore and save
// of the unit choice): every operation runs under one recursive lock of the manager's
// own. Under it the manager only reads the link's state and posts commands; it never
// calls out to the editor and never waits for the unit.
class DeviceManager : public IDeviceManager
{
public:
    // A connect posted for a unit is not posted again over the same transport while
    // it may still be queued or running, for at most this long.
    static constexpr int defaultConnectRetryMs = 15000;

    explicit DeviceManager (IRemoteControl& remoteControl, int connectRetryMs = defaultConnectRetryMs);
    ~DeviceManager() override;

    void selectDevice (const juce::String& deviceId, bool autoConnect) override;
    void update() override;
    DeviceList getDevices() override;
    bool connectDevice (const juce::String& deviceId) override;
    void disconnect() override;
    ConnectionType getConnectionType() override;
    void setSelectedDevice (const juce::String& deviceId) override;
    juce::String getSelectedDevice() override;
    bool isSelectedDeviceAvailable() override;
    bool isUsbConnected() override;
    bool isNetworkConnected() override;
    juce::String getNetworkAddress() override;
    bool takeChanged() override;
    bool isChanged() override;
    void setPendingDevice (const juce::String& deviceId, bool autoConnect) override;
    void enableNetworkDiscovery() override;
    DeviceEntry getSelectedDeviceEntry() override;

    // Ends a pending automatic connection; the editor's status timer calls it once a
    // link is up.
    void clearPendingDevice() override;

private:
    struct PostedConnect
    {
        juce::String deviceId;
        ConnectionType transport = ConnectionType::none;
        juce::uint32 postedAtMs = 0;
    };

    bool refreshUsbList();
    bool updateUsbDevices (const juce::StringArray& serials);
    bool refreshNetworkDevices();
    void rebuildDeviceList();
    void connectPendingDevice (bool netChanged);
    bool isUsbUsable (const juce::String& serialNumber, const DeviceEntry& entry);
    void fallBackFromFailedUsbOpen();
    bool isConnectPosted (ConnectionType transport) const;
    void disconnectLinks (bool alsoConnectsUnderWay);
    void connectUsb (const juce::String& serialNumber);
    void connectNetwork (const juce::String& deviceId);
    bool mayPostConnect (const juce::String& deviceId, ConnectionType transport) const;
    void notePostedConnect (const juce::String& deviceId, ConnectionType transport);

    IRemoteControl* remoteControl;
    DiscoveredDeviceMap networkDevices;
    std::map<std::string, bool> usbDevices;
    DeviceList devices;
    std::atomic<bool> changed { false };
    juce::String selectedDevice;
    LockedString pendingDevice;
    bool autoConnect = false;

    juce::CriticalSection managerLock; // recursive: operations call each other
    std::optional<PostedConnect> lastConnect;
    const juce::uint32 connectRetryMs;

    JUCE_DECLARE_NON_COPYABLE (DeviceManager)
};

#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <string>

// One known unit.
struct DeviceEntry
{
    juce::String ipAddress; // the discovered address; empty when none
    bool onUsb = false;
    bool onNetwork = false;
    bool unconfirmed = false; // known from an earlier discovery cycle, not yet seen in this one

    bool operator== (const DeviceEntry& other) const
    {
        return ipAddress == other.ipAddress && onUsb == other.onUsb && onNetwork == other.onNetwork && unconfirmed == other.unconfirmed;
    }
};

// Unit ID (USB serial number or network unit ID) -> entry. Entries are never removed.
using DeviceList = std::map<std::string, DeviceEntry>;

enum class ConnectionType : std::int32_t
{
    none = 0,
    usb = 1,
    network = 2
};

// The list of known units, the selected unit and the connection state. Message thread,
// except where a comment names another.
class IDeviceManager
{
public:
    virtual ~IDeviceManager() = default;

    // Message thread or the host's state-restore thread.
    virtual void selectDevice (const juce::String& deviceId, bool autoConnect) = 0;
    virtual void update() = 0;
    virtual DeviceList getDevices() = 0;
    virtual bool connectDevice (const juce::String& deviceId) = 0;
    virtual void disconnect() = 0;
    virtual ConnectionType getConnectionType() = 0;
    virtual void setSelectedDevice (const juce::String& deviceId) = 0;
    // Any thread.
    virtual juce::String getSelectedDevice() = 0;
    virtual bool isSelectedDeviceAvailable() = 0;
    // Any thread.
    virtual bool isUsbConnected() = 0;
    virtual bool isNetworkConnected() = 0;
    virtual juce::String getNetworkAddress() = 0;
    virtual bool takeChanged() = 0;
    virtual bool isChanged() = 0;
    virtual void setPendingDevice (const juce::String& deviceId, bool autoConnect) = 0;
    virtual void enableNetworkDiscovery() = 0;
    virtual DeviceEntry getSelectedDeviceEntry() = 0;
    // Ends a pending automatic connection; the editor's status timer calls it once a
    // link is up.
    virtual void clearPendingDevice() = 0;
};

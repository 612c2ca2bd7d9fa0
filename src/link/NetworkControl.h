#pragma once

#include "link/DiscoveredDevice.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <string>

// The network side of the hardware link, as the device manager, the notifier and the
// editor see it. Operations that reach the unit only post commands.
class NetworkControl
{
public:
    virtual ~NetworkControl() = default;

    // Any thread: posts SendNetworkSettings (text: ip subnet gateway mac).
    virtual void sendNetworkSettings (const juce::String& ipAddress, const juce::String& macAddress,
                                      const juce::String& subnetMask, const juce::String& gateway) = 0;
    // Any thread: posts DisconnectNetwork.
    virtual void disconnect() = 0;
    // Any thread: the unit answered the connect request.
    virtual bool isConnected() const = 0;
    // Any thread: the link is down and no connect attempt is running.
    virtual bool isDisconnected() const = 0;
    // Any thread: the connected or last tried unit's address; "" after a disconnect.
    virtual juce::String getHostAddress() const = 0;
    // Any thread: replaces out with a copy of the process-wide discovered-unit table.
    virtual std::uint64_t getDiscoveredDevices (std::map<std::string, DiscoveredDevice>& out) const = 0;
    // Message thread.
    virtual void setDiscoveryEnabled (bool enabled) = 0;
    virtual bool isDiscoveryEnabled() const = 0;
    // Any thread: the table entry's address whatever its state, or "".
    virtual juce::String getIpAddressForDevice (const juce::String& deviceId) const = 0;
    virtual bool isDiscovering() const = 0;
    virtual double getDiscoveryProgress() const = 0;
    // Message thread: starts a cycle without touching the enabled flag.
    virtual void startDiscovery() = 0;
};

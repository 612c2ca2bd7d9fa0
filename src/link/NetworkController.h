#pragma once

#include "link/CommandQueue.h"
#include "link/NetworkControl.h"
#include "link/NetworkDiscovery.h"
#include "link/UdpLink.h"

// The network side of one hardware link: the UDP link that the worker drives, the
// multicast DNS discovery, and the posting of requests that must reach the unit.
class NetworkController : public NetworkControl
{
public:
    explicit NetworkController (CommandQueue& queue);
    ~NetworkController() override;

    void sendNetworkSettings (const juce::String& ipAddress, const juce::String& macAddress,
                              const juce::String& subnetMask, const juce::String& gateway) override;
    void disconnect() override;
    bool isConnected() const override;
    bool isDisconnected() const override;
    juce::String getHostAddress() const override;
    std::uint64_t getDiscoveredDevices (std::map<std::string, DiscoveredDevice>& out) const override;
    void setDiscoveryEnabled (bool enabled) override;
    bool isDiscoveryEnabled() const override;
    juce::String getIpAddressForDevice (const juce::String& deviceId) const override;
    bool isDiscovering() const override;
    double getDiscoveryProgress() const override;
    void startDiscovery() override;

    // Worker thread only.
    UdpLink& getLink() noexcept { return link; }

private:
    UdpLink link;
    NetworkDiscovery discovery;
    CommandQueue* commandQueue;

    JUCE_DECLARE_NON_COPYABLE (NetworkController)
};

/*
 * Adapts NetworkControl onto one UdpLink and one NetworkDiscovery. Queries on the link's state go
 * straight to the link, and discovery calls go to the discovery. Settings and disconnect requests
 * become commands on the shared CommandQueue for the worker that drives the link.
 */
#include "link/NetworkController.h"

// Only a pointer is kept, so the queue must outlive every call that posts to it.
NetworkController::NetworkController (CommandQueue& queue) : commandQueue (&queue) {}

NetworkController::~NetworkController()
{
    // Discovery goes first; the link's own destructor then drops it.
    discovery.stopDiscovery();
}

void NetworkController::sendNetworkSettings (const juce::String& ipAddress, const juce::String& macAddress,
                                             const juce::String& subnetMask, const juce::String& gateway)
{
    commandQueue->postNetworkSettings (ipAddress, macAddress, subnetMask, gateway);
}

void NetworkController::disconnect()
{
    // The link belongs to the worker; this thread only asks.
    Command command;
    command.type = CommandType::DisconnectNetwork;
    commandQueue->post (command);
}

bool NetworkController::isConnected() const
{
    return link.isConnected();
}

bool NetworkController::isDisconnected() const
{
    // A connect attempt still running is neither connected nor disconnected.
    return link.getLinkState() == linkDisconnected;
}

juce::String NetworkController::getHostAddress() const
{
    return link.getHost();
}

std::uint64_t NetworkController::getDiscoveredDevices (std::map<std::string, DiscoveredDevice>& out) const
{
    return discovery.getDiscoveredDevices (out);
}

void NetworkController::setDiscoveryEnabled (bool enabled)
{
    discovery.setEnabled (enabled);

    // Enabling also starts a cycle at once. Disabling stops the thread and empties the shared
    // table if this was its last user.
    if (enabled)
        discovery.startDiscovery();
    else
        discovery.stopDiscovery();
}

bool NetworkController::isDiscoveryEnabled() const
{
    return discovery.isEnabled();
}

juce::String NetworkController::getIpAddressForDevice (const juce::String& deviceId) const
{
    return discovery.getIpAddressForDevice (deviceId);
}

bool NetworkController::isDiscovering() const
{
    return discovery.isDiscovering();
}

double NetworkController::getDiscoveryProgress() const
{
    return discovery.getProgress();
}

void NetworkController::startDiscovery()
{
    discovery.startDiscovery();
}

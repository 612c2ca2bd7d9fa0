#include "link/NetworkDiscovery.h"

#include <utility>

DiscoveredDeviceMap& NetworkDiscovery::discoveredDevices()
{
    static DiscoveredDeviceMap table;
    return table;
}

NetworkDiscovery::NetworkDiscovery() : juce::Thread ("Halvorine Network Discovery Thread") {}

NetworkDiscovery::~NetworkDiscovery()
{
    stopDiscovery();
}

void NetworkDiscovery::startDiscovery()
{
    if (discovering.load())
        return;

    stopThread (2000);
    discovering.store (true);
    discoveredDevices().setAllStates (unconfirmedDevice);
    queryInterval = 1;
    tickCount.store (0);
    tick = 0;

    if (! isThreadRunning())
        startThread();
}

void NetworkDiscovery::stopDiscovery()
{
    stopThread (2000);
    discoveredDevices().clear();
    discovering.store (false);
}

double NetworkDiscovery::getProgress() const noexcept
{
    return static_cast<double> (tickCount.load()) / static_cast<double> (windowTicks);
}

std::uint64_t NetworkDiscovery::getDiscoveredDevices (std::map<std::string, DiscoveredDevice>& out) const
{
    auto copy = discoveredDevices().copy();
    out.swap (copy);
    return static_cast<std::uint64_t> (out.size());
}

juce::String NetworkDiscovery::getIpAddressForDevice (const juce::String& deviceId) const
{
    const auto copy = discoveredDevices().copy();
    const auto it = copy.find (deviceId.toStdString());
    return it != copy.end() ? juce::String (it->second.ipAddress) : juce::String();
}

void NetworkDiscovery::run()
{
    while (! threadShouldExit())
    {
        if (discovering.load())
        {
            if (tickCount.load() >= windowTicks)
            {
                discovering.store (false);
                tickCount.store (0);
                tick = 0;
                discoveredDevices().setAllStates (missingDevice, unconfirmedDevice);
            }
            else
            {
                ++tick;
                ++tickCount;
            }
        }
        wait (1000);
    }
}

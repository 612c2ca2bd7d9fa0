/*
 * Implements the locked unit table: each operation holds the map's own lock for its whole body, so
 * callers on different threads never see a half-made change, and readers get copies.
 */
#include "link/DiscoveredDevice.h"

void DiscoveredDeviceMap::set (const std::string& key, const DiscoveredDevice& value)
{
    const juce::ScopedLock sl (lock);
    devices.insert_or_assign (key, value);
}

bool DiscoveredDeviceMap::setIfRoom (const std::string& key, const DiscoveredDevice& value, size_t maxEntries)
{
    const juce::ScopedLock sl (lock);
    // A known key is updated even when the table is full, so its address and state stay current.
    if (auto it = devices.find (key); it != devices.end())
    {
        it->second = value;
        return true;
    }
    if (devices.size() >= maxEntries)
        return false;
    devices.emplace (key, value);
    return true;
}

std::map<std::string, DiscoveredDevice> DiscoveredDeviceMap::copy() const
{
    const juce::ScopedLock sl (lock);
    return devices;
}

void DiscoveredDeviceMap::replace (std::map<std::string, DiscoveredDevice> newContent)
{
    const juce::ScopedLock sl (lock);
    devices.swap (newContent);
}

void DiscoveredDeviceMap::clear()
{
    replace ({});
}

void DiscoveredDeviceMap::setAllStates (std::int32_t newState, std::int32_t onlyFrom)
{
    const juce::ScopedLock sl (lock);
    // A negative onlyFrom changes every entry, whatever its state.
    for (auto& [key, device] : devices)
        if (onlyFrom < 0 || device.state == onlyFrom)
            device.state = newState;
}

size_t DiscoveredDeviceMap::size() const
{
    const juce::ScopedLock sl (lock);
    return devices.size();
}

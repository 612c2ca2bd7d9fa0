#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <string>

enum DiscoveredDeviceState : std::int32_t
{
    unconfirmedDevice = 0, // known from before, not yet heard in the current cycle
    seenDevice = 1,        // an answer for it arrived
    missingDevice = 2,     // not heard by the end of the cycle
    newDevice = 3          // a default value; never stored in the table
};

// A unit found on the LAN.
struct DiscoveredDevice
{
    std::string ipAddress; // dotted IPv4 text the UDP link can send to
    std::string deviceKey; // the unit ID, equal to the table key
    std::int32_t state = newDevice;

    bool operator== (const DiscoveredDevice& other) const
    {
        return ipAddress == other.ipAddress && deviceKey == other.deviceKey && state == other.state;
    }
};

// Unit ID -> unit, with a lock of its own. Readers take whole copies.
class DiscoveredDeviceMap
{
public:
    // Any thread: insert or assign under the lock.
    void set (const std::string& key, const DiscoveredDevice& value);
    // Any thread: like set(), but a new key is only added while fewer than maxEntries
    // are held, so that a flood of invented IDs cannot grow the table without end.
    // Returns whether the value was stored.
    bool setIfRoom (const std::string& key, const DiscoveredDevice& value, size_t maxEntries);
    // Any thread: a copy of the whole map, taken under the lock.
    std::map<std::string, DiscoveredDevice> copy() const;
    // Any thread: replaces the whole content.
    void replace (std::map<std::string, DiscoveredDevice> newContent);
    void clear();
    // Sets every entry's state to newState (when onlyFrom >= 0, only entries in that state).
    void setAllStates (std::int32_t newState, std::int32_t onlyFrom = -1);
    size_t size() const;

private:
    std::map<std::string, DiscoveredDevice> devices;
    juce::CriticalSection lock;
};

#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// The unit's display brightness and network configuration as it last reported them,
// without a lock: what a reader keeps.
struct NetworkInfoSnapshot
{
    int brightness = 50;     // the unit's 0 to 255 scale
    juce::String ipAddress;  // dotted decimal
    juce::String macAddress; // six upper-case hexadecimal pairs joined by ":"
    juce::String subnetMask;
    juce::String gateway;
};

// The same fields, written by the link's worker thread and read by the editor; every
// reader and writer holds lock.
struct NetworkInfo : NetworkInfoSnapshot
{
    juce::CriticalSection lock;

    // Takes the fields from a state buffer that the unit returned. The caller holds lock.
    // A buffer too short to hold them changes nothing.
    void parseDeviceState (const std::vector<std::uint8_t>& state);

    // Takes lock itself. Keeps the low byte, the unit's range.
    void setBrightness (int value);

    // Any thread; takes lock itself.
    NetworkInfoSnapshot snapshot() const;
};

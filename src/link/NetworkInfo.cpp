/*
 * Turns a unit's state buffer into the text fields of NetworkInfo and gives locked access for
 * brightness writes and whole-set reads.
 */
#include "link/NetworkInfo.h"

#include "link/UnitProtocol.h"

namespace
{
juce::String dottedAddress (const std::vector<std::uint8_t>& state, std::size_t offset)
{
    juce::StringArray parts;
    for (std::size_t i = 0; i < 4; ++i)
        parts.add (juce::String (static_cast<int> (state[offset + i])));
    return parts.joinIntoString (".");
}

juce::String macText (const std::vector<std::uint8_t>& state, std::size_t offset)
{
    juce::StringArray parts;
    // "%02X" pads each byte to two upper-case digits, so byte 10 becomes "0A".
    for (std::size_t i = 0; i < 6; ++i)
        parts.add (juce::String::formatted ("%02X", static_cast<unsigned int> (state[offset + i])));
    return parts.joinIntoString (":");
}
} // namespace

void NetworkInfo::parseDeviceState (const std::vector<std::uint8_t>& state)
{
    if (state.size() < unitStateSize)
        return;

    brightness = state[UnitStateOffset::brightness];
    ipAddress = dottedAddress (state, UnitStateOffset::ipAddress);
    subnetMask = dottedAddress (state, UnitStateOffset::subnetMask);
    gateway = dottedAddress (state, UnitStateOffset::gateway);
    macAddress = macText (state, UnitStateOffset::macAddress);
}

void NetworkInfo::setBrightness (int value)
{
    const juce::ScopedLock sl (lock);
    // The mask keeps the low byte, so 300 becomes 44.
    brightness = value & 0xFF;
}

NetworkInfoSnapshot NetworkInfo::snapshot() const
{
    const juce::ScopedLock sl (lock);
    // Copies only the base part under the lock, so the caller gets one consistent set of fields
    // that it can read without the lock.
    return static_cast<const NetworkInfoSnapshot&> (*this);
}

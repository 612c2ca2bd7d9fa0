/*
 * Checks how NetworkInfo turns a unit's state bytes into a brightness and four address strings,
 * what it holds before any parse, and what setBrightness stores. A Snapshot copies the parsed
 * fields so a whole result can be compared and printed in one step.
 */
#include "link/NetworkInfo.h"
#include "link/UnitProtocol.h"

#include <gtest/gtest.h>

namespace
{
struct Snapshot
{
    int brightness;
    juce::String ip, mac, mask, gateway;

    bool operator== (const Snapshot& o) const
    {
        return brightness == o.brightness && ip == o.ip && mac == o.mac && mask == o.mask && gateway == o.gateway;
    }
};

void PrintTo (const Snapshot& s, std::ostream* os)
{
    *os << s.brightness << " " << s.ip << " " << s.mac << " " << s.mask << " " << s.gateway;
}

// Parses and reads the fields under info.lock in one scope, so the snapshot cannot mix values from
// two parses.
Snapshot parse (NetworkInfo& info, const std::vector<std::uint8_t>& state)
{
    const juce::ScopedLock sl (info.lock);
    info.parseDeviceState (state);
    return { info.brightness, info.ipAddress, info.macAddress, info.subnetMask, info.gateway };
}
} // namespace

TEST (NetworkInfo, StartsWithTheDefaultBrightnessAndNoAddresses)
{
    NetworkInfo info;
    EXPECT_EQ (info.brightness, 50);
    EXPECT_TRUE (info.ipAddress.isEmpty() && info.macAddress.isEmpty() && info.subnetMask.isEmpty() && info.gateway.isEmpty());
}

TEST (NetworkInfo, ReadsBrightnessAndAddressesFromTheUnitsState)
{
    std::vector<std::uint8_t> state (stateBufferSize, 0);
    state[37] = 180;
    // Byte 43 on holds the IP, mask, gateway and MAC in that order: 43–46, 47–50, 51–54 and 55–60.
    const std::uint8_t network[] = { 192, 168, 1, 20, 255, 255, 255, 0, 10, 0, 0, 1, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0xFE };
    std::copy (std::begin (network), std::end (network), state.begin() + 43);

    NetworkInfo info;
    EXPECT_EQ (parse (info, state), (Snapshot { 180, "192.168.1.20", "00:1A:2B:3C:4D:FE", "255.255.255.0", "10.0.0.1" }));

    // The unit's own 61 bytes are enough; the buffer's spare last byte is not needed.
    state.resize (unitStateSize);
    EXPECT_EQ (parse (info, state).mac, "00:1A:2B:3C:4D:FE");
}

TEST (NetworkInfo, ZeroedStateReadsAsAutomaticAddresses)
{
    NetworkInfo info;
    EXPECT_EQ (parse (info, std::vector<std::uint8_t> (stateBufferSize, 0)),
               (Snapshot { 0, "0.0.0.0", "00:00:00:00:00:00", "0.0.0.0", "0.0.0.0" }));
}

TEST (NetworkInfo, TooShortAStateChangesNothing)
{
    NetworkInfo info;
    const Snapshot before { 50, "", "", "", "" };
    // Size 38 reaches the brightness at byte 37 but no address, and the 0xFF fill would show any
    // partly applied parse.
    for (const std::size_t size : { std::size_t { 0 }, std::size_t { 38 }, unitStateSize - 1 })
        EXPECT_EQ (parse (info, std::vector<std::uint8_t> (size, 0xFF)), before) << size;
}

TEST (NetworkInfo, BrightnessKeepsTheUnitsRange)
{
    NetworkInfo info;
    info.setBrightness (200);
    EXPECT_EQ (info.brightness, 200);
    // 300 reads back as 44, which is 300 − 256.
    info.setBrightness (300);
    EXPECT_EQ (info.brightness, 44);
}

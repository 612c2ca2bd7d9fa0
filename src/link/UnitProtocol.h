#pragma once

#include "link/FirmwareVersion.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct Command;

// The unit's protocol, the same over USB HID reports and UDP datagrams: two-byte control
// messages both ways, a full copy of the control block from the host and a few link
// messages. Every quantity on the wire is a single byte.

// The host's image of the unit's control block, indexed by control index: bytes 0 to 16
// the left channel, 17 to 33 the right, 34 the channel mode; 35 to 77 always 0 on the wire.
using DeviceState = std::vector<std::uint8_t>;

constexpr std::size_t deviceStateSize = 78;
constexpr std::size_t controlBlockSize = 35;        // both channels and the mode
constexpr std::size_t unitStateSize = 61;           // state bytes the unit returns
constexpr std::size_t stateBufferSize = 62;         // buffers that receive the unit's state
constexpr std::size_t versionAnswerSize = 38;       // most bytes read for the version answer
constexpr std::size_t fullStateReportSize = 63;
constexpr std::size_t networkSettingsReportSize = 20;
constexpr std::size_t connectReplySize = 63;        // 39, 1 and the unit's 61 state bytes

constexpr int brightnessControlIndex = 37;

// Where the unit keeps its display and network settings in the state it returns.
struct UnitStateOffset
{
    static constexpr std::size_t brightness = 37;
    static constexpr std::size_t ipAddress = 43;
    static constexpr std::size_t subnetMask = 47;
    static constexpr std::size_t gateway = 51;
    static constexpr std::size_t macAddress = 55;
};

// First byte of a USB report; for block reports the second byte says which block.
struct HidReportId
{
    static constexpr std::uint8_t data = 0x01;    // unit to host: answers and data reports
    static constexpr std::uint8_t control = 0x02; // control reports and the two requests
    static constexpr std::uint8_t block = 0x04;   // host to unit: full state, network settings

    static constexpr std::uint8_t fullStateBlock = 0x01;
    static constexpr std::uint8_t networkSettingsBlock = 0x03;
};

// Datagrams whose first byte is the prefix are link messages; the second byte says which.
struct LinkMessage
{
    static constexpr std::uint8_t prefix = 0x27; // 39
    static constexpr std::uint8_t connect = 0x01;
    static constexpr std::uint8_t dropped = 0x02;
    static constexpr std::uint8_t version = 0x03;
};

DeviceState makeDeviceState(); // zeroed, deviceStateSize bytes

// A command's value on the wire: truncated to an integer, low 8 bits. Values that do not
// fit an integer (or are not numbers) give 0 rather than undefined behaviour.
std::uint8_t commandValueByte (float value) noexcept;

// --- USB output reports (host to unit). hidapi pads them to the unit's report length.
std::vector<std::uint8_t> buildControlReport (int controlIndex, std::uint8_t step);
std::vector<std::uint8_t> buildControlReport (const Command& command);
std::vector<std::uint8_t> buildStateRequestReport();
std::vector<std::uint8_t> buildVersionRequestReport();
// Always fullStateReportSize bytes; bytes of the block missing from state read as 0.
std::vector<std::uint8_t> buildFullStateReport (const DeviceState& state);
// Only a SendNetworkSettings command whose text holds four valid words (address, subnet
// mask, gateway, MAC) gives a report; otherwise out is left empty and the result is false.
bool buildNetworkSettingsReport (const Command& command, std::vector<std::uint8_t>& out);

// --- USB input reports (unit to host). size is the byte count that the read returned.
// Report ID 1: major, minor, patch follow it; any other ID: the version reads byte 1,
// byte 2, byte 2. Nothing read: 0.0.0.
FirmwareVersion readUsbVersionAnswer (const std::uint8_t* data, std::size_t size) noexcept;

// --- UDP datagrams (host to unit, to the unit's port 5000).
std::vector<std::uint8_t> buildConnectRequestDatagram();
std::vector<std::uint8_t> buildVersionRequestDatagram();
std::vector<std::uint8_t> buildControlDatagram (int controlIndex, std::uint8_t step);
// Always deviceStateSize bytes: the control block, then zeros.
std::vector<std::uint8_t> buildFullStateDatagram (const DeviceState& state);

// --- UDP datagrams (unit to host).
// Exactly {39, 3, major, minor, patch}; anything else leaves version alone and gives false.
bool readVersionDatagram (const std::uint8_t* data, std::size_t size, FirmwareVersion& version) noexcept;
// Exactly {39, 2}.
bool isLinkDroppedDatagram (const std::uint8_t* data, std::size_t size) noexcept;
// A reply beginning {39, 1} connects (true). Only a reply of exactly connectReplySize bytes
// carries the state: its 61 state bytes go to the start of state (as many as fit); the
// rest of state is left as it was.
bool readConnectReply (const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& state);

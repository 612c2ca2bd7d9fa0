#pragma once

// Multicast DNS messages as discovery needs them: the PTR question for our service
// type and a reader that turns a received message into unit records. Plain C++ over
// bytes, so that it can be tested, fuzzed and benchmarked without sockets or JUCE.
// Every byte handed to the reader is treated as hostile.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mdns
{
inline constexpr std::string_view serviceType = "_halvorine._udp.local.";
inline constexpr std::uint16_t port = 5353;
inline constexpr std::size_t headerSize = 12;
inline constexpr std::uint16_t typePtr = 12;
inline constexpr std::uint16_t classIn = 1;
inline constexpr std::uint16_t unicastResponseBit = 0x8000;

// Decoded names are kept to what a 256-character buffer with its closing NUL holds.
inline constexpr std::size_t maxNameLength = 255;
inline constexpr int maxLabels = 64;
inline constexpr int maxPointerHopsPerLabel = 16;

// Builds the PTR question for `name` (dotted, final dot optional) into `out`:
// ID 0, flags 0, one question, labels without compression, type PTR, class IN with the
// unicast-response bit unless the local port is the multicast DNS port itself.
// Returns the message size, or 0 when the name is malformed or does not fit.
std::size_t buildServiceQuery (std::uint8_t* out, std::size_t capacity,
                               std::uint16_t localPort, std::string_view name = serviceType);
std::vector<std::uint8_t> buildServiceQuery (std::uint16_t localPort, std::string_view name = serviceType);

enum class AddressFamily { ipv4, ipv6 };

// Where a message came from, as the socket layer reports it.
struct Sender
{
    AddressFamily family = AddressFamily::ipv4;
    std::array<std::uint8_t, 16> address {}; // network order; IPv4 uses the first 4 bytes
    std::uint16_t port = 0;
};

// One PTR record for our service type found in a message.
struct UnitRecord
{
    std::string unitId;    // the serial number from the instance name ("" when malformed)
    std::string ipAddress; // dotted IPv4 text of the sender ("" for IPv6 senders)
    bool counts = false;   // true only when this record may update the table

    bool operator== (const UnitRecord& o) const
    {
        return unitId == o.unitId && ipAddress == o.ipAddress && counts == o.counts;
    }
};

// Decodes the name starting at `offset`, following compression pointers inside the
// message. On success `out` holds the labels each followed by a dot (cut at
// maxNameLength characters) and the result is true; on failure `out` is empty.
bool decodeName (const std::uint8_t* message, std::size_t size, std::size_t offset, std::string& out);

// Reads every record of a message and returns the PTR records of our service type.
// A record counts only when the message is a response, the record is not a goodbye
// (TTL 0), the sender is IPv4 and the unit ID is a usable, non-empty text.
std::vector<UnitRecord> parseMessage (const std::uint8_t* message, std::size_t size, const Sender& sender);
// The same, appending to `out` so that a receiving loop can reuse its storage.
void parseMessage (const std::uint8_t* message, std::size_t size, const Sender& sender, std::vector<UnitRecord>& out);

// "alpha-beta-S17" -> "S17": split at '-', a double-quoted part is kept whole (quotes
// included), empty parts count; exactly three parts give the third, anything else "".
std::string getDeviceKeyFromInstanceName (std::string_view instanceLabel);

std::string formatIpv4 (const Sender& sender);
} // namespace mdns

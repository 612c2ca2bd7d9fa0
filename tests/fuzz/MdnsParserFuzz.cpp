// libFuzzer target for the multicast DNS reader: any bytes, from either address family,
// must be read without touching memory outside the message.
#include "link/MdnsPacket.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    mdns::Sender sender;
    sender.family = (size > 0 && (data[size - 1] & 1) != 0) ? mdns::AddressFamily::ipv6 : mdns::AddressFamily::ipv4;
    sender.address = { 192, 0, 2, 2 };
    sender.port = 5353;

    // Copy into a buffer of exactly the message's size, so any read past it is caught.
    auto* message = static_cast<std::uint8_t*> (std::malloc (size == 0 ? 1 : size));
    for (std::size_t i = 0; i < size; ++i)
        message[i] = data[i];

    for (const auto& record : mdns::parseMessage (message, size, sender))
    {
        if (record.counts && (record.unitId.empty() || record.ipAddress.empty()))
            std::abort();
        if (record.unitId.size() > mdns::maxNameLength)
            std::abort();
    }

    // Names from every offset, including ones that start in the middle of a label.
    std::string name;
    for (std::size_t offset = 0; offset < size && offset < 64; ++offset)
        if (mdns::decodeName (message, size, offset, name) && name.size() > mdns::maxNameLength)
            std::abort();

    std::free (message);
    return 0;
}

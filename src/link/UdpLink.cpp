#include "link/UdpLink.h"

#include "link/NetworkAddressText.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace
{
constexpr std::uint8_t linkMessage = 39;
constexpr std::uint8_t connectRequest = 1;

constexpr int readyWaitMs = 5000;  // first wait for the reply
constexpr int pollReads = 50;      // then this many reads ...
constexpr int pollIntervalMs = 100; // ... this far apart
// A worker stopped with a time limit is killed when it overruns it, so no single wait
// lasts longer than these slices before the exit request is checked again.
constexpr int readySliceMs = 50;
constexpr int sleepSliceMs = 10;
// A flood of strangers' datagrams must not keep one read busy for long.
constexpr int maxDatagramsPerRead = 32;

bool exitRequested()
{
    return juce::Thread::currentThreadShouldExit();
}

// Sleeps in slices; false when the thread was asked to exit.
bool pause (int milliseconds)
{
    for (int slept = 0; slept < milliseconds; slept += sleepSliceMs)
    {
        if (exitRequested())
            return false;

        juce::Thread::sleep (std::min (sleepSliceMs, milliseconds - slept));
    }

    return ! exitRequested();
}

// Waits until a datagram is waiting, the time has passed or the thread is asked to exit.
void waitUntilReadable (juce::DatagramSocket& socket, int milliseconds)
{
    for (int waited = 0; waited < milliseconds && ! exitRequested(); waited += readySliceMs)
        if (socket.waitUntilReady (true, std::min (readySliceMs, milliseconds - waited)) != 0)
            return;
}

// A dotted decimal address as the settings page takes it, but without leading zeros, so
// that the text means the same address to every parser (a leading zero reads as octal to
// some).
std::optional<Ipv4Bytes> parseDottedIPv4 (const juce::String& text)
{
    const std::string_view view (text.toRawUTF8());
    const auto octets = parseIPv4Address (view);
    if (! octets)
        return std::nullopt;

    // Only digits and dots are left: a part that starts with 0 must end there.
    for (std::size_t i = 0; i + 1 < view.size(); ++i)
        if (view[i] == '0' && (i == 0 || view[i - 1] == '.') && view[i + 1] != '.')
            return std::nullopt;

    return octets;
}
} // namespace

UdpLink::UdpLink (int unitPort)
    : socket (std::make_unique<juce::DatagramSocket> (true)), port (unitPort)
{
}

UdpLink::~UdpLink()
{
    disconnect();
}

bool UdpLink::isDottedIPv4 (const juce::String& text)
{
    return parseDottedIPv4 (text).has_value();
}

bool UdpLink::connect (const juce::String& address, std::vector<std::uint8_t>& state, bool* stateReceived)
{
    if (stateReceived != nullptr)
        *stateReceived = false;

    linkState.store (linkConnecting);
    socket = std::make_unique<juce::DatagramSocket> (true);

    // Anything but a literal address would be looked up in DNS on the worker, and the
    // unit's datagrams could not be told from anyone else's.
    if (! isDottedIPv4 (address))
    {
        host.clear();
        failConnect();
        return false;
    }

    host.set (address);

    if (! socket->bindToPort (0) || send (linkMessage, connectRequest) <= 0)
    {
        failConnect();
        return false;
    }

    // One byte longer than a full reply, so that a longer datagram is not taken for one.
    const auto fullReplySize = state.size() + 1;
    std::vector<std::uint8_t> reply (std::max<size_t> (fullReplySize, 2) + 1, 0);

    if (socket->getRawSocketHandle() >= 0)
        waitUntilReadable (*socket, readyWaitMs);

    int received = 0;

    for (int i = 0; i < pollReads && received == 0; ++i)
    {
        if (! pause (pollIntervalMs))
            break;

        received = receive (reply.data(), static_cast<int> (reply.size()));
    }

    if (received >= 2 && reply[0] == linkMessage && reply[1] == connectRequest)
    {
        linkState.store (linkConnected);

        if (static_cast<size_t> (received) == fullReplySize)
        {
            std::copy (reply.begin() + 2, reply.begin() + received, state.begin());

            if (stateReceived != nullptr)
                *stateReceived = true;
        }

        return true;
    }

    failConnect();
    return false;
}

void UdpLink::failConnect()
{
    // No bound socket stays behind, so nothing the unit sends is read while the link is
    // down; the fresh unbound one still sends (the worker's version request).
    socket = std::make_unique<juce::DatagramSocket> (true);
    linkState.store (linkDisconnected);
}

int UdpLink::send (std::uint8_t first, std::uint8_t second)
{
    const std::uint8_t bytes[] { first, second };
    return sendBytes (bytes, 2);
}

int UdpLink::sendBytes (const std::uint8_t* data, int size)
{
    if (socket == nullptr || data == nullptr || size <= 0)
        return -1;

    const auto target = host.get();

    if (! isDottedIPv4 (target))
        return -1;

    return socket->write (target, port, data, size);
}

void UdpLink::disconnect()
{
    if (socket != nullptr)
        socket->shutdown();

    host.clear();
    linkState.store (linkDisconnected);
}

bool UdpLink::isOpen() const
{
    return socket != nullptr && socket->getBoundPort() != -1;
}

bool UdpLink::isFromUnit (const juce::String& senderAddress) const
{
    // The unit listens on its port but may answer from any: only its address counts.
    const auto sender = parseDottedIPv4 (senderAddress);
    return sender.has_value() && sender == parseDottedIPv4 (host.get());
}

int UdpLink::receive (std::uint8_t* buffer, int maxBytes)
{
    if (buffer == nullptr || maxBytes <= 0 || ! isOpen())
        return 0;

    for (int i = 0; i < maxDatagramsPerRead; ++i)
    {
        // Only read what is there: the sender of an empty read is undefined.
        if (socket->waitUntilReady (true, 0) != 1)
            return 0;

        juce::String senderAddress;
        int senderPort = -1;
        const auto count = socket->read (buffer, maxBytes, false, senderAddress, senderPort);

        if (count <= 0)
            return 0;

        if (isFromUnit (senderAddress))
            return count;
    }

    return 0;
}

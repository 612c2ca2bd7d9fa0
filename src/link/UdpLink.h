#pragma once

#include "link/LockedString.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

enum LinkState : std::int32_t
{
    linkDisconnected = 0,
    linkConnecting = 1, // a connect attempt is running
    linkConnected = 2   // the unit answered the connect request
};

// The UDP link to one unit on its port 5000. Everything but the state, host and port
// getters runs on the link's worker thread only, which is why the socket needs no lock.
class UdpLink
{
public:
    static constexpr int defaultUnitPort = 5000;

    // The unit's port is always 5000; only the round-trip benchmark picks another, so
    // that it runs on a machine where something else holds port 5000.
    explicit UdpLink (int unitPort = defaultUnitPort);
    ~UdpLink();

    // Sends the connect request and waits up to about 10 s for the unit's reply. On a
    // reply of state.size() + 1 bytes, its bytes from the third on go to the start of
    // state and *stateReceived (when given) becomes true; otherwise it becomes false, so
    // the caller can tell a zeroed buffer from the unit's state. Gives up early when the
    // calling thread is asked to exit.
    bool connect (const juce::String& address, std::vector<std::uint8_t>& state, bool* stateReceived = nullptr);

    // The datagram {first, second} to host:port; bytes written or -1.
    int send (std::uint8_t first, std::uint8_t second);
    // Any datagram (the full state) to host:port; bytes written or -1.
    int sendBytes (const std::uint8_t* data, int size);

    // Drops the link locally; nothing is sent to the unit.
    void disconnect();

    // One waiting datagram from the connected unit, without blocking: its byte count
    // (at most maxBytes), or 0 when none waits. Datagrams from any other address are
    // dropped; the unit's source port is not checked.
    int receive (std::uint8_t* buffer, int maxBytes);

    // The socket is bound, so the unit's datagrams can be read.
    bool isOpen() const;

    // Any thread.
    juce::String getHost() const { return host.get(); }
    int getPort() const noexcept { return port; }
    LinkState getLinkState() const noexcept { return static_cast<LinkState> (linkState.load()); }
    bool isConnected() const noexcept { return linkState.load() == linkConnected; }

    // Whether text is a dotted IPv4 address (four decimal parts of 0 to 255).
    static bool isDottedIPv4 (const juce::String& text);

private:
    void failConnect();
    bool isFromUnit (const juce::String& senderAddress) const;

    std::unique_ptr<juce::DatagramSocket> socket;
    LockedString host;
    const int port;
    std::atomic<std::int32_t> linkState { linkDisconnected };

    JUCE_DECLARE_NON_COPYABLE (UdpLink)
};

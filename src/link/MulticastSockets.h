#pragma once

#include "link/MdnsPacket.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The multicast DNS sockets of one discovery thread, over POSIX: one socket per usable
// local address, each joined to the group of its family on that address's interface.
// Not thread-safe: one thread owns an instance.
class MulticastSockets
{
public:
    static constexpr std::size_t maxSockets = 32;

    struct LocalAddress
    {
        mdns::AddressFamily family = mdns::AddressFamily::ipv4;
        unsigned interfaceIndex = 0;
        std::string interfaceName;
        std::array<std::uint8_t, 16> address {}; // network order; IPv4 in the first 4 bytes
    };

    MulticastSockets() = default;
    ~MulticastSockets();
    MulticastSockets (const MulticastSockets&) = delete;
    MulticastSockets& operator= (const MulticastSockets&) = delete;

    // The addresses of interfaces that are up, in the order the system lists them,
    // without loopback and link-local addresses. Nothing when the list cannot be read.
    static std::optional<std::vector<LocalAddress>> listUsableAddresses();

    // Lists the addresses and opens a socket for each, at most maxSockets. Prints
    // "Failed to get network adapter addresses" when the list cannot be read.
    std::size_t open();
    std::size_t open (const std::vector<LocalAddress>& addresses);
    void close();

    std::size_t size() const noexcept { return sockets.size(); }
    const LocalAddress& addressOf (std::size_t index) const { return sockets[index].local; }

    // Sends the service question on every socket, built in `buffer`. Each socket's
    // query ID becomes 0 when its datagram went out, -1 otherwise.
    void sendServiceQuery (std::uint8_t* buffer, std::size_t capacity);
    int queryIdOf (std::size_t index) const { return sockets[index].queryId; }

    // Waits at most `timeout` for any socket to become readable and lists those that
    // are. False when none is (or the wait failed).
    bool waitReadable (std::chrono::microseconds timeout, std::vector<std::size_t>& readable);

    // Sleeps, without a time-out, until a socket or wakeFd (when not -1) is readable.
    void waitForTraffic (int wakeFd);

    // One datagram from that socket into `buffer`; its size, or -1 when none was read.
    long receive (std::size_t index, std::uint8_t* buffer, std::size_t capacity, mdns::Sender& from);

private:
    struct Socket
    {
        int fd = -1;
        LocalAddress local;
        int queryId = 0;
    };

    static int openSocket (const LocalAddress& local);

    std::vector<Socket> sockets;
};

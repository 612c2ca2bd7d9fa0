/*
 * Opens, polls and reads the multicast DNS sockets of discovery on POSIX systems.
 * listUsableAddresses picks the IPv4 and IPv6 addresses of interfaces that are up and running.
 * open turns each address into a socket through openSocket, which joins the family's group on that
 * interface and binds the wildcard on the multicast DNS port. A discovery thread then calls
 * sendServiceQuery, waits with waitReadable or waitForTraffic and drains datagrams with receive,
 * naming sockets by their index in the list open built. close runs at the start of each open and
 * in the destructor, and releases every descriptor.
 */
#include "link/MulticastSockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#ifndef IP_MULTICAST_ALL
 // Supplies the option number where the system headers do not define it, so the setsockopt calls
 // below still compile.
 #define IP_MULTICAST_ALL 49
#endif
#ifndef IPV6_MULTICAST_ALL
 #define IPV6_MULTICAST_ALL 29
#endif

namespace
{
constexpr std::uint8_t ipv4Group[4] = { 224, 0, 0, 251 };
constexpr std::uint8_t ipv6Group[16] = { 0xff, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xfb };

bool isIpv4Loopback (const std::uint8_t* a) { return a[0] == 127 && a[1] == 0 && a[2] == 0 && a[3] == 1; }

bool isIpv6Skipped (const sockaddr_in6& sa)
{
    static const std::uint8_t mappedLoopback[16] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 127, 0, 0, 1 };
    // Skipped: any address with a scope ID, link-local and loopback addresses, and the IPv4-mapped
    // form of 127.0.0.1.
    return sa.sin6_scope_id != 0 || IN6_IS_ADDR_LINKLOCAL (&sa.sin6_addr) || IN6_IS_ADDR_LOOPBACK (&sa.sin6_addr)
        || std::memcmp (&sa.sin6_addr, mappedLoopback, 16) == 0;
}

bool setInt (int fd, int level, int option, int value)
{
    // setsockopt with an int value; true on success.
    return ::setsockopt (fd, level, option, &value, sizeof (value)) == 0;
}
} // namespace

MulticastSockets::~MulticastSockets()
{
    close();
}

// IPv6 addresses are not filtered by their duplicate-address-detection state: the
// sockets bind to the wildcard and join by interface index, so a tentative or deprecated
// address neither fails nor changes anything; it only names the interface.
std::optional<std::vector<MulticastSockets::LocalAddress>> MulticastSockets::listUsableAddresses()
{
    ifaddrs* list = nullptr;
    // On failure nothing was allocated, so there is nothing to free.
    if (::getifaddrs (&list) != 0)
        return std::nullopt;

    std::vector<LocalAddress> result;
    for (auto* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_name == nullptr)
            continue;
        // An interface must be both up and running; one that is up but has no link is left out.
        if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_RUNNING) == 0)
            continue;

        LocalAddress local;
        local.interfaceName = entry->ifa_name;
        local.interfaceIndex = ::if_nametoindex (entry->ifa_name);
        // Index 0 means the name no longer resolves, and it could not select an interface for the
        // group join, so the entry is skipped.
        if (local.interfaceIndex == 0)
            continue;

        if (entry->ifa_addr->sa_family == AF_INET)
        {
            sockaddr_in sa {};
            // ifa_addr points at a sockaddr of the family just checked, so copying that family's
            // size reads one whole structure.
            std::memcpy (&sa, entry->ifa_addr, sizeof (sa));
            std::memcpy (local.address.data(), &sa.sin_addr, 4);
            if (isIpv4Loopback (local.address.data()))
                continue;
            local.family = mdns::AddressFamily::ipv4;
        }
        else if (entry->ifa_addr->sa_family == AF_INET6)
        {
            sockaddr_in6 sa {};
            std::memcpy (&sa, entry->ifa_addr, sizeof (sa));
            if (isIpv6Skipped (sa))
                continue;
            std::memcpy (local.address.data(), &sa.sin6_addr, 16);
            local.family = mdns::AddressFamily::ipv6;
        }
        else
        {
            continue;
        }
        // An interface with several addresses yields one entry per address, and each later gets
        // its own socket.
        result.push_back (std::move (local));
    }

    ::freeifaddrs (list);
    return result;
}

std::size_t MulticastSockets::open()
{
    const auto addresses = listUsableAddresses();
    if (! addresses)
    {
        std::fputs ("Failed to get network adapter addresses\n", stdout);
        std::fflush (stdout);
        return 0;
    }
    return open (*addresses);
}

std::size_t MulticastSockets::open (const std::vector<LocalAddress>& addresses)
{
    // Sockets from an earlier open are closed first, so indices always refer to the latest list.
    close();
    for (const auto& local : addresses)
    {
        // The cap matches the fixed poll arrays of waitReadable and waitForTraffic.
        if (sockets.size() >= maxSockets)
            break;

        const int fd = openSocket (local);
        // An address whose socket cannot be set up is skipped silently; the return value tells how
        // many opened.
        if (fd < 0)
            continue;
        sockets.push_back ({ fd, local, 0 });

        if (local.family == mdns::AddressFamily::ipv6)
        {
            char text[INET6_ADDRSTRLEN] = {};
            ::inet_ntop (AF_INET6, local.address.data(), text, sizeof (text));
            std::printf ("Local IPv6 address: [%s]:%u\n", text, static_cast<unsigned> (mdns::port));
            std::fflush (stdout);
        }
    }
    return sockets.size();
}

// Bound to the wildcard address: on Linux a socket bound to a unicast address never
// sees multicast. Group membership and the outgoing interface go by interface index,
// and IP_MULTICAST_ALL off keeps each socket to the memberships it made itself.
int MulticastSockets::openSocket (const LocalAddress& local)
{
    const bool v6 = local.family == mdns::AddressFamily::ipv6;
    // Non-blocking, so receive returns -1 at once when nothing is queued instead of stalling the
    // thread; close-on-exec keeps the descriptor out of child processes.
    const int fd = ::socket (v6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;

    // Every socket binds the same wildcard port 5353, so address reuse lets the second and later
    // ones bind. Each later step runs only while ok holds, so the first failure skips the rest.
    bool ok = setInt (fd, SOL_SOCKET, SO_REUSEADDR, 1);

    if (! v6)
    {
        ok = ok && setInt (fd, IPPROTO_IP, IP_MULTICAST_ALL, 0);
        // TTL 1 keeps queries on the local link; loop on delivers copies of what this socket sends
        // to group members on this host.
        const unsigned char ttl = 1, loop = 1;
        ok = ok && ::setsockopt (fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof (ttl)) == 0;
        ok = ok && ::setsockopt (fd, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof (loop)) == 0;

        // ip_mreqn names the interface by index as well as by address, and the same structure then
        // sets the outgoing interface for IP_MULTICAST_IF.
        ip_mreqn request {};
        std::memcpy (&request.imr_multiaddr, ipv4Group, 4);
        std::memcpy (&request.imr_address, local.address.data(), 4);
        request.imr_ifindex = static_cast<int> (local.interfaceIndex);
        ok = ok && ::setsockopt (fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof (request)) == 0;
        ok = ok && ::setsockopt (fd, IPPROTO_IP, IP_MULTICAST_IF, &request, sizeof (request)) == 0;

        sockaddr_in bindAddress {};
        bindAddress.sin_family = AF_INET;
        bindAddress.sin_port = htons (mdns::port);
        bindAddress.sin_addr.s_addr = htonl (INADDR_ANY);
        ok = ok && ::bind (fd, reinterpret_cast<const sockaddr*> (&bindAddress), sizeof (bindAddress)) == 0;
    }
    else
    {
        // IPv6 only, so that IPv4 traffic never arrives here as mapped addresses.
        ok = ok && setInt (fd, IPPROTO_IPV6, IPV6_V6ONLY, 1);
        ok = ok && setInt (fd, IPPROTO_IPV6, IPV6_MULTICAST_ALL, 0);
        ok = ok && setInt (fd, IPPROTO_IPV6, IPV6_MULTICAST_HOPS, 1);
        ok = ok && setInt (fd, IPPROTO_IPV6, IPV6_MULTICAST_LOOP, 1);

        ipv6_mreq request {};
        std::memcpy (&request.ipv6mr_multiaddr, ipv6Group, 16);
        request.ipv6mr_interface = local.interfaceIndex;
        ok = ok && ::setsockopt (fd, IPPROTO_IPV6, IPV6_JOIN_GROUP, &request, sizeof (request)) == 0;
        // The outgoing interface goes by index, because IPv6 group traffic on ff02::fb is scoped
        // to one link.
        ok = ok && setInt (fd, IPPROTO_IPV6, IPV6_MULTICAST_IF, static_cast<int> (local.interfaceIndex));

        sockaddr_in6 bindAddress {};
        bindAddress.sin6_family = AF_INET6;
        bindAddress.sin6_port = htons (mdns::port);
        bindAddress.sin6_addr = in6addr_any;
        ok = ok && ::bind (fd, reinterpret_cast<const sockaddr*> (&bindAddress), sizeof (bindAddress)) == 0;
    }

    // A half-configured socket is closed and -1 returned, so open skips it.
    if (! ok)
    {
        ::close (fd);
        return -1;
    }
    return fd;
}

void MulticastSockets::close()
{
    for (auto& s : sockets)
        if (s.fd >= 0)
            ::close (s.fd);
    sockets.clear();
}

void MulticastSockets::sendServiceQuery (std::uint8_t* buffer, std::size_t capacity)
{
    for (auto& s : sockets)
    {
        // Marked failed until the whole datagram has gone out, so a socket whose address lookup or
        // message build fails keeps -1.
        s.queryId = -1;

        sockaddr_storage own {};
        socklen_t ownLength = sizeof (own);
        if (::getsockname (s.fd, reinterpret_cast<sockaddr*> (&own), &ownLength) != 0)
            continue;

        const bool v6 = own.ss_family == AF_INET6;
        // The port is read back from the socket; at 5353 the question is plain IN and its answers
        // come by multicast.
        const auto localPort = ntohs (v6 ? reinterpret_cast<const sockaddr_in6&> (own).sin6_port
                                         : reinterpret_cast<const sockaddr_in&> (own).sin_port);

        // The buffer is rebuilt for each socket and must hold the question, 39 bytes for the
        // default name.
        const auto length = mdns::buildServiceQuery (buffer, capacity, localPort);
        if (length == 0)
            continue;

        ssize_t sent = -1;
        if (v6)
        {
            sockaddr_in6 to {};
            to.sin6_family = AF_INET6;
            to.sin6_port = htons (mdns::port);
            std::memcpy (&to.sin6_addr, ipv6Group, 16);
            // The group is link-scoped, so the scope ID names the interface the datagram leaves
            // on.
            to.sin6_scope_id = s.local.interfaceIndex;
            // MSG_NOSIGNAL turns a would-be SIGPIPE into an error return.
            sent = ::sendto (s.fd, buffer, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*> (&to), sizeof (to));
        }
        else
        {
            sockaddr_in to {};
            to.sin_family = AF_INET;
            to.sin_port = htons (mdns::port);
            std::memcpy (&to.sin_addr, ipv4Group, 4);
            sent = ::sendto (s.fd, buffer, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*> (&to), sizeof (to));
        }

        if (sent == static_cast<ssize_t> (length))
            s.queryId = 0;
    }
}

bool MulticastSockets::waitReadable (std::chrono::microseconds timeout, std::vector<std::size_t>& readable)
{
    readable.clear();
    if (sockets.empty())
        return false;

    // poll, not select: a host process may hold descriptors beyond FD_SETSIZE.
    std::array<pollfd, maxSockets> fds {};
    for (std::size_t i = 0; i < sockets.size(); ++i)
        fds[i] = { sockets[i].fd, POLLIN, 0 };

    // A negative timeout becomes 0, which checks without waiting. For example, 1,500,000 µs gives
    // 1 s and 500,000,000 ns.
    const auto micros = timeout.count() < 0 ? 0 : timeout.count();
    const timespec limit { static_cast<time_t> (micros / 1000000), static_cast<long> ((micros % 1000000) * 1000) };
    // A time-out (0) and an error or interruption (-1) both give false with readable empty.
    if (::ppoll (fds.data(), static_cast<nfds_t> (sockets.size()), &limit, nullptr) <= 0)
        return false;

    for (std::size_t i = 0; i < sockets.size(); ++i)
        if ((fds[i].revents & (POLLIN | POLLERR)) != 0)
            readable.push_back (i);
    return ! readable.empty();
}

void MulticastSockets::waitForTraffic (int wakeFd)
{
    std::array<pollfd, maxSockets + 1> fds {};
    nfds_t count = 0;
    for (const auto& socket : sockets)
        fds[count++] = { socket.fd, POLLIN, 0 };
    if (wakeFd >= 0)
        fds[count++] = { wakeFd, POLLIN, 0 };
    if (count > 0)
        ::poll (fds.data(), count, -1);
}

long MulticastSockets::receive (std::size_t index, std::uint8_t* buffer, std::size_t capacity, mdns::Sender& from)
{
    if (index >= sockets.size())
        return -1;

    sockaddr_storage source {};
    socklen_t sourceLength = sizeof (source);
    // Without MSG_TRUNC, a datagram larger than capacity is cut to capacity and the rest is
    // discarded, so the result never exceeds capacity.
    const auto received = ::recvfrom (sockets[index].fd, buffer, capacity, 0,
                                      reinterpret_cast<sockaddr*> (&source), &sourceLength);
    if (received < 0)
        return -1;

    // from is reset first so its unused bytes are zero, since an IPv4 sender fills only the first
    // 4 address bytes.
    from = {};
    if (source.ss_family == AF_INET6)
    {
        const auto& sa = reinterpret_cast<const sockaddr_in6&> (source);
        from.family = mdns::AddressFamily::ipv6;
        std::memcpy (from.address.data(), &sa.sin6_addr, 16);
        from.port = ntohs (sa.sin6_port);
    }
    else if (source.ss_family == AF_INET)
    {
        const auto& sa = reinterpret_cast<const sockaddr_in&> (source);
        from.family = mdns::AddressFamily::ipv4;
        std::memcpy (from.address.data(), &sa.sin_addr, 4);
        from.port = ntohs (sa.sin_port);
    }
    else
    {
        // A datagram from another family is consumed but reported as -1.
        return -1;
    }
    return static_cast<long> (received);
}

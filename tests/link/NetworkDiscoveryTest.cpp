// The discovery thread's cycle, first with no network at all (loopback only, so no
// socket opens), then against a second host on a veth link that sends crafted
// messages. Runs in a network namespace of its own.
#include "link/MdnsPacket.h"
#include "link/MulticastSockets.h"
#include "link/NetworkDiscovery.h"
#include "support/DiscoveryPrinters.h"
#include "support/MdnsMessageBuilder.h"
#include "support/PeerNamespace.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <thread>
#include <vector>

using testing_support::MdnsMessageBuilder;
using testing_support::PeerNamespace;
using testing_support::waitUntil;

namespace
{
using Clock = std::chrono::steady_clock;


std::int32_t stateOf (const std::string& id)
{
    const auto table = NetworkDiscovery::discoveredDevices().copy();
    const auto it = table.find (id);
    return it == table.end() ? -1 : it->second.state;
}

void seed (const std::string& id, const std::string& address, std::int32_t state)
{
    NetworkDiscovery::discoveredDevices().set (id, { address, id, state });
}

class NetworkDiscoveryTest : public ::testing::Test
{
protected:
    void SetUp() override { NetworkDiscovery::discoveredDevices().clear(); }
    void TearDown() override { NetworkDiscovery::discoveredDevices().clear(); }
};
} // namespace

TEST_F (NetworkDiscoveryTest, StartResetsTheCycleAndStopEmptiesTheTable)
{
    NetworkDiscovery discovery;
    EXPECT_EQ (discovery.getThreadName(), "Halvorine Network Discovery Thread");
    EXPECT_FALSE (discovery.isDiscovering());
    EXPECT_DOUBLE_EQ (discovery.getProgress(), 0.0);

    seed ("S1", "192.0.2.10", seenDevice);
    seed ("S2", "192.0.2.11", missingDevice);

    discovery.startDiscovery();
    EXPECT_TRUE (discovery.isDiscovering());
    EXPECT_TRUE (discovery.isThreadRunning());
    // The new thread's first pass runs at once and may already have counted itself.
    EXPECT_LE (discovery.getProgress(), 1.0 / 15.0);
    EXPECT_EQ (stateOf ("S1"), unconfirmedDevice);
    EXPECT_EQ (stateOf ("S2"), unconfirmedDevice);

    // Readers get copies; the address stays whatever the state.
    std::map<std::string, DiscoveredDevice> copy { { "stale", {} } };
    EXPECT_EQ (discovery.getDiscoveredDevices (copy), 2u);
    EXPECT_EQ (copy.count ("stale"), 0u);
    EXPECT_EQ (discovery.getIpAddressForDevice ("S2"), "192.0.2.11");
    EXPECT_EQ (discovery.getIpAddressForDevice ("S9"), "");

    // The first pass runs at once: 1/15.
    ASSERT_TRUE (waitUntil ([&] { return discovery.getProgress() > 0.0; }, 5000));
    EXPECT_DOUBLE_EQ (discovery.getProgress() * 15.0, std::round (discovery.getProgress() * 15.0));

    // A second start during the cycle changes nothing.
    seed ("S3", "192.0.2.12", seenDevice);
    const auto progress = discovery.getProgress();
    discovery.startDiscovery();
    EXPECT_EQ (stateOf ("S3"), seenDevice);
    EXPECT_GE (discovery.getProgress(), progress);
    EXPECT_TRUE (discovery.isDiscovering());

    // The enabled flag is only carried, never acted on by the thread.
    discovery.setEnabled (true);
    EXPECT_TRUE (discovery.isEnabled());

    // The stop interrupts the thread's one-second wait and empties the table.
    discovery.stopDiscovery();
    EXPECT_FALSE (discovery.isThreadRunning());
    EXPECT_FALSE (discovery.isDiscovering());
    EXPECT_EQ (NetworkDiscovery::discoveredDevices().size(), 0u);
}

TEST_F (NetworkDiscoveryTest, OnlyTheLastInstanceUsingTheTableEmptiesIt)
{
    NetworkDiscovery first, second, neverStarted;
    first.startDiscovery();
    second.startDiscovery();
    seed ("S1", "192.0.2.10", seenDevice);

    std::map<std::string, DiscoveredDevice> seen;
    first.stopDiscovery();
    EXPECT_EQ (second.getDiscoveredDevices (seen), 1u);
    EXPECT_TRUE (second.isDiscovering());

    neverStarted.stopDiscovery();
    first.stopDiscovery(); // a second stop counts once
    EXPECT_EQ (second.getDiscoveredDevices (seen), 1u);

    second.stopDiscovery();
    EXPECT_EQ (second.getDiscoveredDevices (seen), 0u);
}

TEST_F (NetworkDiscoveryTest, LoopbackIsNoAdapterAndSocketsStopAt32)
{
    // This namespace has only loopback: 127.0.0.1 and ::1 are left out.
    const auto addresses = MulticastSockets::listUsableAddresses();
    ASSERT_TRUE (addresses.has_value());
    EXPECT_TRUE (addresses->empty());

    // Forty addresses on one multicast-capable interface: the first 32 get a socket.
    MulticastSockets::LocalAddress local;
    local.interfaceIndex = if_nametoindex ("lo");
    local.address = { 127, 0, 0, 2 };
    MulticastSockets sockets;
    EXPECT_EQ (sockets.open (std::vector<MulticastSockets::LocalAddress> (40, local)), 32u);
}

// Slow: one whole cycle, about 16 s.
TEST_F (NetworkDiscoveryTest, CycleWithoutAnswersMarksUnitsMissingAndCanRestart)
{
    NetworkDiscovery discovery;
    seed ("S1", "192.0.2.10", seenDevice);
    seed ("S2", "192.0.2.11", missingDevice);
    discovery.startDiscovery();

    double highest = 0.0;
    const bool ended = waitUntil ([&] {
        highest = std::max (highest, discovery.getProgress());
        return ! discovery.isDiscovering();
    }, 40000);
    ASSERT_TRUE (ended);
    EXPECT_DOUBLE_EQ (highest, 1.0);
    EXPECT_DOUBLE_EQ (discovery.getProgress(), 0.0);
    EXPECT_EQ (stateOf ("S1"), missingDevice);
    EXPECT_EQ (stateOf ("S2"), missingDevice);
    EXPECT_TRUE (discovery.isThreadRunning()); // it keeps listening

    // After the end a start restarts: everything unconfirmed, progress from 0.
    discovery.startDiscovery();
    EXPECT_TRUE (discovery.isDiscovering());
    EXPECT_EQ (stateOf ("S1"), unconfirmedDevice);
    EXPECT_LE (discovery.getProgress(), 1.0 / 15.0);
    discovery.stopDiscovery();
}

namespace
{
// The second host's multicast DNS sockets, joined on its veth end.
struct PeerSockets
{
    explicit PeerSockets (const PeerNamespace& lan)
    {
        const auto index = lan.peerInterfaceIndex();
        v4 = lan.socketInside (AF_INET, SOCK_DGRAM | SOCK_NONBLOCK);
        v6 = lan.socketInside (AF_INET6, SOCK_DGRAM | SOCK_NONBLOCK);
        const int on = 1, off = 0; // the host does not hear itself

        ip_mreqn group4 {};
        inet_pton (AF_INET, "224.0.0.251", &group4.imr_multiaddr);
        group4.imr_ifindex = static_cast<int> (index);
        sockaddr_in bind4 {};
        bind4.sin_family = AF_INET;
        bind4.sin_port = htons (5353);
        ok = v4 >= 0 && setsockopt (v4, SOL_SOCKET, SO_REUSEADDR, &on, sizeof (on)) == 0
          && bind (v4, reinterpret_cast<sockaddr*> (&bind4), sizeof (bind4)) == 0
          && setsockopt (v4, IPPROTO_IP, IP_ADD_MEMBERSHIP, &group4, sizeof (group4)) == 0
          && setsockopt (v4, IPPROTO_IP, IP_MULTICAST_IF, &group4, sizeof (group4)) == 0
          && setsockopt (v4, IPPROTO_IP, IP_MULTICAST_LOOP, &off, sizeof (off)) == 0;

        ipv6_mreq group6 {};
        inet_pton (AF_INET6, "ff02::fb", &group6.ipv6mr_multiaddr);
        group6.ipv6mr_interface = index;
        sockaddr_in6 bind6 {};
        bind6.sin6_family = AF_INET6;
        bind6.sin6_port = htons (5353);
        const int ifindex = static_cast<int> (index);
        ok = ok && v6 >= 0 && setsockopt (v6, SOL_SOCKET, SO_REUSEADDR, &on, sizeof (on)) == 0
          && setsockopt (v6, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof (on)) == 0
          && bind (v6, reinterpret_cast<sockaddr*> (&bind6), sizeof (bind6)) == 0
          && setsockopt (v6, IPPROTO_IPV6, IPV6_JOIN_GROUP, &group6, sizeof (group6)) == 0
          && setsockopt (v6, IPPROTO_IPV6, IPV6_MULTICAST_IF, &ifindex, sizeof (ifindex)) == 0
          && setsockopt (v6, IPPROTO_IPV6, IPV6_MULTICAST_LOOP, &off, sizeof (off)) == 0;
        interfaceIndex = index;
    }

    ~PeerSockets()
    {
        if (v4 >= 0) close (v4);
        if (v6 >= 0) close (v6);
    }

    // Collects what arrived so far.
    void drain()
    {
        std::uint8_t buffer[2048];
        for (const int fd : { v4, v6 })
            for (ssize_t n; (n = recv (fd, buffer, sizeof (buffer), 0)) >= 0;)
                (fd == v4 ? received4 : received6).emplace_back (buffer, buffer + n);
    }

    void send4 (const std::vector<std::uint8_t>& message)
    {
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_port = htons (5353);
        inet_pton (AF_INET, "224.0.0.251", &to.sin_addr);
        sendto (v4, message.data(), message.size(), 0, reinterpret_cast<sockaddr*> (&to), sizeof (to));
    }

    void send6 (const std::vector<std::uint8_t>& message)
    {
        sockaddr_in6 to {};
        to.sin6_family = AF_INET6;
        to.sin6_port = htons (5353);
        to.sin6_scope_id = interfaceIndex;
        inet_pton (AF_INET6, "ff02::fb", &to.sin6_addr);
        sendto (v6, message.data(), message.size(), 0, reinterpret_cast<sockaddr*> (&to), sizeof (to));
    }

    int v4 = -1, v6 = -1;
    unsigned interfaceIndex = 0;
    bool ok = false;
    std::vector<std::vector<std::uint8_t>> received4, received6;
};

std::vector<std::uint8_t> answer (const std::string& instance, std::uint32_t ttl = 120,
                                  std::uint16_t flags = MdnsMessageBuilder::response)
{
    return MdnsMessageBuilder (flags, 0, 1).ptr (mdns::serviceType, instance + "._halvorine._udp.local.", ttl).build();
}
} // namespace

// Slow: one whole cycle, about 16 s, against a second host on a veth link.
TEST_F (NetworkDiscoveryTest, CycleOnTheLanAsksThreeTimesAndRecordsOnlyLiveIpv4Responses)
{
    PeerNamespace lan (true);
    ASSERT_TRUE (lan.isReady()) << lan.error();
    PeerSockets peer (lan);
    ASSERT_TRUE (peer.ok);

    seed ("OLD", "192.0.2.77", seenDevice);
    NetworkDiscovery discovery;
    discovery.startDiscovery();

    // The first question (pass 2) shows the sockets are open; then the host answers.
    ASSERT_TRUE (waitUntil ([&] { peer.drain(); return ! peer.received4.empty(); }, 10000));
    peer.send4 (answer ("tk4-unit-S17"));
    peer.send4 (answer ("tk4-unit-Q99", 120, MdnsMessageBuilder::query)); // a known answer
    peer.send4 (answer ("tk4-unit-G55", 0));                               // a goodbye
    peer.send4 (answer ("tk4-unit-"));                                     // no ID
    peer.send6 (answer ("tk4-unit-V66"));                                  // from IPv6
    ASSERT_TRUE (waitUntil ([] { return stateOf ("S17") == seenDevice; }, 5000));

    // A flood of invented units fills the table to 256 and no further.
    for (int packet = 0; packet < 12; ++packet)
    {
        MdnsMessageBuilder flood (MdnsMessageBuilder::response, 0, 25);
        for (int i = 0; i < 25; ++i)
            flood.ptr (mdns::serviceType, "x-y-F" + std::to_string (packet * 25 + i) + "._halvorine._udp.local.");
        peer.send4 (flood.build());
    }
    ASSERT_TRUE (waitUntil ([] { return NetworkDiscovery::discoveredDevices().size() >= 256; }, 5000));

    ASSERT_TRUE (waitUntil ([&] { return ! discovery.isDiscovering(); }, 40000));
    peer.drain();

    const auto table = NetworkDiscovery::discoveredDevices().copy();
    EXPECT_EQ (table.size(), 256u);
    ASSERT_EQ (table.count ("S17"), 1u);
    EXPECT_EQ (table.at ("S17"), (DiscoveredDevice { PeerNamespace::peerAddress, "S17", seenDevice }));
    EXPECT_EQ (table.at ("OLD").state, missingDevice);
    for (const auto* ignored : { "Q99", "G55", "", "V66" })
        EXPECT_EQ (table.count (ignored), 0u) << ignored;

    // Passes 2, 4 and 8 asked, once per socket: one for IPv4 and one for the IPv6
    // address, each the 39-byte question with the unicast-response bit cleared.
    const auto question = mdns::buildServiceQuery (5353);
    EXPECT_EQ (peer.received4, std::vector<std::vector<std::uint8_t>> (3, question));
    EXPECT_EQ (peer.received6, std::vector<std::vector<std::uint8_t>> (3, question));

    // After the cycle the thread keeps listening, and a known unit still updates.
    NetworkDiscovery::discoveredDevices().set ("S17", { "192.0.2.200", "S17", missingDevice });
    peer.send4 (answer ("tk4-unit-S17"));
    EXPECT_TRUE (waitUntil ([] { return stateOf ("S17") == seenDevice; }, 5000));
    EXPECT_EQ (discovery.getIpAddressForDevice ("S17"), PeerNamespace::peerAddress);

    discovery.stopDiscovery();
}

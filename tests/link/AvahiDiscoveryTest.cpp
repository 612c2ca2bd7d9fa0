// Discovery against a real multicast DNS responder: avahi-daemon on a second host (a
// namespace joined by a veth link) publishes a unit; avahi-browse on our side, through
// a second avahi-daemon, shows what a standard browser sees. Slow: two whole cycles.
#include "link/NetworkDiscovery.h"
#include "support/DiscoveryPrinters.h"
#include "support/AvahiResponder.h"
#include "support/PeerNamespace.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace testing_support;

namespace
{
DiscoveredDevice entryOf (const std::string& id)
{
    const auto table = NetworkDiscovery::discoveredDevices().copy();
    const auto it = table.find (id);
    return it == table.end() ? DiscoveredDevice {} : it->second;
}

bool listsUnit (const std::vector<std::string>& resolved, const std::string& instance, const std::string& address)
{
    for (const auto& line : resolved)
        if (line.find (";IPv4;" + instance + ";_halvorine._udp;local;") != std::string::npos
            && line.find (";" + address + ";5000;") != std::string::npos)
            return true;
    return false;
}

struct TableCleaner
{
    TableCleaner() { NetworkDiscovery::discoveredDevices().clear(); }
    ~TableCleaner() { NetworkDiscovery::discoveredDevices().clear(); }
};
} // namespace

TEST (AvahiDiscovery, FindsThePublishedUnitAndMarksItMissingOnceWithdrawn)
{
    const std::string instance = "Tolvane-TK4-S17";
    TableCleaner cleaner;

    PeerNamespace lan;
    ASSERT_TRUE (lan.isReady()) << lan.error();
    AvahiResponder responder (lan, instance);
    ASSERT_TRUE (responder.isReady()) << responder.error();
    ASSERT_TRUE (responder.waitUntilPublished (30000)) << responder.log();
    AvahiBrowser browser (lan.localInterface());
    ASSERT_TRUE (browser.isReady()) << browser.error();

    NetworkDiscovery discovery;
    discovery.startDiscovery();

    // Our question on pass 2 is answered by the responder, from its veth address.
    ASSERT_TRUE (waitUntil ([] { return entryOf ("S17").state == seenDevice; }, 30000)) << responder.log();
    EXPECT_EQ (entryOf ("S17"), (DiscoveredDevice { PeerNamespace::peerAddress, "S17", seenDevice }));
    EXPECT_EQ (discovery.getIpAddressForDevice ("S17"), PeerNamespace::peerAddress);

    // A standard browser sees the same unit at the same address.
    std::vector<std::string> resolved;
    EXPECT_TRUE (waitUntil ([&] { resolved = browser.browseResolved(); return listsUnit (resolved, instance, PeerNamespace::peerAddress); }, 30000))
        << browser.log();

    // Browsing made our neighbour ask with the unit as a known answer, from its own
    // address; that must not move the unit there.
    std::this_thread::sleep_for (std::chrono::milliseconds (2500));
    EXPECT_EQ (discovery.getIpAddressForDevice ("S17"), PeerNamespace::peerAddress);

    // Withdrawn: avahi says goodbye, which a standard browser honours at once...
    responder.withdrawService();
    EXPECT_TRUE (waitUntil ([&] { return ! listsUnit (browser.browseResolved(), instance, PeerNamespace::peerAddress); }, 30000))
        << responder.log();

    // ...and which does not count as seeing the unit. The next cycle ends with it
    // missing, its last address kept.
    ASSERT_TRUE (waitUntil ([&] { return ! discovery.isDiscovering(); }, 40000));
    discovery.startDiscovery();
    EXPECT_EQ (entryOf ("S17").state, unconfirmedDevice);
    ASSERT_TRUE (waitUntil ([&] { return ! discovery.isDiscovering(); }, 40000));
    EXPECT_EQ (entryOf ("S17"), (DiscoveredDevice { PeerNamespace::peerAddress, "S17", missingDevice }));

    discovery.stopDiscovery();
    EXPECT_EQ (NetworkDiscovery::discoveredDevices().size(), 0u);
}

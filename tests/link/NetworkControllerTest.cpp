/*
 * Tests NetworkController over a process-wide table of discovered units and a simulated unit on
 * the loopback address. Settings changes and disconnect only post commands to the controller's
 * queue, the connected state follows the unit's reply, and the discovery switch gates the table.
 * The fixture clears the shared table before and after each test.
 */
#include "link/NetworkController.h"
#include "support/SimulatedNetworkUnit.h"

#include <gtest/gtest.h>

#include <thread>

using testing_support::SimulatedNetworkUnit;

namespace
{
// Upper bound for waits on the simulated unit, set high enough for slow machines.
constexpr int generousMs = 5000;

// The discovered-unit table is process-wide: each test starts and ends with it empty.
struct NetworkControllerTest : ::testing::Test
{
    // The table outlives each test, so entries left by one test would leak into the next without
    // this clear.
    NetworkControllerTest() { table().clear(); }
    ~NetworkControllerTest() override { table().clear(); }

    static DiscoveredDeviceMap& table() { return NetworkDiscovery::discoveredDevices(); }

    CommandQueue queue;
    // Declared after queue, so the queue already exists when the controller is constructed with
    // it.
    NetworkController controller { queue };
};
} // namespace

TEST_F (NetworkControllerTest, NetworkSettingsArePostedInTheReportsOrder)
{
    controller.sendNetworkSettings ("10.0.0.5", "Automatic", "255.0.0.0", "10.0.0.1");

    ASSERT_EQ (queue.getDeque().size(), 1u);
    EXPECT_EQ (queue.getDeque().front().type, CommandType::SendNetworkSettings);
    // The arguments are given as IP, MAC, subnet, gateway, but the text holds them in report
    // order: IP, subnet, gateway, MAC.
    EXPECT_EQ (queue.getDeque().front().text, "10.0.0.5 255.0.0.0 10.0.0.1 Automatic");
}

TEST_F (NetworkControllerTest, DisconnectOnlyPostsForTheWorker)
{
    SimulatedNetworkUnit unit;
    ASSERT_TRUE (unit.isListening());
    // A 62-byte zeroed state buffer for connect to fill.
    std::vector<std::uint8_t> state (62, 0);
    ASSERT_TRUE (controller.getLink().connect ("127.0.0.1", state));

    // Disconnect only queues the command, so the link stays connected with its host until the
    // worker acts.
    controller.disconnect();

    ASSERT_EQ (queue.getDeque().size(), 1u);
    EXPECT_EQ (queue.getDeque().front().type, CommandType::DisconnectNetwork);
    EXPECT_TRUE (controller.isConnected());
    EXPECT_EQ (controller.getHostAddress(), "127.0.0.1");
}

TEST_F (NetworkControllerTest, ConnectedOnlyOnceTheUnitAnswers)
{
    SimulatedNetworkUnit::Options options;
    options.connectReply = SimulatedNetworkUnit::ConnectReply::late;
    SimulatedNetworkUnit unit (options);
    ASSERT_TRUE (unit.isListening());

    std::vector<std::uint8_t> state (62, 0);
    bool connected = false;
    // Connect blocks until the late reply arrives, so it runs on its own thread while the test
    // inspects the state.
    std::thread worker ([&] { connected = controller.getLink().connect ("127.0.0.1", state); });

    // Once the unit has seen the awaited datagram and before its late reply, the link reports
    // connecting and not yet connected.
    ASSERT_TRUE (unit.waitForDatagram ({ 39, 1 }, generousMs));
    EXPECT_EQ (controller.getLink().getLinkState(), linkConnecting);
    EXPECT_FALSE (controller.isConnected());
    EXPECT_EQ (controller.getHostAddress(), "127.0.0.1");
    worker.join();

    EXPECT_TRUE (connected);
    EXPECT_TRUE (controller.isConnected());
}

TEST_F (NetworkControllerTest, DiscoveredDevicesReplaceTheCallersMap)
{
    table().set ("TK4-A", { "10.0.0.7", "TK4-A", seenDevice });
    table().set ("TK4-B", { "10.0.0.8", "TK4-B", missingDevice });

    std::map<std::string, DiscoveredDevice> devices { { "stale", { "10.0.0.9", "stale", seenDevice } } };
    // The call returns the table's size and replaces the caller's map outright, so the stale entry
    // is gone.
    EXPECT_EQ (controller.getDiscoveredDevices (devices), 2u);
    EXPECT_EQ (devices, table().copy());

    // Found whatever its state; unknown IDs give no address, so the worker skips them.
    EXPECT_EQ (controller.getIpAddressForDevice ("TK4-B"), "10.0.0.8");
    // An ID that is not in the table gives an empty address.
    EXPECT_EQ (controller.getIpAddressForDevice ("TK4-C"), "");
}

TEST_F (NetworkControllerTest, DiscoverySwitch)
{
    controller.startDiscovery();
    EXPECT_TRUE (controller.isDiscovering());
    // startDiscovery begins a cycle without turning on the enabled switch.
    EXPECT_FALSE (controller.isDiscoveryEnabled()); // starting a cycle leaves the switch alone

    controller.setDiscoveryEnabled (true);
    EXPECT_TRUE (controller.isDiscoveryEnabled());
    EXPECT_TRUE (controller.isDiscovering());

    table().set ("TK4-A", { "10.0.0.7", "TK4-A", seenDevice });
    // Turning the switch off also stops discovery and empties the table.
    controller.setDiscoveryEnabled (false);
    EXPECT_FALSE (controller.isDiscoveryEnabled());
    EXPECT_FALSE (controller.isDiscovering());
    EXPECT_EQ (table().size(), 0u);
}

#include "link/DeviceManager.h"
#include "support/LinkUnderTest.h"
#include "support/MessagePump.h"
#include "support/ScopedHome.h"
#include "support/SimulatedNetworkUnit.h"
#include "support/SimulatedUsbUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using testing_support::LinkUnderTest;
using testing_support::ofType;
using testing_support::pumpUntil;
using testing_support::SimulatedNetworkUnit;

namespace
{
// Generous: a network connect attempt alone may take 10 s.
constexpr int linkTimeoutMs = 15000;

class DeviceManagerTest : public ::testing::Test
{
protected:
    static int plugIn (const char* serial) { return tk4sim_add_unit (serial, TK4SIM_DEFAULT_PRODUCT_ID); }

    bool waitForUsb (bool open)
    {
        return pumpUntil ([&] { return manager.isUsbConnected() == open; }, linkTimeoutMs);
    }

    bool waitForNetwork (bool connected)
    {
        return pumpUntil ([&] { return manager.isNetworkConnected() == connected; }, linkTimeoutMs);
    }

    // The worker has carried out everything posted so far.
    bool waitForEmptyQueue()
    {
        return pumpUntil ([&] { return unit.getLink().getCommandQueue().isEmpty(); }, linkTimeoutMs);
    }

    // Plugs the unit in (and has discovery find it on 127.0.0.1 too), selects it and
    // waits until it is open over USB and the manager has settled.
    void connectOverUsb (const char* serial, bool alsoDiscovered, int& usbUnit)
    {
        usbUnit = plugIn (serial);
        if (alsoDiscovered)
            LinkUnderTest::discover (serial, "127.0.0.1");
        manager.selectDevice (serial, true);
        ASSERT_TRUE (waitForUsb (true));
        manager.update();
        ASSERT_TRUE (waitForEmptyQueue());
    }

    void repost (const std::vector<Command>& commands)
    {
        for (const auto& command : commands)
            unit.getLink().getCommandQueue().post (command);
    }

    DeviceEntry entryOf (const std::string& id)
    {
        const auto devices = manager.getDevices();
        const auto found = devices.find (id);
        return found != devices.end() ? found->second : DeviceEntry { "absent", true, true, true };
    }

    testing_support::ScopedHome home;
    LinkUnderTest unit;
    DeviceManager manager { unit.getLink() };
};
} // namespace

TEST_F (DeviceManagerTest, SelectingNoneDisconnectsEitherTransportAndLeavesNoSelection)
{
    SimulatedNetworkUnit network;
    ASSERT_TRUE (network.isListening());
    plugIn ("USB-1");

    manager.selectDevice ("USB-1", true);
    ASSERT_TRUE (waitForUsb (true));
    EXPECT_EQ (manager.getConnectionType(), ConnectionType::usb);

    manager.selectDevice ("None", false);
    EXPECT_TRUE (waitForUsb (false));
    EXPECT_TRUE (manager.getSelectedDevice().isEmpty());
    EXPECT_TRUE (manager.isSelectedDeviceAvailable());
    EXPECT_EQ (manager.getSelectedDeviceEntry(), DeviceEntry {});

    LinkUnderTest::discover ("NET-1", "127.0.0.1");
    manager.selectDevice ("NET-1", true);
    ASSERT_TRUE (waitForNetwork (true));
    EXPECT_EQ (manager.getConnectionType(), ConnectionType::network);
    EXPECT_EQ (manager.getNetworkAddress(), "127.0.0.1");

    manager.selectDevice ("", false);
    EXPECT_TRUE (waitForNetwork (false));
    EXPECT_EQ (manager.getConnectionType(), ConnectionType::none);
    EXPECT_TRUE (manager.getSelectedDevice().isEmpty());
}

TEST_F (DeviceManagerTest, ChoosingNoneWhileANetworkConnectIsUnderWayLeavesNoUnitConnected)
{
    SimulatedNetworkUnit::Options options;
    options.connectReply = SimulatedNetworkUnit::ConnectReply::late;
    options.lateReplyMs = 1500;
    SimulatedNetworkUnit network (options);
    ASSERT_TRUE (network.isListening());
    LinkUnderTest::discover ("NET-1", "127.0.0.1");

    manager.selectDevice ("NET-1", true);
    ASSERT_TRUE (network.waitForDatagram ({ 39, 1 }, linkTimeoutMs)); // the connect is under way
    manager.selectDevice ("None", false);

    ASSERT_TRUE (waitForEmptyQueue());
    EXPECT_FALSE (manager.isNetworkConnected());
    EXPECT_EQ (manager.getConnectionType(), ConnectionType::none);
}

// Without the udev rule a unit's hidraw node is root's only: it is listed on USB but
// cannot be opened, and must not keep the same unit on the LAN from connecting.
TEST_F (DeviceManagerTest, AUnitThatCannotBeOpenedOverUsbIsConnectedOverTheNetworkUntilPluggedInAgain)
{
    SimulatedNetworkUnit network;
    ASSERT_TRUE (network.isListening());
    const auto usbUnit = plugIn ("UNIT-1");
    tk4sim_set_open_fails (usbUnit, 1);
    LinkUnderTest::discover ("UNIT-1", "127.0.0.1");

    manager.selectDevice ("UNIT-1", true);
    ASSERT_TRUE (pumpUntil ([&] { manager.update(); return manager.isNetworkConnected(); }, linkTimeoutMs));
    EXPECT_FALSE (manager.isUsbConnected());

    // Plugged in again, now with access: USB is tried again and takes over.
    tk4sim_unplug (usbUnit);
    manager.update();
    tk4sim_set_open_fails (usbUnit, 0);
    tk4sim_replug (usbUnit);
    ASSERT_TRUE (pumpUntil ([&] { manager.update(); return manager.isUsbConnected(); }, linkTimeoutMs));
    EXPECT_TRUE (waitForNetwork (false));
}

TEST_F (DeviceManagerTest, AnAbsentUnitIsListedButCannotBeConnected)
{
    unit.pauseWorker();

    manager.selectDevice ("GHOST", true);
    EXPECT_EQ (entryOf ("GHOST"), DeviceEntry {});
    EXPECT_EQ (manager.getSelectedDevice(), "GHOST");
    EXPECT_FALSE (manager.isSelectedDeviceAvailable());

    manager.setSelectedDevice ({});
    EXPECT_FALSE (manager.connectDevice ("GHOST"));
    EXPECT_EQ (manager.getSelectedDevice(), "GHOST"); // selected all the same

    EXPECT_FALSE (manager.connectDevice ("NOBODY")); // no entry: the selection stays
    EXPECT_EQ (manager.getSelectedDevice(), "GHOST");
    EXPECT_TRUE (unit.takeQueued().empty());
}

TEST_F (DeviceManagerTest, UsbWinsWhenAUnitIsAttachedBothWays)
{
    unit.pauseWorker();
    plugIn ("UNIT-1");
    LinkUnderTest::discover ("UNIT-1", "127.0.0.1");

    manager.selectDevice ("UNIT-1", true);

    const auto entry = entryOf ("UNIT-1");
    EXPECT_TRUE (entry.onUsb);
    EXPECT_TRUE (entry.onNetwork);
    const auto queued = unit.takeQueued();
    ASSERT_EQ (queued.size(), 2u);
    EXPECT_EQ (queued[0].type, CommandType::ConnectUsb);
    EXPECT_EQ (queued[0].text, "UNIT-1");
    EXPECT_EQ (queued[1].type, CommandType::SendFullState);
}

TEST_F (DeviceManagerTest, UnpluggingTheConnectedUnitMovesItToTheNetworkWhenDiscovered)
{
    SimulatedNetworkUnit network;
    ASSERT_TRUE (network.isListening());
    int usbUnit = 0;
    ASSERT_NO_FATAL_FAILURE (connectOverUsb ("UNIT-1", true, usbUnit));

    unit.pauseWorker();
    ASSERT_TRUE (unit.takeQueued().empty());
    tk4sim_unplug (usbUnit);
    manager.update();

    const auto queued = unit.takeQueued();
    ASSERT_EQ (queued.size(), 2u);
    EXPECT_EQ (queued[0].type, CommandType::ConnectNetworkDevice);
    EXPECT_EQ (queued[0].text, "UNIT-1");
    EXPECT_EQ (queued[1].type, CommandType::SendFullState);

    // Carried out, the connect brings the network link up and closes USB.
    repost (queued);
    unit.resumeWorker();
    EXPECT_TRUE (waitForNetwork (true));
    EXPECT_TRUE (waitForUsb (false));
    EXPECT_EQ (manager.getConnectionType(), ConnectionType::network);
}

// The link closes a unit whose transfers fail before any list shows it gone; the next
// update follows it to the network all the same, as for an unplug the list shows first.
TEST_F (DeviceManagerTest, AUnitThatTheLinkLostIsFollowedToTheNetwork)
{
    SimulatedNetworkUnit network;
    ASSERT_TRUE (network.isListening());
    int usbUnit = 0;
    ASSERT_NO_FATAL_FAILURE (connectOverUsb ("UNIT-1", true, usbUnit));

    tk4sim_unplug (usbUnit);
    ASSERT_TRUE (waitForUsb (false)); // closed by the link, no update yet
    manager.update();
    EXPECT_TRUE (waitForNetwork (true));
    EXPECT_EQ (manager.getConnectionType(), ConnectionType::network);
}

TEST_F (DeviceManagerTest, UnpluggingTheConnectedUnitClosesUsbWhenNotDiscovered)
{
    int usbUnit = 0;
    ASSERT_NO_FATAL_FAILURE (connectOverUsb ("UNIT-1", false, usbUnit));

    unit.pauseWorker();
    tk4sim_unplug (usbUnit);
    manager.update();

    const auto queued = unit.takeQueued();
    ASSERT_EQ (queued.size(), 1u);
    EXPECT_EQ (queued[0].type, CommandType::DisconnectUsb);

    repost (queued);
    unit.resumeWorker();
    EXPECT_TRUE (waitForUsb (false));
}

TEST_F (DeviceManagerTest, UpdatesWithoutAChangePostNothingAndDoNotRebuild)
{
    unit.pauseWorker();
    plugIn ("USB-1");
    LinkUnderTest::discover ("NET-1", "127.0.0.2");
    manager.selectDevice ("USB-1", false);
    manager.update();
    manager.takeChanged();
    unit.takeQueued();

    // Only the address changes: that is not a change of the list.
    LinkUnderTest::discover ("NET-1", "127.0.0.3");
    manager.update();
    manager.update();

    EXPECT_TRUE (unit.takeQueued().empty());
    EXPECT_FALSE (manager.isChanged());
    EXPECT_EQ (entryOf ("NET-1").ipAddress, "127.0.0.2");
}

// Each enumeration takes its turn under the process-wide hidapi lock, every second and
// for every instance: the list shown is the one just stored for connecting.
TEST_F (DeviceManagerTest, AnUpdateEnumeratesTheUsbUnitsOnce)
{
    unit.pauseWorker();
    plugIn ("USB-1");

    const auto before = tk4sim_enumerate_calls();
    manager.update();

    EXPECT_EQ (tk4sim_enumerate_calls() - before, 1);
    EXPECT_TRUE (entryOf ("USB-1").onUsb);
}

TEST_F (DeviceManagerTest, ADiscoveredUnitWithoutAnIdNeverBecomesAnEntry)
{
    unit.pauseWorker();
    LinkUnderTest::discover ("", "127.0.0.9");
    LinkUnderTest::discover ("NET-1", "127.0.0.2");

    manager.update();
    manager.setPendingDevice ("", true);
    manager.update();
    manager.selectDevice ("NET-2", false);

    const auto devices = manager.getDevices();
    EXPECT_EQ (devices.count (""), 0u);
    EXPECT_EQ (devices.count ("NET-1"), 1u);
    EXPECT_EQ (devices.count ("NET-2"), 1u);
}

TEST_F (DeviceManagerTest, TheAddressFollowsTheTableInEveryState)
{
    unit.pauseWorker();
    const struct
    {
        std::int32_t state;
        const char* address;
        bool onNetwork;
        bool unconfirmed;
    } cases[] = { { seenDevice, "127.0.0.2", true, false },
                  { unconfirmedDevice, "127.0.0.3", true, true },
                  { missingDevice, "127.0.0.4", false, false },
                  { seenDevice, "127.0.0.5", true, false } };

    for (const auto& c : cases)
    {
        LinkUnderTest::discover ("NET-1", c.address, c.state);
        manager.update();
        const auto entry = entryOf ("NET-1");
        EXPECT_EQ (entry.ipAddress, c.address) << "state " << c.state;
        EXPECT_EQ (entry.onNetwork, c.onNetwork) << "state " << c.state;
        EXPECT_EQ (entry.unconfirmed, c.unconfirmed) << "state " << c.state;
        EXPECT_FALSE (entry.onUsb);
    }
}

TEST_F (DeviceManagerTest, AConnectStillQueuedIsNotPostedAgain)
{
    unit.pauseWorker();
    LinkUnderTest::discover ("NET-1", "127.0.0.2");

    manager.selectDevice ("NET-1", true);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (manager.connectDevice ("NET-1"));
    manager.selectDevice ("NET-1", true);
    manager.setPendingDevice ("NET-1", true);
    manager.update(); // the pending unit is retried

    EXPECT_EQ (ofType (unit.takeQueued(), CommandType::ConnectNetworkDevice).size(), 1u);

    // Once the worker has carried the queue out, a connect is posted again.
    EXPECT_TRUE (manager.connectDevice ("NET-1"));
    EXPECT_EQ (ofType (unit.takeQueued(), CommandType::ConnectNetworkDevice).size(), 1u);

    // The same holds for the USB connects that every update makes while the
    // selection is attached and USB is closed.
    plugIn ("USB-1");
    manager.selectDevice ("USB-1", false);
    for (int i = 0; i < 5; ++i)
        manager.update();
    EXPECT_EQ (ofType (unit.takeQueued(), CommandType::ConnectUsb).size(), 1u);
}

TEST_F (DeviceManagerTest, AConnectIsPostedAgainAfterTheRetryInterval)
{
    unit.pauseWorker();
    DeviceManager quick (unit.getLink(), 200);
    LinkUnderTest::discover ("NET-1", "127.0.0.2");
    quick.update();

    EXPECT_TRUE (quick.connectDevice ("NET-1"));
    juce::Thread::sleep (400);
    EXPECT_TRUE (quick.connectDevice ("NET-1"));

    EXPECT_EQ (ofType (unit.takeQueued(), CommandType::ConnectNetworkDevice).size(), 2u);
}

TEST_F (DeviceManagerTest, ASilentUnitBuildsUpNoQueueOfConnects)
{
    SimulatedNetworkUnit::Options options;
    options.connectReply = SimulatedNetworkUnit::ConnectReply::silence;
    SimulatedNetworkUnit network (options);
    ASSERT_TRUE (network.isListening());
    LinkUnderTest::discover ("NET-1", "127.0.0.1");

    manager.selectDevice ("NET-1", true);
    ASSERT_TRUE (network.waitForDatagram (SimulatedNetworkUnit::Bytes { 39, 1 }, 5000));

    // The user clicks and the host restores the state while the unit keeps silent.
    for (int i = 0; i < 20; ++i)
    {
        manager.connectDevice ("NET-1");
        manager.selectDevice ("NET-1", true);
        manager.update();
        testing_support::pumpMessages (10);
    }

    // The attempt being run and its SendFullState, nothing more.
    EXPECT_LE (unit.getLink().getCommandQueue().getDeque().size(), 2u);
    const auto datagrams = network.getDatagrams();
    const auto requests = std::count_if (datagrams.begin(), datagrams.end(),
                                         [] (const auto& d) { return d.bytes == SimulatedNetworkUnit::Bytes { 39, 1 }; });
    EXPECT_EQ (requests, 1);
}

TEST_F (DeviceManagerTest, AClearedPendingUnitIsNotConnectedWhenFound)
{
    unit.pauseWorker();
    manager.setPendingDevice ("NET-1", true);
    manager.clearPendingDevice();

    LinkUnderTest::discover ("NET-1", "127.0.0.2");
    manager.update();
    EXPECT_TRUE (ofType (unit.takeQueued(), CommandType::ConnectNetworkDevice).empty());

    // Left pending, the same unit is connected as soon as discovery finds it.
    manager.setPendingDevice ("NET-2", true);
    LinkUnderTest::discover ("NET-2", "127.0.0.3");
    manager.update();
    const auto connects = ofType (unit.takeQueued(), CommandType::ConnectNetworkDevice);
    ASSERT_EQ (connects.size(), 1u);
    EXPECT_EQ (connects[0].text, "NET-2");
}

TEST_F (DeviceManagerTest, TheHostsStateThreadAndTheMessageThreadMayCallAtOnce)
{
    unit.pauseWorker();
    plugIn ("USB-1");
    LinkUnderTest::discover ("NET-1", "127.0.0.2");

    std::thread host ([this] {
        for (int i = 0; i < 200; ++i)
        {
            manager.selectDevice (i % 2 == 0 ? "USB-1" : "None", false);
            (void) manager.getSelectedDevice();
            (void) manager.isUsbConnected();
            (void) manager.isNetworkConnected();
        }
    });
    for (int i = 0; i < 200; ++i)
    {
        manager.update();
        (void) manager.getDevices();
        (void) manager.isSelectedDeviceAvailable();
        (void) manager.takeChanged();
    }
    host.join();

    manager.update();
    EXPECT_TRUE (manager.getSelectedDevice().isEmpty()); // the host's last choice was "None"
    EXPECT_EQ (manager.getDevices().count ("USB-1"), 1u);
}

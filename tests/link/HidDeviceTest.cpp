/*
 * Tests HidDevice against simulated USB units driven through the tk4sim_* calls. Every test builds
 * on the same order of calls: refreshDevices stores the list of attached units, and openBySerial
 * looks only in that stored list. An open first sends a state request, then the test reads
 * reports, writes control and state reports, and asks for the firmware version. The fixture resets
 * the simulator around each test and closes the handle, so no unit or handle carries over from one
 * test to the next.
 */
#include "link/CommandQueue.h"
#include "link/HidDevice.h"
#include "link/UnitProtocol.h"
#include "support/SimulatedUsbUnit.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>

// Enumeration asks only for tk4VendorId, so the simulated units would never be listed if the two
// IDs differed.
static_assert (tk4VendorId == TK4SIM_VENDOR_ID, "the simulated units carry our vendor ID");

namespace
{
using Bytes = std::vector<std::uint8_t>;

// a is taken by value, so appending leaves the caller's vector untouched.
Bytes concat (Bytes a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// Every test starts and ends with no simulated unit and no open handle.
class HidDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override { tk4sim_reset(); }

    void TearDown() override
    {
        device.close();
        tk4sim_reset();
    }

    // Fetches the output report recorded at index and trims it to the returned length. A negative
    // length gives an empty vector.
    static Bytes report (int unit, int index)
    {
        Bytes bytes (64, 0);
        const auto length = tk4sim_get_report (unit, index, bytes.data(), static_cast<int> (bytes.size()));
        bytes.resize (static_cast<std::size_t> (std::max (length, 0)));
        return bytes;
    }

    static Bytes lastReport (int unit) { return report (unit, tk4sim_report_count (unit) - 1); }

    static void sendInput (int unit, const Bytes& bytes)
    {
        tk4sim_send_input (unit, bytes.data(), static_cast<int> (bytes.size()));
    }

    // The refresh comes first because openBySerial looks only in the stored list.
    bool connect (const juce::String& serial, Bytes& state)
    {
        device.refreshDevices();
        return device.openBySerial (serial, state);
    }

    bool connect (const juce::String& serial)
    {
        Bytes state (stateBufferSize, 0);
        return connect (serial, state);
    }

    HidDevice device;
    // Reused by the read tests. Its size must stay stateBufferSize after each read.
    Bytes buffer = Bytes (stateBufferSize, 0);
};
} // namespace

TEST_F (HidDeviceTest, EnumeratesOurUnitsInOrderWithTheirStrings)
{
    // Different product IDs are both listed. Unplugging the second one shows that enumeration
    // keeps only attached units, in the order they were added.
    tk4sim_add_unit ("SER-1", 0x0001);
    const auto second = tk4sim_add_unit ("SER-2", 0x0002);
    tk4sim_add_unit ("SER-3", 0x0001);
    tk4sim_unplug (second);

    const auto units = device.enumerate();
    ASSERT_EQ (units.size(), 2u);
    EXPECT_EQ (units[0].serialNumber, "SER-1");
    EXPECT_EQ (units[0].manufacturer, "Tolvane");
    EXPECT_EQ (units[0].product, "TK4");
    EXPECT_EQ (units[0].vendorId, tk4VendorId);
    EXPECT_EQ (units[1].serialNumber, "SER-3");
    EXPECT_EQ (device.getSerials(), juce::StringArray ("SER-1", "SER-3"));

    // Only our vendor's units are asked for.
    EXPECT_TRUE (HidDevice (0x1234).enumerate().empty());
}

TEST_F (HidDeviceTest, OpenBySerialStoresTheStateWithoutItsReportId)
{
    const auto unit = tk4sim_add_unit ("SER-1", 0x0001);
    Bytes unitState (TK4SIM_STATE_SIZE);
    // Filling with 1, 2, 3 and so on makes any one-byte shift visible, such as a report ID left in
    // front.
    std::iota (unitState.begin(), unitState.end(), std::uint8_t { 1 });
    tk4sim_set_state (unit, unitState.data());

    // The 0xEE fill shows what is overwritten. Bytes past the unit's state end up zero, as back()
    // shows.
    Bytes state (stateBufferSize, 0xEE);
    bool received = false;
    device.refreshDevices();
    ASSERT_TRUE (device.openBySerial ("SER-1", state, &received));
    EXPECT_TRUE (received);
    EXPECT_TRUE (device.isOpen());
    EXPECT_EQ (Bytes (state.begin(), state.begin() + TK4SIM_STATE_SIZE), unitState);
    EXPECT_EQ (state.back(), 0);
    // The first report written on open is the state request, with exactly these bytes.
    EXPECT_EQ (report (unit, 0), (Bytes { 0x02, 0xFF, 0xFF }));
}

TEST_F (HidDeviceTest, UnansweredStateRequestLeavesAZeroedState)
{
    const auto unit = tk4sim_add_unit ("SER-1", 0x0001);
    const Bytes unitState (TK4SIM_STATE_SIZE, 0x77);
    tk4sim_set_state (unit, unitState.data());

    device.refreshDevices();
    // A unit that never answers, and one that answers 1000 ms late, still open. received is false
    // and the 0xEE fill is cleared to all zero.
    for (const int mode : { TK4SIM_ANSWER_NEVER, TK4SIM_ANSWER_LATE })
    {
        tk4sim_set_answer_mode (unit, mode, 1000);
        Bytes state (stateBufferSize, 0xEE);
        bool received = true;
        EXPECT_TRUE (device.openBySerial ("SER-1", state, &received));
        EXPECT_FALSE (received) << mode;
        EXPECT_EQ (state, Bytes (stateBufferSize, 0)) << mode;
    }
}

TEST_F (HidDeviceTest, SerialMissingFromTheStoredListIsNotOpenedAndAnOpenUnitStays)
{
    const auto first = tk4sim_add_unit ("SER-1", 0x0001);
    ASSERT_TRUE (connect ("SER-1"));

    // Attached after the last refresh: not found until the list is refreshed.
    const auto later = tk4sim_add_unit ("SER-2", 0x0001);
    Bytes state (stateBufferSize, 0);
    EXPECT_FALSE (device.openBySerial ("SER-2", state));
    EXPECT_TRUE (device.isOpen());
    EXPECT_TRUE (tk4sim_is_open (first));
    // An open count of 0 shows the later unit was never even tried.
    EXPECT_EQ (tk4sim_open_count (later), 0);
}

TEST_F (HidDeviceTest, FirstInterfaceThatOpensIsUsed)
{
    const auto interfaceA = tk4sim_add_unit ("SER-1", 0x0001);
    const auto interfaceB = tk4sim_add_unit ("SER-1", 0x0002);

    // Two interfaces share a serial. The first listed is opened, and the second only when the
    // first fails.
    ASSERT_TRUE (connect ("SER-1"));
    EXPECT_TRUE (tk4sim_is_open (interfaceA));
    EXPECT_FALSE (tk4sim_is_open (interfaceB));

    tk4sim_set_open_fails (interfaceA, 1);
    ASSERT_TRUE (connect ("SER-1"));
    EXPECT_FALSE (tk4sim_is_open (interfaceA));
    EXPECT_TRUE (tk4sim_is_open (interfaceB));
}

TEST_F (HidDeviceTest, FailedOpenOfAListedUnitClosesThePreviousOne)
{
    const auto first = tk4sim_add_unit ("SER-1", 0x0001);
    const auto refusing = tk4sim_add_unit ("SER-2", 0x0001);
    tk4sim_set_open_fails (refusing, 1);
    ASSERT_TRUE (connect ("SER-1"));

    // A failed open of a listed unit still closes the handle that was open before it.
    EXPECT_FALSE (connect ("SER-2"));
    EXPECT_FALSE (device.isOpen());
    EXPECT_FALSE (tk4sim_is_open (first));
}

TEST_F (HidDeviceTest, ControlMessageReadsAsIndexAndStep)
{
    const auto unit = tk4sim_add_unit ("SER-1", 0x0001);
    ASSERT_TRUE (connect ("SER-1"));

    // With a time-out of 0 and nothing waiting, read returns 0.
    EXPECT_EQ (device.read (buffer, 0), 0); // nothing waiting

    tk4sim_send_control (unit, 5, 17);
    // A control message returns a count of 2, with the index and step at the start of the buffer.
    // The buffer keeps its size.
    ASSERT_EQ (device.read (buffer, 0), 2);
    EXPECT_EQ (buffer[0], 5);
    EXPECT_EQ (buffer[1], 17);
    EXPECT_EQ (buffer.size(), stateBufferSize);
}

TEST_F (HidDeviceTest, ReportTooShortForAControlMessageGivesNothing)
{
    const auto unit = tk4sim_add_unit ("SER-1", 0x0001);
    ASSERT_TRUE (connect ("SER-1"));

    // A control message needs three bytes with its ID, so a one-byte or two-byte report gives 0.
    for (const Bytes& shortReport : { Bytes { 0x02 }, Bytes { 0x02, 5 } })
    {
        sendInput (unit, shortReport);
        EXPECT_EQ (device.read (buffer, 0), 0) << shortReport.size();
    }
}

TEST_F (HidDeviceTest, DataReportKeepsTheBufferSizeAndItsCount)
{
    const auto unit = tk4sim_add_unit ("SER-1", 0x0001);
    ASSERT_TRUE (connect ("SER-1"));

    Bytes full (stateBufferSize, 0xAA);
    full[0] = 0x01;
    for (int i = 0; i < 3; ++i)
    {
        sendInput (unit, full);
        // The count includes the report ID, while the buffer holds the data after it. A full
        // report therefore fills size-1 bytes and leaves the last byte 0.
        EXPECT_EQ (device.read (buffer, 0), static_cast<int> (stateBufferSize));
        EXPECT_EQ (buffer.size(), stateBufferSize);
    }
    EXPECT_EQ (buffer, concat (Bytes (stateBufferSize - 1, 0xAA), Bytes { 0 }));

    // A shorter report after it: nothing of the earlier one is left behind, and its count
    // of 3 never passes for a control message (which counts 2).
    sendInput (unit, { 0x01, 9, 8 });
    // {0x01, 9, 8} counts 3 and leaves 9, 8, then zeros, so nothing of the 0xAA report remains.
    EXPECT_EQ (device.read (buffer, 0), 3);
    EXPECT_EQ (buffer, concat ({ 9, 8 }, Bytes (stateBufferSize - 2, 0)));

    sendInput (unit, { 0x01 });
    // A lone report ID still counts 1.
    EXPECT_EQ (device.read (buffer, 0), 1);
}

// A unit that cannot be opened (a hidraw node without access rights) is remembered, with
// one log line naming it and the cause, until it is no longer attached.
TEST_F (HidDeviceTest, FailedOpenIsRememberedAndLoggedUntilTheUnitIsUnplugged)
{
    struct CapturingLogger : juce::Logger
    {
        juce::StringArray lines;
        void logMessage (const juce::String& message) override { lines.add (message); }
    } logger;
    // Installed only around the failing connect, so later log output is not captured.
    juce::Logger::setCurrentLogger (&logger);

    const auto unit = tk4sim_add_unit ("SER-1", 0x0001);
    tk4sim_set_open_fails (unit, 1);
    EXPECT_FALSE (connect ("SER-1"));
    juce::Logger::setCurrentLogger (nullptr);

    EXPECT_TRUE (device.hasOpenFailed ("SER-1"));
    EXPECT_FALSE (device.hasOpenFailed ("SER-2"));
    ASSERT_EQ (logger.lines.size(), 1);
    EXPECT_TRUE (logger.lines[0].contains ("SER-1")) << logger.lines[0];
    EXPECT_TRUE (logger.lines[0].contains ("Permission denied")) << logger.lines[0];

    // Refreshing while the unit stays attached keeps the failure remembered. Only an unplug
    // followed by a refresh clears it.
    device.refreshDevices(); // still attached: still failed
    EXPECT_TRUE (device.hasOpenFailed ("SER-1"));

    tk4sim_unplug (unit);
    device.refreshDevices();
    EXPECT_FALSE (device.hasOpenFailed ("SER-1"));

    tk4sim_replug (unit);
    tk4sim_set_open_fails (unit, 0);
    // A successful open also clears the remembered failure.
    EXPECT_TRUE (connect ("SER-1"));
    EXPECT_FALSE (device.hasOpenFailed ("SER-1"));
}

// hidapi's process-wide state is changed by enumeration and open without a lock of the
// library's own: two instances' threads must never be inside such calls at once.
TEST_F (HidDeviceTest, TwoDevicesOnTwoThreadsNeverOverlapInHidapisGlobalCalls)
{
    tk4sim_add_unit ("SER-1", 0x0001);
    tk4sim_add_unit ("SER-2", 0x0001);

    // Each thread uses its own HidDevice. The simulator counts any time two global calls run at
    // once.
    const auto hammer = [] (const char* serial) {
        HidDevice own;
        Bytes state (stateBufferSize, 0);
        for (int i = 0; i < 100; ++i)
        {
            own.refreshDevices();
            own.getSerials();
            own.openBySerial (serial, state);
        }
        own.close();
    };
    std::thread first (hammer, "SER-1");
    std::thread second (hammer, "SER-2");
    first.join();
    second.join();

    EXPECT_EQ (tk4sim_overlapping_global_calls(), 0);
}

TEST_F (HidDeviceTest, ReadsStayInsideTheCallersBuffer)
{
    const auto unit = tk4sim_add_unit ("SER-1", 0x0001);
    ASSERT_TRUE (connect ("SER-1"));

    Bytes small (4, 0);
    Bytes big (stateBufferSize, 0x33);
    big[0] = 0x01;
    sendInput (unit, big);
    // The count is clamped to the buffer size. Three data bytes are copied and the last byte is
    // set to 0.
    EXPECT_EQ (device.read (small, 0), 4);
    EXPECT_EQ (small, (Bytes { 0x33, 0x33, 0x33, 0 }));

    Bytes empty;
    sendInput (unit, { 0x02, 5, 17 });
    // An empty buffer reads 0, even when a control message is waiting.
    EXPECT_EQ (device.read (empty, 0), 0);
}

TEST_F (HidDeviceTest, UnpluggedUnitFailsReadsButKeepsItsHandleUntilClosed)
{
    const auto unit = tk4sim_add_unit ("SER-1", 0x0001);
    ASSERT_TRUE (connect ("SER-1"));
    tk4sim_clear_reports (unit);

    tk4sim_unplug (unit);
    // Reads fail after an unplug at both time-outs, yet the handle stays until close(). getSerials
    // already shows the unit gone without a refresh.
    EXPECT_LT (device.read (buffer, 0), 0);
    EXPECT_LT (device.read (buffer, 50), 0);
    EXPECT_TRUE (device.isOpen());
    EXPECT_TRUE (device.getSerials().isEmpty());

    device.close();
    EXPECT_FALSE (device.isOpen());
    EXPECT_FALSE (tk4sim_is_open (unit));
    // Reading with no handle at all also gives a negative count.
    EXPECT_LT (device.read (buffer, 0), 0); // no handle at all

    tk4sim_replug (unit);
    EXPECT_TRUE (connect ("SER-1"));
}

TEST_F (HidDeviceTest, FirmwareVersionAnswers)
{
    const auto unit = tk4sim_add_unit ("SER-1", 0x0001);
    tk4sim_set_version (unit, 1, 0, 3);
    ASSERT_TRUE (connect ("SER-1"));

    EXPECT_EQ (device.readFirmwareVersion(), (FirmwareVersion { 1, 0, 3 }));
    // The version request is the last report written, with exactly these bytes.
    EXPECT_EQ (lastReport (unit), (Bytes { 0x02, 0xFF, 0xEE }));

    // An answer with another report ID reads byte 1, byte 2, byte 2.
    tk4sim_set_answer_mode (unit, TK4SIM_ANSWER_NEVER, 0);
    sendInput (unit, { 0x02, 1, 0 });
    EXPECT_EQ (device.readFirmwareVersion(), (FirmwareVersion { 1, 0, 0 }));

    // Nothing is queued any more, so the default version comes back.
    EXPECT_EQ (device.readFirmwareVersion(), FirmwareVersion {});

    // An answer later than the 200 ms time-out is not waited for.
    tk4sim_set_answer_mode (unit, TK4SIM_ANSWER_LATE, 1000);
    EXPECT_EQ (device.readFirmwareVersion(), FirmwareVersion {});

    device.close();
    // A closed device gives the default version without writing anything.
    EXPECT_EQ (device.readFirmwareVersion(), FirmwareVersion {});
}

TEST_F (HidDeviceTest, SendControlWritesTheControlReport)
{
    const auto unit = tk4sim_add_unit ("SER-1", 0x0001);
    ASSERT_TRUE (connect ("SER-1"));

    // 200.7 is truncated to 200. The unit's state byte 37 is updated to match, as checked below.
    device.sendControl ({ CommandType::SetBrightness, brightnessControlIndex, 200.7f });
    EXPECT_EQ (lastReport (unit), (Bytes { 0x02, 37, 200 }));
    // Only the low bytes are written: 300 becomes 44 (300-256) and 257 becomes 1.
    device.sendControl ({ CommandType::SetControl, 300, 257.0f });
    EXPECT_EQ (lastReport (unit), (Bytes { 0x02, 44, 1 }));

    Bytes unitState (TK4SIM_STATE_SIZE, 0);
    tk4sim_get_state (unit, unitState.data());
    EXPECT_EQ (unitState[37], 200);
}

TEST_F (HidDeviceTest, ReportsAreWrittenWholeAndOnlyToAnOpenUnit)
{
    const auto unit = tk4sim_add_unit ("SER-1", 0x0001);
    const auto fullState = buildFullStateReport (DeviceState (deviceStateSize, 7));

    // Writes before any open reach no unit.
    device.writeReport (fullState);
    device.sendControl ({ CommandType::SetControl, 1, 2.0f });
    EXPECT_EQ (tk4sim_report_count (unit), 0);

    ASSERT_TRUE (connect ("SER-1"));
    tk4sim_clear_reports (unit);
    // An empty report writes nothing.
    device.writeReport ({});
    EXPECT_EQ (tk4sim_report_count (unit), 0);

    device.writeReport (fullState);
    EXPECT_EQ (lastReport (unit), fullState);

    Bytes settings;
    // The settings report is built from four "Automatic" fields, and the unit must record exactly
    // its bytes.
    ASSERT_TRUE (buildNetworkSettingsReport ({ CommandType::SendNetworkSettings, 0, 0.0f, 0, "Automatic Automatic Automatic Automatic" }, settings));
    device.writeReport (settings);
    Bytes recorded (64, 0xEE);
    recorded.resize (static_cast<std::size_t> (tk4sim_get_network_settings (unit, recorded.data(), 64)));
    EXPECT_EQ (recorded, settings);

    device.close();
    device.writeReport (fullState);
    // Two reports: the full state and the settings written after the clear. The write after
    // close() adds none.
    EXPECT_EQ (tk4sim_report_count (unit), 2);
}

#include "processor/PluginProcessor.h"
#include "link/NetworkDiscovery.h"
#include "link/RemoteControl.h"
#include "support/MessagePump.h"
#include "support/ScopedHome.h"
#include "support/SimulatedNetworkUnit.h"
#include "support/SimulatedUsbUnit.h"
#include "support/UsbUnitReports.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

using testing_support::pumpMessages;
using testing_support::pumpUntil;
using testing_support::SimulatedNetworkUnit;
using testing_support::waitUntil;

namespace
{
using Bytes = std::vector<std::uint8_t>;

// How long the kernel lets a USB write block.
constexpr double kernelUsbWriteTimeoutMs = 5000.0;

// A link of its own over a processor's parameters, beside the processor's link, so the
// test drives it alone with commands.
struct RemoteControlFixture : public ::testing::Test
{
    testing_support::ScopedHome home;
    std::unique_ptr<AudioPluginAudioProcessor> processor = std::make_unique<AudioPluginAudioProcessor>();
    juce::AudioProcessorValueTreeState& parameters = processor->getParameterState();
    std::unique_ptr<RemoteControl> link = std::make_unique<RemoteControl> (parameters, &processor->getControlIndexToParameterId());

    RemoteControlFixture() { tk4sim_reset(); }
    ~RemoteControlFixture() override
    {
        link.reset();
        NetworkDiscovery::discoveredDevices().clear();
        tk4sim_reset();
    }

    void post (Command command) { link->getCommandQueue().post (command); }

    bool drained (int timeoutMs = 5000)
    {
        return pumpUntil ([this] { return link->getCommandQueue().isEmpty(); }, timeoutMs);
    }

    int plugUsbUnit (const char* serial, const Bytes& state = Bytes (61, 0))
    {
        const auto unit = tk4sim_add_unit (serial, TK4SIM_DEFAULT_PRODUCT_ID);
        tk4sim_set_state (unit, state.data());
        tk4sim_set_version (unit, 1, 0, 3);
        link->refreshUsbDevices();
        return unit;
    }

    void connectUsb (const char* serial)
    {
        link->getCommandQueue().postConnectUsb (serial);
        ASSERT_TRUE (drained());
        ASSERT_TRUE (link->isUsbConnected());
    }

    std::vector<Bytes> reports (int unit) { return testing_support::reportsWrittenTo (unit); }

    void setPlain (const char* id, float value)
    {
        auto* parameter = parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float plain (const char* id) { return parameters.getRawParameterValue (id)->load(); }
};

bool hasControlReport (const std::vector<Bytes>& reports, int index, int value)
{
    for (const auto& r : reports)
        if (r.size() >= 3 && r[0] == 0x02 && r[1] == index && r[2] == value)
            return true;
    return false;
}
} // namespace

TEST_F (RemoteControlFixture, UsbConnectReadsTheUnitAndSendsTheFullState)
{
    Bytes unitState (61, 0);
    unitState[37] = 120;
    unitState[43] = 192; unitState[44] = 168; unitState[45] = 1; unitState[46] = 20;
    const auto unit = plugUsbUnit ("SER-1", unitState);
    setPlain ("gain_lo_left", 5.0f);

    connectUsb ("SER-1");
    EXPECT_EQ (link->getFirmwareVersion(), (FirmwareVersion { 1, 0, 3 }));
    {
        const juce::ScopedLock sl (link->getNetworkInfo().lock);
        EXPECT_EQ (link->getNetworkInfo().brightness, 120);
        EXPECT_EQ (link->getNetworkInfo().ipAddress, "192.168.1.20");
    }
    const auto written = reports (unit);
    ASSERT_FALSE (written.empty());
    const auto& full = written.back();
    ASSERT_EQ (full.size(), 63u);
    EXPECT_EQ (full[0], 0x04);
    EXPECT_EQ (full[1], 0x01);
    EXPECT_EQ (full[2 + 3], 30); // gain_lo_left at +5

    post ({ CommandType::DisconnectUsb });
    ASSERT_TRUE (drained());
    EXPECT_FALSE (link->isUsbConnected());
    EXPECT_EQ (link->getFirmwareVersion(), FirmwareVersion {});
}

TEST_F (RemoteControlFixture, ParameterChangesReachTheUnitAsItsFullState)
{
    const auto unit = plugUsbUnit ("SER-1");
    connectUsb ("SER-1");
    tk4sim_clear_reports (unit);

    link->setParameter ("hi_right", 25000.0f); // index 19, step 40
    ASSERT_TRUE (drained());
    Bytes state (61);
    tk4sim_get_state (unit, state.data());
    EXPECT_EQ (state[19], 40);
}

TEST_F (RemoteControlFixture, UnitMessagesMoveParametersAndAreNotEchoed)
{
    const auto unit = plugUsbUnit ("SER-1");
    connectUsb ("SER-1");
    // A report could cross the whole state that the connect sent for a while: then the
    // unit's value is unknown, and repeating it is no echo.
    pumpMessages (static_cast<int> (UnitMirror::crossingWindow.count()) + 20);
    tk4sim_clear_reports (unit);

    tk4sim_send_control (unit, 3, 30); // gain_lo_left to +5
    ASSERT_TRUE (pumpUntil ([this] { return plain ("gain_lo_left") == 5.0f; }));

    // The change it causes comes back as SetParameter within 200 ms: not sent.
    link->setParameter ("gain_lo_left", 5.0f);
    ASSERT_TRUE (drained());
    EXPECT_TRUE (reports (unit).empty());

    // Brightness is never taken for an echo.
    tk4sim_send_control (unit, 37, 9);
    pumpMessages (20);
    post ({ CommandType::SetBrightness, 37, 9.0f });
    ASSERT_TRUE (drained());
    EXPECT_TRUE (hasControlReport (reports (unit), 37, 9));
}

TEST_F (RemoteControlFixture, InStereoARightChannelMessageMovesTheLeftParameter)
{
    const auto unit = plugUsbUnit ("SER-1");
    connectUsb ("SER-1");

    // The link maps by the unit's mode, which it learns from what goes out to the unit:
    // each mode change is passed on to it, as the processor does.
    setPlain ("mode", 1.0f); // Stereo
    link->setParameter ("mode", 1.0f);
    tk4sim_send_control (unit, 20, 30); // gain_lo_right
    ASSERT_TRUE (pumpUntil ([this] { return plain ("gain_lo_left") == 5.0f; }));
    EXPECT_EQ (plain ("gain_lo_right"), 0.0f);

    setPlain ("mode", 0.0f); // Dual Mono
    link->setParameter ("mode", 0.0f);
    tk4sim_send_control (unit, 20, 10);
    ASSERT_TRUE (pumpUntil ([this] { return plain ("gain_lo_right") == -5.0f; }));
}

TEST_F (RemoteControlFixture, AModeMessageCopiesTheLeftChannelOntoTheRight)
{
    const auto unit = plugUsbUnit ("SER-1");
    connectUsb ("SER-1");
    setPlain ("gain_hi_left", -3.0f);

    tk4sim_send_control (unit, 34, 2);
    ASSERT_TRUE (pumpUntil ([this] { return plain ("mode") == 2.0f; }));
    pumpMessages (20);
    EXPECT_EQ (plain ("gain_hi_right"), -3.0f);
}

// Over USB every change goes out as the whole control block, built from the parameters.
// A control the unit reported is the unit's until the message thread has put it on its
// parameter; a later change of that parameter is the host's again.
TEST_F (RemoteControlFixture, AFullStateCarriesWhatTheUnitReportedUntilItsParameterHoldsIt)
{
    const auto unit = plugUsbUnit ("SER-1");
    connectUsb ("SER-1");
    const auto fullStateStep = [this, unit] (int index) {
        const auto written = reports (unit);
        return written.empty() || written.back().size() != 63 ? -1 : static_cast<int> (written.back()[static_cast<size_t> (2 + index)]);
    };
    const auto sentWithoutMessages = [this] (const char* id, float value) {
        link->setParameter (id, value);
        return waitUntil ([this] { return link->getCommandQueue().isEmpty(); }, 5000, 1);
    };

    // The message thread is held back: the report is read, not yet applied.
    tk4sim_send_control (unit, 3, 30); // gain_lo_left +5
    ASSERT_TRUE (waitUntil ([this] { return link->isUpdatePending(); }, 5000, 1));
    tk4sim_clear_reports (unit);
    ASSERT_TRUE (sentWithoutMessages ("gain_mid_left", 5.0f));
    EXPECT_EQ (plain ("gain_lo_left"), 0.0f);
    EXPECT_EQ (fullStateStep (3), 30);
    EXPECT_EQ (fullStateStep (4), 30);

    // Applied, then changed by the host: the host's value goes out.
    ASSERT_TRUE (pumpUntil ([this] { return plain ("gain_lo_left") == 5.0f; }));
    setPlain ("gain_lo_left", -5.0f); // step 10
    ASSERT_TRUE (sentWithoutMessages ("gain_hi_left", 5.0f));
    EXPECT_EQ (fullStateStep (3), 10);
    EXPECT_EQ (fullStateStep (5), 30);
}

TEST_F (RemoteControlFixture, MalformedUnitMessagesChangeNothing)
{
    const auto unit = plugUsbUnit ("SER-1");
    connectUsb ("SER-1");

    // A 3-byte data report {1, 3, 30} would read as gain_lo_left to +5 were its count
    // taken for a control message's.
    const Bytes messages[] { { 0x02, 35, 1 }, { 0x02, 200, 40 }, { 0x02, 3 }, { 0x02 }, { 0x01, 3, 30 }, { 0x01, 12, 0 } };
    for (const auto& m : messages)
        tk4sim_send_input (unit, m.data(), static_cast<int> (m.size()));
    // A valid message after them: once it has arrived, the worker has read them all.
    tk4sim_send_control (unit, 6, 30); // gain_input_left +10
    ASSERT_TRUE (pumpUntil ([this] { return plain ("gain_input_left") == 10.0f; }));
    EXPECT_EQ (plain ("gain_lo_left"), 0.0f);
    EXPECT_EQ (plain ("lo_left"), 100.0f);
}

TEST_F (RemoteControlFixture, AnUnansweredConnectLeavesNothingToRestore)
{
    const auto unit = plugUsbUnit ("SER-1");
    tk4sim_set_answer_mode (unit, TK4SIM_ANSWER_NEVER, 0);
    connectUsb ("SER-1");
    setPlain ("gain_mid_left", 4.0f);

    post ({ CommandType::RestoreDeviceState });
    ASSERT_TRUE (drained());
    // The unit's message comes after anything the restore put on the message thread.
    tk4sim_send_control (unit, 6, 30);
    ASSERT_TRUE (pumpUntil ([this] { return plain ("gain_input_left") == 10.0f; }));
    EXPECT_EQ (plain ("gain_mid_left"), 4.0f);
}

TEST_F (RemoteControlFixture, RestoreNeverWritesOneUnitsStateToAnother)
{
    Bytes firstState (61, 20);
    firstState[34] = 0;
    firstState[5] = 40; // gain_hi_left +10
    plugUsbUnit ("SER-1", firstState);
    const auto second = plugUsbUnit ("SER-2");
    tk4sim_set_answer_mode (second, TK4SIM_ANSWER_NEVER, 0); // nothing captured from it
    connectUsb ("SER-1");
    connectUsb ("SER-2");

    post ({ CommandType::RestoreDeviceState });
    ASSERT_TRUE (drained());
    link->restorePreviousDeviceState();
    tk4sim_send_control (second, 6, 30);
    ASSERT_TRUE (pumpUntil ([this] { return plain ("gain_input_left") == 10.0f; }));
    EXPECT_EQ (plain ("gain_hi_left"), 0.0f);

    // Back on the unit it came from, the state is restored (the parameters first match
    // what the unit holds, so that the connect captures nothing new).
    setPlain ("gain_input_left", 0.0f);
    connectUsb ("SER-1");
    post ({ CommandType::RestoreDeviceState });
    ASSERT_TRUE (drained());
    ASSERT_TRUE (pumpUntil ([this] { return plain ("gain_hi_left") == 10.0f; }));
}

// On Linux a thread that overruns its stop limit is cancelled, which can abort the host;
// a write to a stalled unit blocks until the kernel's USB time-out. The worker must be
// waited for, never cancelled, and the unload take no longer than the write's limit. Run
// in a child process, so that an abort fails this test only.
TEST_F (RemoteControlFixture, UnloadDuringAStalledUsbWriteWaitsForTheWrite)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            const auto unit = plugUsbUnit ("SER-1");
            connectUsb ("SER-1");
            tk4sim_set_write_stall (unit, 3000);
            link->setParameter ("gain_lo_left", 5.0f);
            if (! pumpUntil ([] { return tk4sim_stalled_writes() > 0; }, 5000))
                std::_Exit (2);

            const auto start = juce::Time::getMillisecondCounterHiRes();
            link.reset();
            const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
            // A write still counted as stalled never returned: its thread was cancelled.
            if (tk4sim_stalled_writes() != 0)
                std::_Exit (3);
            std::_Exit (elapsed < kernelUsbWriteTimeoutMs ? 0 : 4);
        },
        ::testing::ExitedWithCode (0), "");
}

// hidapi's process-wide state is changed without a lock by initialisation, enumeration
// and open: two instances, one restoring a state that names a unit on the host's thread
// while the other's device manager enumerates, must never be inside them at once.
TEST (TwoProcessors, NeverOverlapInHidapisProcessWideCalls)
{
    testing_support::ScopedHome home;
    tk4sim_reset();
    tk4sim_add_unit ("SER-1", TK4SIM_DEFAULT_PRODUCT_ID);
    AudioPluginAudioProcessor restoring, updating;
    EXPECT_LE (tk4sim_init_calls(), 1);

    juce::XmlElement document ("HarmonicEqualizer");
    auto* device = document.createNewChildElement ("DEVICE");
    device->setAttribute ("device_name", "SER-1");
    device->setAttribute ("auto_connect", "on");
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (document, state);

    std::thread host ([&] {
        for (int i = 0; i < 40; ++i)
            restoring.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    });
    for (int i = 0; i < 40; ++i)
        updating.getDeviceManager().update();
    host.join();

    EXPECT_EQ (tk4sim_overlapping_global_calls(), 0);
    tk4sim_reset();
}

TEST_F (RemoteControlFixture, RestoreAppliesTheStateTheUnitHadAtConnect)
{
    Bytes unitState (61, 0);
    for (int i = 0; i < 35; ++i)
        unitState[static_cast<size_t> (i)] = 20;
    unitState[34] = 0;
    unitState[5] = 40; // gain_hi_left +10
    plugUsbUnit ("SER-1", unitState);
    connectUsb ("SER-1");

    post ({ CommandType::RestoreDeviceState });
    ASSERT_TRUE (drained());
    ASSERT_TRUE (pumpUntil ([this] { return plain ("gain_hi_left") == 10.0f; }));
}

TEST_F (RemoteControlFixture, NetworkLinkCarriesControlsVersionAndTheUnitsDrop)
{
    SimulatedNetworkUnit unit;
    ASSERT_TRUE (unit.isListening());
    NetworkDiscovery::discoveredDevices().set ("NET-1", { "127.0.0.1", "NET-1", seenDevice });

    link->getCommandQueue().postConnectNetworkDevice ("NET-1");
    post ({ CommandType::SendFullState });
    ASSERT_TRUE (drained (15000));
    ASSERT_TRUE (link->getNetworkControl().isConnected());
    EXPECT_TRUE (unit.waitForDatagram ([] (const auto& d) { return d.bytes.size() == 78; }, 2000));
    ASSERT_TRUE (pumpUntil ([this] { return link->getFirmwareVersion() == FirmwareVersion { 1, 0, 5 }; }));

    link->setParameter ("gain_mid_right", 10.0f); // index 21, step 40
    EXPECT_TRUE (unit.waitForDatagram ({ 21, 40 }, 2000));

    // A six-byte version-like message changes nothing; the drop ends the link.
    unit.sendToHost ({ 39, 3, 9, 9, 9, 9 });
    unit.sendControl (6, 30); // gain_input_left +10
    ASSERT_TRUE (pumpUntil ([this] { return plain ("gain_input_left") == 10.0f; }));
    EXPECT_EQ (link->getFirmwareVersion(), (FirmwareVersion { 1, 0, 5 }));

    unit.dropLink();
    ASSERT_TRUE (pumpUntil ([this] { return ! link->getNetworkControl().isConnected(); }));
}

TEST_F (RemoteControlFixture, StoppingDuringASilentConnectReturnsWithinTheLimit)
{
    SimulatedNetworkUnit::Options options;
    options.connectReply = SimulatedNetworkUnit::ConnectReply::silence;
    SimulatedNetworkUnit unit (options);
    NetworkDiscovery::discoveredDevices().set ("NET-1", { "127.0.0.1", "NET-1", seenDevice });
    link->getCommandQueue().postConnectNetworkDevice ("NET-1");
    ASSERT_TRUE (unit.waitForDatagram ({ 39, 1 }, 5000));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    link.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 1000.0);
}

namespace
{
// Notes every change of the parameter state and the thread it came on. The plain
// counter is what ThreadSanitizer watches: a change fired on the worker races with the
// message thread's reads.
struct StateListener : juce::ValueTree::Listener
{
    int changes = 0;
    std::atomic<int> offMessageThread { 0 };

    void note()
    {
        ++changes;
        if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++offMessageThread;
    }
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { note(); }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { note(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { note(); }
    void valueTreeRedirected (juce::ValueTree&) override { note(); }
};
} // namespace

TEST_F (RemoteControlFixture, TheParameterStateChangesOnlyOnTheMessageThread)
{
    Bytes unitState (61, 20);
    unitState[34] = 0;
    unitState[5] = 40; // gain_hi_left +10
    const auto unit = plugUsbUnit ("SER-1", unitState);
    connectUsb ("SER-1");

    StateListener listener;
    parameters.state.addListener (&listener);
    // Each round leaves a parameter change unflushed into the tree, then gives the worker
    // everything that reads or moves the parameters: a restore of the unit's state, a
    // full state, a change to send, unit messages and a mode message from the unit.
    for (int round = 0; round < 20; ++round)
    {
        setPlain ("gain_mid_left", static_cast<float> (round % 5));
        post ({ CommandType::RestoreDeviceState });
        post ({ CommandType::SendFullState });
        link->setParameter ("gain_lo_right", static_cast<float> (round % 7));
        tk4sim_send_control (unit, 6, 20 + round % 3);
        tk4sim_send_control (unit, 34, round % 3);
        pumpMessages (5);
    }
    ASSERT_TRUE (drained());
    ASSERT_TRUE (pumpUntil ([this] { return plain ("gain_hi_left") == 10.0f; }));
    pumpMessages (50);
    parameters.state.removeListener (&listener);

    EXPECT_GT (listener.changes, 0);
    EXPECT_EQ (listener.offMessageThread.load(), 0);
}

TEST_F (RemoteControlFixture, ABurstOfChangesEndsAtTheLastValueOnBothTransports)
{
    // 10,000 changes of one control, none at +10 dB until the last.
    const auto burst = [this]
    {
        for (int i = 0; i < 10000; ++i)
            link->setParameter ("gain_mid_right", static_cast<float> (i % 20) - 10.0f);
        link->setParameter ("gain_mid_right", 10.0f); // index 21, step 40
        EXPECT_LE (link->getCommandQueue().getPendingParameterChanges(), 1);
        EXPECT_EQ (link->getCommandQueue().getDeque().size(), 0u);
    };

    const auto usbUnit = plugUsbUnit ("SER-1");
    connectUsb ("SER-1");
    burst();
    ASSERT_TRUE (drained());
    Bytes state (61);
    tk4sim_get_state (usbUnit, state.data());
    EXPECT_EQ (state[21], 40);

    // The host sends each change the worker takes, as many as a few thousand datagrams
    // when a slowed or loaded machine lets it take most of them; the unit's thread may
    // read none of them meanwhile. The system's default buffer then drops the later
    // ones, the last value among them, so the unit's socket holds them all.
    SimulatedNetworkUnit::Options options;
    options.receiveBufferBytes = 16 << 20;
    SimulatedNetworkUnit unit (options);
    ASSERT_TRUE (unit.isListening());
    NetworkDiscovery::discoveredDevices().set ("NET-1", { "127.0.0.1", "NET-1", seenDevice });
    link->getCommandQueue().postConnectNetworkDevice ("NET-1");
    ASSERT_TRUE (drained (15000));
    ASSERT_TRUE (link->getNetworkControl().isConnected());
    burst();
    EXPECT_TRUE (unit.waitForDatagram ({ 21, 40 }, 5000));
}

// A transfer that fails is the unplug it is, however quickly the unit came back: the
// dead handle is closed at once, never used again, and the loss is told once to the
// device manager, which opens the unit anew.
TEST_F (RemoteControlFixture, AFailedReadOrWriteClosesTheUnitAsUnplugged)
{
    for (const bool noticedByWrite : { false, true })
    {
        const auto unit = plugUsbUnit ("SER-1");
        connectUsb ("SER-1");
        EXPECT_FALSE (link->takeUsbDeviceLost());
        if (noticedByWrite)
            link->stopThread (2000); // no poll before the write
        const auto deadCalls = tk4sim_dead_handle_calls();

        tk4sim_unplug (unit);
        tk4sim_replug (unit);
        if (noticedByWrite)
        {
            link->setParameter ("gain_lo_left", 5.0f);
            link->startThread();
        }
        ASSERT_TRUE (waitUntil ([this] { return ! link->isUsbConnected(); }, 5000, 1)) << noticedByWrite;
        EXPECT_TRUE (link->takeUsbDeviceLost());
        EXPECT_FALSE (link->takeUsbDeviceLost()) << "told more than once";
        EXPECT_EQ (link->getFirmwareVersion(), FirmwareVersion {});
        pumpMessages (20);
        EXPECT_EQ (tk4sim_dead_handle_calls() - deadCalls, 1) << noticedByWrite;
        tk4sim_reset();
    }
}

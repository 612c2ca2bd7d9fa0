// A whole processor working a simulated USB unit, for what only the editor asks of the
// link (brightness, the restore of the unit's own state, the unit's network settings):
// the commands are posted as the editor posts them, and the unit tells what arrived.
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/SimulatedUsbUnit.h"
#include "support/UsbUnitReports.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using testing_support::pumpUntil;
using testing_support::waitUntil;

namespace
{
using Bytes = std::vector<std::uint8_t>;
constexpr const char* serial = "TK4-INPROC-1";

class ProcessorUsbE2e : public ::testing::Test
{
protected:
    ProcessorUsbE2e()
    {
        tk4sim_reset();
        unit = tk4sim_add_unit (serial, TK4SIM_DEFAULT_PRODUCT_ID);
        unitState = testing_support::unitStateUnlikeTheDefaults (processor->getControlIndexToParameterId(), 120);
        tk4sim_set_state (unit, unitState.data());
        tk4sim_set_version (unit, 1, 2, 3);
    }

    ~ProcessorUsbE2e() override
    {
        processor.reset();
        tk4sim_reset();
    }

    void connect()
    {
        // As the device selector does when the user picks the unit.
        processor->getDeviceManager().selectDevice (serial, true);
        ASSERT_TRUE (pumpUntil ([this] { return tk4sim_is_open (unit) != 0 && queueDrained(); }, 15000));
        ASSERT_TRUE (processor->getRemoteControl().isUsbConnected());
    }

    bool queueDrained() { return processor->getRemoteControl().getCommandQueue().isEmpty(); }

    void post (const Command& command) { processor->getRemoteControl().getCommandQueue().post (command); }

    std::vector<Bytes> reports() { return testing_support::reportsWrittenTo (unit); }

    bool parametersMatch (const Bytes& state) { return testing_support::parametersMatch (*processor, state); }

    std::unique_ptr<AudioPluginAudioProcessor> processor = std::make_unique<AudioPluginAudioProcessor>();
    int unit = 0;
    Bytes unitState;
};
} // namespace

TEST_F (ProcessorUsbE2e, BrightnessGoesOutAsItsControlReport)
{
    connect();
    {
        const juce::ScopedLock sl (processor->getRemoteControl().getNetworkInfo().lock);
        EXPECT_EQ (processor->getRemoteControl().getNetworkInfo().brightness, 120); // as the unit reported it
    }
    tk4sim_clear_reports (unit);

    post ({ CommandType::SetBrightness, 37, 200.0f });
    ASSERT_TRUE (pumpUntil ([this] {
        for (const auto& r : reports())
            if (r == Bytes { 0x02, 37, 200 })
                return true;
        return false;
    }));
    const juce::ScopedLock sl (processor->getRemoteControl().getNetworkInfo().lock);
    EXPECT_EQ (processor->getRemoteControl().getNetworkInfo().brightness, 200);
}

TEST_F (ProcessorUsbE2e, RestoreMovesTheParametersToTheStateTheUnitHadAtConnect)
{
    connect();
    ASSERT_FALSE (parametersMatch (unitState)) << "the connect sends the plug-in's state; it takes none";
    Bytes sentAtConnect (61);
    tk4sim_get_state (unit, sentAtConnect.data());
    EXPECT_TRUE (parametersMatch (sentAtConnect));

    post ({ CommandType::RestoreDeviceState });
    EXPECT_TRUE (pumpUntil ([this] { return parametersMatch (unitState); }));

    // Each restored parameter goes back to the unit like any other change.
    EXPECT_TRUE (pumpUntil ([this] {
        Bytes now (61);
        tk4sim_get_state (unit, now.data());
        return queueDrained() && Bytes (now.begin(), now.begin() + 35) == Bytes (unitState.begin(), unitState.begin() + 35);
    }));
}

TEST_F (ProcessorUsbE2e, NetworkSettingsGoOutAsTheTwentyByteReport)
{
    connect();

    struct Case { const char* ip; const char* mac; const char* subnet; const char* gateway; Bytes report; };
    const Case cases[] {
        { "192.168.1.20", "00:1A:2B:3C:4D:5E", "255.255.255.0", "192.168.1.1",
          { 0x04, 0x03, 192, 168, 1, 20, 255, 255, 255, 0, 192, 168, 1, 1, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E } },
        { "Automatic", "Automatic", "Automatic", "Automatic",
          { 0x04, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "10.0.0.5", "Automatic", "255.0.0.0", "10.0.0.1",
          { 0x04, 0x03, 10, 0, 0, 5, 255, 0, 0, 0, 10, 0, 0, 1, 0, 0, 0, 0, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        processor->getRemoteControl().getNetworkControl().sendNetworkSettings (c.ip, c.mac, c.subnet, c.gateway);
        EXPECT_TRUE (pumpUntil ([&] {
            Bytes report (32);
            report.resize (static_cast<size_t> (tk4sim_get_network_settings (unit, report.data(), 32)));
            return report == c.report;
        })) << c.ip;
    }
}

TEST_F (ProcessorUsbE2e, NetworkSettingsNeedTheUnitOnUsb)
{
    processor->getRemoteControl().getNetworkControl().sendNetworkSettings ("192.168.1.20", "Automatic", "255.255.255.0", "192.168.1.1");
    ASSERT_TRUE (pumpUntil ([this] { return queueDrained(); }));
    Bytes report (32);
    EXPECT_EQ (tk4sim_get_network_settings (unit, report.data(), 32), 0);
}

namespace
{
// A host that spends half a millisecond on every change the plug-in reports, as a DAW
// does while it records automation and updates its own displays.
struct BusyHost : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        std::this_thread::sleep_for (std::chrono::microseconds (500));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};
} // namespace

// The unit's panel switches to Stereo: the link copies the first channel onto the second,
// and each copy goes out over USB as the whole control block while the mode parameter has
// not followed the unit yet. Every block must carry the unit's mode.
TEST_F (ProcessorUsbE2e, AModeTheUnitReportsStaysOnTheUnit)
{
    connect();
    for (const auto* id : { "gain_lo_left", "gain_mid_left", "gain_hi_left", "gain_input_left", "gain_output_left", "lo_left", "hi_cut_left" })
        processor->getParameterState().getParameter (id)->setValueNotifyingHost (0.25f);
    ASSERT_TRUE (pumpUntil ([this] { return queueDrained(); }));
    testing_support::pumpMessages (50);

    BusyHost host;
    processor->addListener (&host);
    tk4sim_clear_reports (unit);
    tk4sim_send_control (unit, 34, 1);
    ASSERT_TRUE (pumpUntil ([this] { return processor->getParameterState().getParameter ("mode")->getValue() == 0.5f; }));
    ASSERT_TRUE (pumpUntil ([this] { return queueDrained(); }));
    testing_support::pumpMessages (50);
    processor->removeListener (&host);

    EXPECT_EQ (processor->getParameterState().getParameter ("gain_lo_right")->getValue(), 0.25f);
    int fullStates = 0;
    for (const auto& r : reports())
        if (r.size() == 63 && r[0] == 0x04 && r[1] == 0x01)
        {
            ++fullStates;
            EXPECT_EQ (r[2 + 34], 1) << "full state " << fullStates;
        }
    EXPECT_GT (fullStates, 0);
    Bytes now (61);
    tk4sim_get_state (unit, now.data());
    EXPECT_EQ (now[34], 1);
}

// A silent unit keeps the worker in a connect's reads, 200 ms each. What the message
// thread (the processor's and the editor's timers, the device selector) and the host's
// threads ask of the link meanwhile must not wait for them.
TEST_F (ProcessorUsbE2e, NothingWaitsForASilentUnitsConnect)
{
    tk4sim_set_answer_mode (unit, TK4SIM_ANSWER_NEVER, 0);
    processor->getRemoteControl().refreshUsbDevices();
    const auto readsBefore = tk4sim_read_waits();
    processor->getRemoteControl().getCommandQueue().postConnectUsb (serial);
    // The second read (the version's) caught as it starts leaves the calls most of its time.
    ASSERT_TRUE (waitUntil ([&] { return tk4sim_read_waits() >= readsBefore + 2 && tk4sim_waiting_reads() > 0; }, 5000, 0));
    const auto read = tk4sim_read_waits();
    const auto sameReadWaiting = [read] { return tk4sim_waiting_reads() > 0 && tk4sim_read_waits() == read; };

    auto& link = processor->getRemoteControl();
    auto& devices = processor->getDeviceManager();
    const std::pair<const char*, std::function<void()>> calls[] {
        { "the link's isUsbConnected", [&] { link.isUsbConnected(); } },
        { "the link's hasUsbOpenFailed", [&] { link.hasUsbOpenFailed (serial); } },
        { "the device manager's update", [&] { devices.update(); } },
        { "the device manager's isUsbConnected", [&] { devices.isUsbConnected(); } },
        { "getStateInformation", [&] { juce::MemoryBlock block; processor->getStateInformation (block); } },
    };
    for (const auto& [name, call] : calls)
    {
        call();
        EXPECT_TRUE (sameReadWaiting()) << name << " waited for the read";
    }
}

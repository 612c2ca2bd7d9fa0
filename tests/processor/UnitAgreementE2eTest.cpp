// A whole processor working a simulated unit, over USB and over the network: once nothing
// moves, the unit runs exactly what the parameters show, whatever crossed on the way. The
// message thread is the test's own, so not running it holds back the unit's reports
// while the host's changes go out, as a busy DAW does.
#include "processor/PluginProcessor.h"
#include "core/PresetStore.h"
#include "link/NetworkDiscovery.h"
#include "support/MessagePump.h"
#include "support/ScopedHome.h"
#include "support/SimulatedNetworkUnit.h"
#include "support/SimulatedUsbUnit.h"
#include "support/UnitTraffic.h"
#include "support/UsbUnitReports.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

using testing_support::pumpMessages;
using testing_support::pumpUntil;
using testing_support::SimulatedNetworkUnit;
using testing_support::waitUntil;

namespace
{
using Bytes = std::vector<std::uint8_t>;
constexpr const char* unitId = "TK4-AGREE-1";
constexpr int gainLoLeft = 3, gainMidLeft = 4, gainLoRight = 20, gainMidRight = 21, mode = 34;
constexpr std::uint8_t dualMono = 0, stereo = 1;

enum class Transport
{
    usb,
    network
};

void PrintTo (Transport transport, std::ostream* out)
{
    *out << (transport == Transport::usb ? "USB" : "network");
}

std::string transportName (const ::testing::TestParamInfo<Transport>& info)
{
    return info.param == Transport::usb ? "Usb" : "Network";
}

class UnitAgreement : public ::testing::TestWithParam<Transport>
{
protected:
    UnitAgreement()
    {
        tk4sim_reset();
        NetworkDiscovery::discoveredDevices().clear();
    }

    ~UnitAgreement() override
    {
        processor.reset(); // unload before the unit goes
        networkUnit.reset();
        NetworkDiscovery::discoveredDevices().clear();
        tk4sim_reset();
    }

    bool onUsb() const { return GetParam() == Transport::usb; }

    // The host's defaults, which the unit also holds.
    Bytes defaultState()
    {
        Bytes state (SimulatedNetworkUnit::stateSize, 0);
        for (const auto& [index, id] : map())
            state[static_cast<size_t> (index)] = static_cast<std::uint8_t> (hostStep (id));
        return state;
    }

    // As the device selector connects the unit the user picks.
    void connect (const Bytes& unitState)
    {
        plugIn (unitState);
        connectToUnit();
    }

    void plugIn (const Bytes& unitState)
    {
        if (onUsb())
        {
            usbUnit = tk4sim_add_unit (unitId, TK4SIM_DEFAULT_PRODUCT_ID);
            tk4sim_set_state (usbUnit, unitState.data());
        }
        else
        {
            SimulatedNetworkUnit::Options options;
            std::copy_n (unitState.begin(), SimulatedNetworkUnit::stateSize, options.initialState.begin());
            networkUnit = std::make_unique<SimulatedNetworkUnit> (options);
            ASSERT_TRUE (networkUnit->isListening());
            NetworkDiscovery::discoveredDevices().set (unitId, { "127.0.0.1", unitId, seenDevice });
        }
    }

    // The link connects the unit it has again, as when the device manager follows it
    // from one transport to the other, while a knob turned just before is reported: the
    // report crosses the whole state that the connect sends.
    void connectAgainWhileAKnobIsReported (int index, int step)
    {
        turn (index, step, true);
        auto& queue = link().getCommandQueue();
        if (onUsb())
        {
            queue.postDisconnectUsb();
            queue.postConnectUsb (unitId);
        }
        else
        {
            link().getNetworkControl().disconnect();
            queue.postConnectNetworkDevice (unitId);
            queue.post ({ CommandType::SendFullState });
        }
        ASSERT_TRUE (pumpUntil ([this] { return isConnected() && isQuiet(); }, 10000));
    }

    void connectToUnit()
    {
        processor->getDeviceManager().selectDevice (unitId, true);
        ASSERT_TRUE (pumpUntil ([this] { return isConnected() && isQuiet(); }, 20000));
        settle();
    }

    RemoteControl& link() { return dynamic_cast<RemoteControl&> (processor->getRemoteControl()); }
    const std::map<int, std::string>& map() { return processor->getControlIndexToParameterId(); }

    bool isConnected()
    {
        return onUsb() ? link().isUsbConnected() : link().getNetworkControl().isConnected();
    }

    bool isQuiet()
    {
        return link().getCommandQueue().isEmpty() && link().getUnappliedReportCount() == 0 && link().getSendBacksWaiting() == 0;
    }

    // Runs the message thread until nothing is left to send, to apply or to send back, and
    // a while longer for what is under way to arrive: the unit's reports, and at the end
    // what the link sent last.
    void settle()
    {
        ASSERT_TRUE (pumpUntil ([this] { return isQuiet(); }, 10000));
        pumpMessages (100);
        ASSERT_TRUE (pumpUntil ([this] { return isQuiet(); }, 10000));
        pumpMessages (50);
    }

    // Without running the message thread: the worker has read so many of the unit's
    // reports that the message thread has not applied.
    void waitUntilReadButNotApplied (int reports)
    {
        ASSERT_TRUE (waitUntil ([&] { return link().getUnappliedReportCount() >= reports; }, 5000, 1));
    }

    // A knob turned on the unit's panel.
    void turn (int index, int step, bool crossesTheHostsNextChange = false)
    {
        if (onUsb())
            tk4sim_turn_control (usbUnit, index, step, crossesTheHostsNextChange ? TK4SIM_REPORT_AFTER_NEXT_HOST_CHANGE : TK4SIM_REPORT_NOW);
        else
            networkUnit->turnControl (static_cast<std::uint8_t> (index), static_cast<std::uint8_t> (step),
                                      crossesTheHostsNextChange ? SimulatedNetworkUnit::ReportTiming::afterNextHostChange
                                                                : SimulatedNetworkUnit::ReportTiming::now);
    }

    void releaseHeldReports()
    {
        if (onUsb())
            tk4sim_release_held_reports (usbUnit);
        else
            networkUnit->releaseHeldReports();
    }

    Bytes unitState()
    {
        Bytes state (SimulatedNetworkUnit::stateSize, 0);
        if (onUsb())
            tk4sim_get_state (usbUnit, state.data());
        else
        {
            const auto held = networkUnit->getState();
            state.assign (held.begin(), held.end());
        }
        return state;
    }

    std::vector<testing_support::ControlWrite> controlWrites()
    {
        return onUsb() ? testing_support::controlWritesTo (usbUnit) : testing_support::controlWritesTo (*networkUnit);
    }

    // The steps the host wrote to one control since the given time.
    std::vector<int> stepsWrittenTo (int control, testing_support::SteadyTime since)
    {
        std::vector<int> steps;
        for (const auto& write : controlWrites())
            if (write.control == control && write.time >= since)
                steps.push_back (write.step);
        return steps;
    }

    // Only the turns to steps that the predicate accepts count.
    std::vector<std::string> staleWrites (const std::vector<int>& controls, std::chrono::milliseconds slack,
                                          const std::function<bool (int step)>& countsTurnTo = {})
    {
        auto turns = onUsb() ? testing_support::knobTurnsOf (usbUnit) : testing_support::knobTurnsOf (*networkUnit);
        if (countsTurnTo)
            turns.erase (std::remove_if (turns.begin(), turns.end(), [&] (const auto& turn) { return ! countsTurnTo (turn.step); }), turns.end());
        return testing_support::staleWrites (controlWrites(), turns, controls, slack);
    }

    // The random test's knob steps: 1 modulo 4 on the first channel, 3 modulo 4 on the
    // second (n from 0 to 9).
    static int knobStep (int index, int n) { return (index < 17 ? 1 : 3) + 4 * n; }
    static bool firstChannelKnobStep (int step) { return step % 4 == 1; }

    // A first-channel preset with the given steps, saved while nothing is connected; the
    // parameters are back at the steps they held.
    void savePreset (const juce::String& name, const std::map<int, int>& steps)
    {
        std::map<int, int> before;
        for (const auto& [index, step] : steps)
        {
            before[index] = hostStep (index);
            hostSets (index, step);
        }
        ASSERT_TRUE (presets.savePreset (name, "left").wasOk());
        for (const auto& [index, step] : before)
            hostSets (index, step);
    }

    // As a preset strip loads one: the parameters change, then the whole state goes out.
    void loadPresetIntoFirstChannel (const juce::String& name)
    {
        ASSERT_TRUE (presets.loadPreset (name, "left"));
        link().getCommandQueue().post ({ CommandType::SendFullState });
    }

    juce::RangedAudioParameter& parameterAt (int index) { return *processor->getParameterState().getParameter (map().at (index)); }

    // The step of the value the host shows.
    int hostStep (const std::string& id)
    {
        auto* parameter = processor->getParameterState().getParameter (id);
        return findParameterInfo (id)->converter->toDevice (parameter->convertFrom0to1 (parameter->getValue()));
    }
    int hostStep (int index) { return hostStep (map().at (index)); }

    // The host (automation, an editor control) sets a control to a step of the unit.
    void hostSets (int index, int step)
    {
        auto& parameter = parameterAt (index);
        const auto plain = findParameterInfo (map().at (index))->converter->fromDevice (step);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plain));
    }

    // Every control where the unit runs another value than the host shows. In Stereo the
    // unit runs the first channel's settings on both, and the second channel's changes
    // are not sent, so the second channel is compared outside Stereo only.
    std::vector<std::string> disagreements()
    {
        const auto state = unitState();
        const auto inStereo = hostStep (mode) == stereo;
        std::vector<std::string> found;
        for (const auto& [index, id] : map())
        {
            if (inStereo && index >= 17 && index < 34)
                continue;
            if (hostStep (id) != state[static_cast<size_t> (index)])
                found.push_back (id + ": host " + std::to_string (hostStep (id)) + ", unit " + std::to_string (state[static_cast<size_t> (index)]));
        }
        return found;
    }

    testing_support::ScopedHome home;
    std::unique_ptr<AudioPluginAudioProcessor> processor = std::make_unique<AudioPluginAudioProcessor>();
    PresetStore presets { processor->getParameterState() };
    int usbUnit = 0;
    std::unique_ptr<SimulatedNetworkUnit> networkUnit;
};

using Disagreements = std::vector<std::string>;
} // namespace

// The unit reports +5 dB; before the message thread has put it on the parameter, the
// host sets -5 dB, which goes out. The report then lands on the parameter: the unit must
// follow it.
TEST_P (UnitAgreement, AReportAndAHostChangeCrossingInTheHostEndOnTheReportedValue)
{
    connect (defaultState());

    turn (gainLoLeft, 30);
    waitUntilReadButNotApplied (1);
    hostSets (gainLoLeft, 10);
    ASSERT_TRUE (waitUntil ([this] { return unitState()[gainLoLeft] == 10; }, 5000, 1));

    settle();
    EXPECT_EQ (hostStep (gainLoLeft), 30);
    EXPECT_EQ (disagreements(), Disagreements {});
}

// The unit's report leaves before the host's change arrives, and reaches the host after
// the change went out: the unit runs the host's value, the host then shows the report.
TEST_P (UnitAgreement, AReportAndAHostChangeCrossingOnTheWireEndTogether)
{
    connect (defaultState());

    turn (gainLoLeft, 30, true);
    hostSets (gainLoLeft, 10);
    settle();
    EXPECT_EQ (hostStep (gainLoLeft), 30);
    EXPECT_EQ (disagreements(), Disagreements {});
}

// The host moves a control away from what the unit reported and back at once: the
// return is a change of the host's, not an echo of the unit's.
TEST_P (UnitAgreement, AHostChangeBackToTheReportedValueGoesOut)
{
    connect (defaultState());
    turn (gainLoLeft, 30);
    ASSERT_TRUE (pumpUntil ([this] { return hostStep (gainLoLeft) == 30; }));

    hostSets (gainLoLeft, 10);
    ASSERT_TRUE (waitUntil ([this] { return unitState()[gainLoLeft] == 10; }, 5000, 1));
    hostSets (gainLoLeft, 30);
    settle();
    EXPECT_EQ (unitState()[gainLoLeft], 30);
    EXPECT_EQ (disagreements(), Disagreements {});
}

// In Stereo the unit switches to Dual Mono and at once turns a second-channel knob; the
// message thread sees both reports only after the worker has read them. The knob is the
// second channel's, since that is the mode the unit was in when it was turned.
TEST_P (UnitAgreement, TheUnitLeavingStereoAndTurningASecondChannelKnobMovesThatKnob)
{
    connect (defaultState());
    hostSets (mode, stereo);
    settle();
    ASSERT_EQ (unitState()[mode], stereo);
    const auto firstChannel = hostStep (gainLoLeft);

    turn (mode, dualMono);
    turn (gainLoRight, 36);
    waitUntilReadButNotApplied (2);
    settle();

    EXPECT_EQ (hostStep (mode), dualMono);
    EXPECT_EQ (hostStep (gainLoRight), 36);
    EXPECT_EQ (hostStep (gainLoLeft), firstChannel);
    EXPECT_EQ (disagreements(), Disagreements {});
}

// "Restore Previous Hardware State" from Stereo to the unit's own Dual Mono state: the
// parameters change in ID order, the mode last, so the second channel changes while the
// mode still says Stereo. The unit must end holding the whole restored state.
TEST_P (UnitAgreement, ARestoreFromStereoLeavesTheWholeRestoredStateOnTheUnit)
{
    auto unitsOwn = testing_support::unitStateUnlikeTheDefaults (map(), 120);
    unitsOwn[mode] = dualMono;
    connect (unitsOwn);
    hostSets (mode, stereo);
    settle();

    link().getCommandQueue().post ({ CommandType::RestoreDeviceState }); // as the settings page does
    settle();
    EXPECT_TRUE (testing_support::parametersMatch (*processor, unitsOwn));
    EXPECT_EQ (disagreements(), Disagreements {});
}

// Two threads set one parameter at once; the one that read the older value calls the
// processor last. What the unit ends on is what the parameter holds.
TEST_P (UnitAgreement, AChangeNotifiedLateWithAnOlderValueLeavesTheParametersValue)
{
    connect (defaultState());
    hostSets (gainLoLeft, 30);
    settle();

    const auto older = findParameterInfo (map().at (gainLoLeft))->converter->fromDevice (10);
    processor->parameterChanged (map().at (gainLoLeft), older);
    settle();
    EXPECT_EQ (hostStep (gainLoLeft), 30);
    EXPECT_EQ (disagreements(), Disagreements {});
}

// The host sets a control, and within the crossing window the user turns that knob on the
// unit through twenty steps, while the host takes the unit's reports three at a time. The
// turn may have crossed the host's change, so the unit gets the knob's step back once,
// and never a step that the knob has already left.
TEST_P (UnitAgreement, AKnobTurnedJustAfterAHostChangeGoesBackOnceAndNeverStale)
{
    connect (defaultState());
    hostSets (gainLoLeft, 10);
    ASSERT_TRUE (waitUntil ([this] { return unitState()[gainLoLeft] == 10; }, 5000, 1));

    const auto turnStarted = std::chrono::steady_clock::now();
    for (int step = 11; step <= 30; ++step)
    {
        turn (gainLoLeft, step);
        std::this_thread::sleep_for (std::chrono::milliseconds (8));
        if (step % 3 == 0)
            pumpMessages();
    }
    settle();

    EXPECT_LE (stepsWrittenTo (gainLoLeft, turnStarted).size(), 1u) << "the unit's own turn went back step by step";
    EXPECT_EQ (staleWrites ({ gainLoLeft }, std::chrono::milliseconds (5)), Disagreements {});
    EXPECT_EQ (hostStep (gainLoLeft), 30);
    EXPECT_EQ (disagreements(), Disagreements {});
}

namespace
{
// The host's automation thread sets the parameter after the message thread has put the
// unit's report on it and before the framework reads the value back for its listeners:
// this listener runs first, and returns once the automation's value is in.
class AutomationDuringReport : public juce::AudioProcessorParameter::Listener
{
public:
    AutomationDuringReport (juce::RangedAudioParameter& p, float reported, float automated)
        : parameter (p), reportedValue (reported), automatedValue (automated)
    {
        parameter.addListener (this);
    }

    ~AutomationDuringReport() override
    {
        parameter.removeListener (this);
        if (automation.joinable())
            automation.join();
    }

    void parameterValueChanged (int, float newValue) override
    {
        if (automation.joinable() || newValue != reportedValue || ! juce::MessageManager::getInstance()->isThisTheMessageThread())
            return;
        automation = std::thread ([this] { parameter.setValueNotifyingHost (automatedValue); });
        waitUntil ([this] { return parameter.getValue() == automatedValue; }, 5000, 0);
    }

    void parameterGestureChanged (int, bool) override {}

private:
    juce::RangedAudioParameter& parameter;
    const float reportedValue, automatedValue;
    std::thread automation;
};
} // namespace

TEST_P (UnitAgreement, AHostChangeMadeWhileAReportIsAppliedIsTheHosts)
{
    connect (defaultState());
    auto& parameter = parameterAt (gainLoLeft);
    const auto normalised = [&] (int step) { return parameter.convertTo0to1 (findParameterInfo (map().at (gainLoLeft))->converter->fromDevice (step)); };
    {
        AutomationDuringReport automation (parameter, normalised (31), normalised (10));
        turn (gainLoLeft, 31);
        settle();
    }
    settle();
    EXPECT_EQ (hostStep (gainLoLeft), 10);
    EXPECT_EQ (disagreements(), Disagreements {});
}

// A knob turned on the unit while it is being connected: its report crosses the whole
// state that the connect sends. The unit ends on the knob's step, which the host shows.
TEST_P (UnitAgreement, AKnobTurnedWhileTheUnitIsConnectedKeepsItsStep)
{
    plugIn (defaultState());
    turn (gainLoLeft, 31, true);
    connectToUnit();
    settle();
    EXPECT_EQ (hostStep (gainLoLeft), 31);
    EXPECT_EQ (disagreements(), Disagreements {});
}

// A first-channel preset loads while a second-channel knob's report is on its way: the
// whole state of the load carried the knob's old step.
TEST_P (UnitAgreement, APresetLoadedWhileAKnobIsReportedKeepsTheKnobsStep)
{
    savePreset ("Crossing", { { gainLoLeft, 24 }, { gainMidLeft, 26 } });
    connect (defaultState());

    turn (gainLoRight, 31, true);
    loadPresetIntoFirstChannel ("Crossing");
    settle();
    EXPECT_EQ (hostStep (gainLoLeft), 24);
    EXPECT_EQ (hostStep (gainLoRight), 31);
    EXPECT_EQ (disagreements(), Disagreements {});
}

namespace
{
class UsbWholeState : public UnitAgreement
{
};
} // namespace

// Over USB every change of the host writes the whole control block, so a change of one
// control carries every other control's step: a knob turned meanwhile is overwritten.
TEST_P (UsbWholeState, AKnobReportedWhileTheHostChangesAnotherControlKeepsItsStep)
{
    connect (defaultState());
    turn (gainMidLeft, 31, true);
    hostSets (gainLoLeft, 10);
    settle();
    EXPECT_EQ (hostStep (gainMidLeft), 31);
    EXPECT_EQ (disagreements(), Disagreements {});
}

INSTANTIATE_TEST_SUITE_P (Usb, UsbWholeState, ::testing::Values (Transport::usb), transportName);

// After a connect that a knob's report crosses, the unit's panel, the host's automation on
// a thread of its own and the message thread (editor changes, preset loads, the unit's
// reports, held back at random) change a few controls and the mode from both sides at
// random moments. Once quiet, both sides agree; and no write ever carried a step that
// the first low-gain knob had left a while before. The first channel's knobs turn to
// steps of 1 modulo 4, the second's to 3 modulo 4 and the host to even steps, so that a
// first-channel step written is that knob's. Left out of the check: the second channel's
// turns (in Stereo a second-channel knob moves the first channel's setting, and which of
// the two its report names depends on the mode, which may itself be crossing), and the
// mid gain that the automation thread also sets (a thread held up between reading a
// parameter back and posting it delivers the value it read late, and the newer one next).
TEST_P (UnitAgreement, RandomInterleavingsEndInAgreement)
{
    savePreset ("Even A", { { gainLoLeft, 8 }, { gainMidLeft, 30 } });
    savePreset ("Even B", { { gainLoLeft, 36 }, { gainMidLeft, 2 } });
    connect (defaultState());
    const int controls[] { gainLoLeft, gainMidLeft, gainLoRight, gainMidRight };
    const auto evenStep = [] (int step) { return 2 * (step / 2); };

    for (const unsigned seed : { 1u, 2u, 3u, 4u })
    {
        std::mt19937 random (seed);
        const auto pick = [&random] (int count) { return static_cast<int> (random() % static_cast<unsigned> (count)); };
        connectAgainWhileAKnobIsReported (gainMidLeft, knobStep (gainMidLeft, pick (10)));

        std::atomic<bool> running { true };
        std::thread automation ([&, seed] {
            std::mt19937 own (seed * 7919u);
            while (running)
            {
                const auto index = own() % 2 == 0 ? gainMidLeft : gainMidRight;
                auto& parameter = parameterAt (index);
                const auto plain = findParameterInfo (map().at (index))->converter->fromDevice (evenStep (static_cast<int> (own() % 41)));
                parameter.setValueNotifyingHost (parameter.convertTo0to1 (plain));
                std::this_thread::sleep_for (std::chrono::microseconds (own() % 3000));
            }
        });

        for (int step = 0; step < 200; ++step)
        {
            const auto roll = pick (100);
            if (roll < 30)
            {
                const auto index = controls[pick (4)];
                turn (index, knobStep (index, pick (10)), pick (5) == 0);
            }
            else if (roll < 35)
                turn (mode, pick (3));
            else if (roll < 58)
                hostSets (pick (2) == 0 ? gainLoLeft : gainLoRight, evenStep (pick (41)));
            else if (roll < 63)
                hostSets (mode, pick (3));
            else if (roll < 82)
                pumpMessages (pick (4));
            else if (roll < 86)
                loadPresetIntoFirstChannel (pick (2) == 0 ? "Even A" : "Even B");
            else
                std::this_thread::sleep_for (std::chrono::milliseconds (pick (20))); // held back
        }

        running = false;
        automation.join();
        releaseHeldReports(); // what is still on the wire arrives
        settle();
        EXPECT_EQ (disagreements(), Disagreements {}) << "seed " << seed;
        EXPECT_EQ (staleWrites ({ gainLoLeft }, std::chrono::milliseconds (20), firstChannelKnobStep), Disagreements {})
            << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P (BothTransports, UnitAgreement, ::testing::Values (Transport::usb, Transport::network), transportName);

namespace
{
class UsbReplug : public UnitAgreement
{
};
} // namespace

// A loose cable or a hub reset: the unit goes and comes back within one of the device
// manager's updates, so no list of units ever shows it missing. The old handle stays
// dead; the link must notice, leave it alone and open the unit again.
TEST_P (UsbReplug, AQuickUnplugAndReplugIsConnectedAgain)
{
    connect (defaultState());
    const auto opens = tk4sim_open_count (usbUnit);
    const auto deadCalls = tk4sim_dead_handle_calls();

    tk4sim_unplug (usbUnit);
    tk4sim_replug (usbUnit);
    ASSERT_TRUE (pumpUntil ([&] { return tk4sim_open_count (usbUnit) > opens && isConnected() && isQuiet(); }, 10000))
        << "the dead handle still counts as connected";
    EXPECT_EQ (tk4sim_dead_handle_calls() - deadCalls, 1) << "the dead handle was used again";
    settle();

    hostSets (gainLoLeft, 33);
    settle();
    EXPECT_EQ (unitState()[gainLoLeft], 33);
    turn (gainMidLeft, 7);
    EXPECT_TRUE (pumpUntil ([this] { return hostStep (gainMidLeft) == 7; }));
    settle();
    EXPECT_EQ (disagreements(), Disagreements {});
}

INSTANTIATE_TEST_SUITE_P (Usb, UsbReplug, ::testing::Values (Transport::usb), transportName);

// What a plug-in instance costs its host: how soon a parameter change reaches the unit,
// how much CPU idle instances burn, how long an instance takes to build and tear down,
// and how much memory it keeps. Each benchmark runs under a home folder of its own, so
// the user's settings (network discovery, say) never change what is measured.
#include "processor/PluginProcessor.h"
#include "link/NetworkDiscovery.h"
#include "support/MessagePump.h"
#include "support/ScopedHome.h"
#include "support/WaitUntil.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#ifdef TK4_HAVE_SIMULATED_NETWORK_UNIT
#include "support/SimulatedNetworkUnit.h"
#endif
#ifdef TK4_HAVE_SIMULATED_USB_UNIT
#include "support/SimulatedUsbUnit.h"
#endif

namespace
{
using Clock = std::chrono::steady_clock;

double percentile (std::vector<double> values, double fraction)
{
    std::sort (values.begin(), values.end());
    const auto rank = static_cast<size_t> (std::ceil (fraction * static_cast<double> (values.size())));
    return values[std::min (values.size() - 1, rank > 0 ? rank - 1 : 0)];
}

double cpuSeconds()
{
    rusage usage {};
    ::getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return static_cast<double> (t.tv_sec) + static_cast<double> (t.tv_usec) / 1e6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

double residentBytes()
{
    std::ifstream statm ("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double> (resident) * static_cast<double> (::sysconf (_SC_PAGESIZE));
}

// After a second of start-up, the CPU time of the whole process over 10 s of the host's
// message loop, as a share of one core.
void measureIdleCpu (benchmark::State& state, size_t instanceCount)
{
    testing_support::runMessageLoopFor (1000);
    const auto cpuBefore = cpuSeconds();
    const auto wallBefore = Clock::now();
    testing_support::runMessageLoopFor (10000);
    const auto wall = std::chrono::duration<double> (Clock::now() - wallBefore).count();
    const auto share = (cpuSeconds() - cpuBefore) / wall;

    state.SetIterationTime (wall);
    state.counters["share_of_one_core"] = share;
    state.counters["share_per_instance"] = share / static_cast<double> (instanceCount);
}

// For the waits that are timed: a sleeping poll would add its own lateness.
template <typename Condition>
bool spinUntil (Condition condition, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    while (! condition())
        if (Clock::now() >= end)
            return false;
    return true;
}

// Latency samples of changes made at random moments (a host's changes come at any
// moment of the worker's wait, not just after the last one arrived): change(step) makes
// the change, arrived() says whether the unit has it.
template <typename Change, typename Arrived>
void measureChangeLatency (benchmark::State& state, Change change, Arrived arrived)
{
    std::vector<double> microseconds;
    std::uint8_t step = 10;
    std::minstd_rand random (5);
    std::uniform_int_distribution<int> pauseMicroseconds (0, 2000);

    for (auto _ : state)
    {
        step = step == 10 ? 30 : 10;
        std::this_thread::sleep_for (std::chrono::microseconds (pauseMicroseconds (random)));
        const auto start = Clock::now();
        Clock::time_point end;
        change (step);
        if (! arrived (step, end))
        {
            state.SkipWithError ("a change did not arrive within a second");
            return;
        }
        const auto elapsed = std::chrono::duration<double> (end - start).count();
        state.SetIterationTime (elapsed);
        microseconds.push_back (elapsed * 1e6);
    }

    state.counters["p50_us"] = percentile (microseconds, 0.50);
    state.counters["p99_us"] = percentile (microseconds, 0.99);
}

// The process-wide table of discovered units emptied and every simulated USB unit
// unplugged, when a benchmark starts and when it ends, however it ends. Declared before
// the processor, so that the processor is gone by then.
struct FreshUnitTables
{
    FreshUnitTables() { reset(); }
    ~FreshUnitTables() { reset(); }
    FreshUnitTables (const FreshUnitTables&) = delete;
    FreshUnitTables& operator= (const FreshUnitTables&) = delete;

    static void reset()
    {
        NetworkDiscovery::discoveredDevices().clear();
#ifdef TK4_HAVE_SIMULATED_USB_UNIT
        tk4sim_reset();
#endif
    }
};

#ifdef TK4_HAVE_SIMULATED_NETWORK_UNIT
// The product's port 5000 is fixed: the benchmarks that need it skip themselves
// outside a network namespace of their own.
bool isListening (benchmark::State& state, const testing_support::SimulatedNetworkUnit& unit)
{
    if (! unit.isListening())
        state.SkipWithError ("cannot bind 127.0.0.1:5000; run inside tests/support/run-in-netns.sh");
    return unit.isListening();
}

// Connects the processor's link to the simulated unit on 127.0.0.1:5000.
bool connectToNetworkUnit (AudioPluginAudioProcessor& processor, testing_support::SimulatedNetworkUnit& unit, const std::string& id)
{
    NetworkDiscovery::discoveredDevices().set (id, { "127.0.0.1", id, seenDevice });
    processor.getRemoteControl().getCommandQueue().postConnectNetworkDevice (id);
    processor.getRemoteControl().getCommandQueue().post ({ CommandType::SendFullState });
    return testing_support::waitUntil ([&] { return processor.getRemoteControl().getNetworkControl().isConnected()
                                                    && processor.getRemoteControl().getCommandQueue().isEmpty(); },
                                       15000)
        && unit.waitForDatagram ([] (const auto& d) { return d.bytes.size() == 78; }, 2000);
}
#endif

#ifdef TK4_HAVE_SIMULATED_USB_UNIT
// Plugs a simulated USB unit and connects the processor's link to it; returns the unit.
int connectToUsbUnit (AudioPluginAudioProcessor& processor, const char* serial)
{
    const auto unit = tk4sim_add_unit (serial, TK4SIM_DEFAULT_PRODUCT_ID);
    auto& link = processor.getRemoteControl();
    link.refreshUsbDevices();
    link.getCommandQueue().postConnectUsb (serial);
    return testing_support::waitUntil ([&] { return link.isUsbConnected() && link.getCommandQueue().isEmpty(); }, 5000) ? unit : -1;
}
#endif
} // namespace

#ifdef TK4_HAVE_SIMULATED_NETWORK_UNIT
// A parameter change made on the host's side of the processor, until the simulated unit
// on loopback holds the datagram: the listener, the hand-over to the worker, the worker's
// wake-up and the UDP send. The product's port 5000 is fixed, so the unit needs
// 127.0.0.1:5000: run the program inside tests/support/run-in-netns.sh.
static void BM_ParameterToUnitLatency (benchmark::State& state)
{
    testing_support::ScopedHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    testing_support::SimulatedNetworkUnit unit;
    if (! isListening (state, unit))
        return;

    FreshUnitTables tables;
    AudioPluginAudioProcessor processor;
    if (! connectToNetworkUnit (processor, unit, "BENCH"))
    {
        state.SkipWithError ("the processor did not connect to the simulated unit");
        return;
    }

    auto* parameter = processor.getParameterState().getParameter ("gain_lo_left"); // control index 3
    measureChangeLatency (
        state,
        [&] (std::uint8_t step)
        {
            unit.clearDatagrams();
            parameter->setValueNotifyingHost (static_cast<float> (step) / 40.0f);
        },
        [&] (std::uint8_t step, Clock::time_point& arrivedAt)
        {
            const testing_support::SimulatedNetworkUnit::Bytes expected { 3, step };
            if (! unit.waitForDatagram (expected, 1000))
                return false;
            for (const auto& d : unit.getDatagrams())
                if (d.bytes == expected)
                    arrivedAt = d.time;
            return true;
        });
}
BENCHMARK (BM_ParameterToUnitLatency)->UseManualTime()->Iterations (2000)->Unit (benchmark::kMicrosecond);

// Eight instances, each connected to the simulated unit over the network, for 10 s: the
// workers poll their open sockets every millisecond.
static void BM_IdleCpuOfEightInstancesOnTheNetwork (benchmark::State& state)
{
    testing_support::ScopedHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    testing_support::SimulatedNetworkUnit unit;
    if (! isListening (state, unit))
        return;

    FreshUnitTables tables;
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<AudioPluginAudioProcessor>> instances;
        for (int i = 0; i < 8; ++i)
        {
            instances.push_back (std::make_unique<AudioPluginAudioProcessor>());
            if (! connectToNetworkUnit (*instances.back(), unit, "BENCH"))
            {
                state.SkipWithError ("an instance did not connect to the simulated unit");
                return;
            }
        }
        measureIdleCpu (state, instances.size());
    }
}
BENCHMARK (BM_IdleCpuOfEightInstancesOnTheNetwork)->UseManualTime()->Iterations (1)->Unit (benchmark::kSecond);
#endif

#ifdef TK4_HAVE_SIMULATED_USB_UNIT
// The same over USB: from the change until the simulated unit's hid_write has the
// report. The simulated write returns at once; a real unit adds the USB transfer.
static void BM_ParameterToUsbUnitLatency (benchmark::State& state)
{
    testing_support::ScopedHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    FreshUnitTables tables;
    AudioPluginAudioProcessor processor;
    const auto unit = connectToUsbUnit (processor, "BENCH-USB");
    if (unit < 0)
    {
        state.SkipWithError ("the processor did not open the simulated USB unit");
        return;
    }

    auto* parameter = processor.getParameterState().getParameter ("gain_lo_left");
    int reportsBefore = 0;
    measureChangeLatency (
        state,
        [&] (std::uint8_t step)
        {
            reportsBefore = tk4sim_report_count (unit);
            parameter->setValueNotifyingHost (static_cast<float> (step) / 40.0f);
        },
        [&] (std::uint8_t, Clock::time_point& arrivedAt)
        {
            // The unit notes when its hid_write ran; looking every 50 µs keeps this
            // thread off the CPU the worker needs.
            const auto arrived = spinUntil ([&]
                                            {
                                                std::this_thread::sleep_for (std::chrono::microseconds (50));
                                                return tk4sim_report_count (unit) > reportsBefore;
                                            },
                                            std::chrono::seconds (1));
            arrivedAt = Clock::time_point (std::chrono::nanoseconds (tk4sim_get_report_time_ns (unit, reportsBefore)));
            return arrived;
        });
}
BENCHMARK (BM_ParameterToUsbUnitLatency)->UseManualTime()->Iterations (2000)->Unit (benchmark::kMicrosecond);
#endif

#if defined(TK4_HAVE_SIMULATED_NETWORK_UNIT) && defined(TK4_HAVE_SIMULATED_USB_UNIT)
// 10,000 automated changes of one control made back to back on one thread, as dense
// automation does, with the unit on the network (argument 0) or on USB (1). Reported:
// how many changes waited at most at once (the queue's peak; its memory is fixed), how
// many messages the unit got, and whether the last one carried the last value. Reading
// the queue's fill takes a lock and 35 loads, so the peak comes from an untimed burst
// of its own before the timed one.
static void BM_BurstOfTenThousandChanges (benchmark::State& state)
{
    const auto overUsb = state.range (0) == 1;
    testing_support::ScopedHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    FreshUnitTables tables;
    // The unit's socket holds the whole burst, so a unit thread held up by the load
    // never lets the system's default buffer drop the last value and stall an iteration.
    testing_support::SimulatedNetworkUnit::Options unitOptions;
    unitOptions.receiveBufferBytes = 16 << 20;
    testing_support::SimulatedNetworkUnit networkUnit (unitOptions);
    AudioPluginAudioProcessor processor;
    auto& queue = processor.getRemoteControl().getCommandQueue();
    const auto usbUnit = overUsb ? connectToUsbUnit (processor, "BENCH-USB") : -1;
    if (overUsb ? usbUnit < 0 : ! (networkUnit.isListening() && connectToNetworkUnit (processor, networkUnit, "BENCH")))
    {
        state.SkipWithError ("no simulated unit connected (the network one needs run-in-netns.sh)");
        return;
    }

    auto* parameter = processor.getParameterState().getParameter ("gain_lo_left"); // index 3
    constexpr int changes = 10000;
    constexpr std::uint8_t lastStep = 40; // +10 dB, which no earlier change of the burst has

    const auto messageCount = [&] { return overUsb ? tk4sim_report_count (usbUnit) : static_cast<int> (networkUnit.countDatagrams()); };
    // The control back at 0 dB, everything sent and nothing recorded yet.
    const auto startAtZero = [&]
    {
        networkUnit.clearDatagrams();
        if (overUsb)
            tk4sim_clear_reports (usbUnit);
        parameter->setValueNotifyingHost (0.0f);
        testing_support::waitUntil ([&] { return queue.isEmpty(); }, 1000, 1);
    };
    // The burst; afterEachChange runs after each change.
    const auto postBurst = [&] (auto afterEachChange)
    {
        for (int i = 0; i < changes; ++i)
        {
            const auto step = i == changes - 1 ? lastStep : static_cast<std::uint8_t> (1 + i % 38);
            parameter->setValueNotifyingHost (static_cast<float> (step) / 40.0f);
            afterEachChange();
        }
    };

    for (auto _ : state)
    {
        startAtZero();
        size_t peakWaiting = 0;
        postBurst ([&] { peakWaiting = std::max (peakWaiting, static_cast<size_t> (queue.getPendingParameterChanges()) + queue.getDeque().size()); });
        if (! overUsb)
            networkUnit.waitForDatagram ({ 3, lastStep }, 5000);
        testing_support::waitUntil ([&] { return queue.isEmpty(); }, 5000, 1);

        startAtZero();
        const auto messagesBefore = messageCount();
        const auto start = Clock::now();
        postBurst ([] {});
        const auto posted = Clock::now();

        bool lastIsFinal = false;
        if (overUsb)
        {
            std::uint8_t unitState[61] {};
            spinUntil ([&] { return queue.isEmpty(); }, std::chrono::seconds (5));
            tk4sim_get_state (usbUnit, unitState);
            lastIsFinal = unitState[3] == lastStep;
        }
        else if (networkUnit.waitForDatagram ({ 3, lastStep }, 5000))
        {
            spinUntil ([&] { return queue.isEmpty(); }, std::chrono::seconds (5));
            const auto datagrams = networkUnit.getDatagrams();
            lastIsFinal = ! datagrams.empty() && datagrams.back().bytes == testing_support::SimulatedNetworkUnit::Bytes { 3, lastStep };
        }
        const auto settled = Clock::now();
        const auto messages = messageCount() - messagesBefore;

        state.SetIterationTime (std::chrono::duration<double> (settled - start).count());
        state.counters["post_ns_per_change"] = std::chrono::duration<double, std::nano> (posted - start).count() / changes;
        state.counters["settle_us_after_last"] = std::chrono::duration<double, std::micro> (settled - posted).count();
        state.counters["peak_waiting"] = static_cast<double> (peakWaiting);
        state.counters["queue_bytes"] = static_cast<double> (sizeof (CommandQueue));
        state.counters["messages_to_unit"] = messages;
        state.counters["last_is_final"] = lastIsFinal ? 1 : 0;
    }
}
BENCHMARK (BM_BurstOfTenThousandChanges)->Arg (0)->Arg (1)->UseManualTime()->Iterations (5)->Unit (benchmark::kMillisecond);
#endif

// Eight instances with nothing connected, for 10 s, while the message loop runs as in a
// host: the CPU time of the whole process as a share of one core.
static void BM_IdleCpuOfEightInstances (benchmark::State& state)
{
    testing_support::ScopedHome home;
    juce::ScopedJuceInitialiser_GUI juce;

    for (auto _ : state)
    {
        std::vector<std::unique_ptr<AudioPluginAudioProcessor>> instances;
        for (int i = 0; i < 8; ++i)
            instances.push_back (std::make_unique<AudioPluginAudioProcessor>());
        measureIdleCpu (state, instances.size());
    }
}
BENCHMARK (BM_IdleCpuOfEightInstances)->UseManualTime()->Iterations (1)->Unit (benchmark::kSecond);

// Building an instance (parameters, link, worker and notifier threads, settings read)
// and tearing it down (both threads stopped), timed apart.
static void BM_InstanceCreateAndDestroy (benchmark::State& state)
{
    testing_support::ScopedHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    AudioPluginAudioProcessor warmUp; // the process-wide tables are built once, by the first
    double createSeconds = 0, destroySeconds = 0;

    for (auto _ : state)
    {
        const auto start = Clock::now();
        auto instance = std::make_unique<AudioPluginAudioProcessor>();
        const auto built = Clock::now();
        instance.reset();
        const auto gone = Clock::now();

        createSeconds += std::chrono::duration<double> (built - start).count();
        destroySeconds += std::chrono::duration<double> (gone - built).count();
        state.SetIterationTime (std::chrono::duration<double> (gone - start).count());
    }

    const auto n = static_cast<double> (state.iterations());
    state.counters["create_us"] = createSeconds / n * 1e6;
    state.counters["destroy_us"] = destroySeconds / n * 1e6;
}
BENCHMARK (BM_InstanceCreateAndDestroy)->UseManualTime()->Unit (benchmark::kMicrosecond);

// Resident memory that each further instance adds (/proc/self/statm), with the
// process-wide tables already built by a first one.
static void BM_ResidentMemoryPerInstance (benchmark::State& state)
{
    testing_support::ScopedHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    constexpr int count = 16;
    AudioPluginAudioProcessor first;
    testing_support::runMessageLoopFor (200);

    for (auto _ : state)
    {
        const auto before = residentBytes();
        std::vector<std::unique_ptr<AudioPluginAudioProcessor>> instances;
        for (int i = 0; i < count; ++i)
            instances.push_back (std::make_unique<AudioPluginAudioProcessor>());
        testing_support::runMessageLoopFor (1500); // every timer and thread has run
        state.counters["kib_per_instance"] = (residentBytes() - before) / count / 1024.0;
    }
}
BENCHMARK (BM_ResidentMemoryPerInstance)->Iterations (1)->Unit (benchmark::kMillisecond);

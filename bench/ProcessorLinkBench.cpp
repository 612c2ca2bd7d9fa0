// What a plug-in instance costs its host: how soon a parameter change reaches the unit,
// how much CPU idle instances burn, how long an instance takes to build and tear down,
// and how much memory it keeps. Each benchmark runs under a home folder of its own, so
// the user's settings (network discovery, say) never change what is measured.
#include "processor/PluginProcessor.h"
#include "link/NetworkDiscovery.h"
#include "support/ScopedHome.h"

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

namespace juce
{
// JUCE's Linux message loop step, as the framework's own plug-in clients use it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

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

// Runs the message loop as a host does, blocking between messages, until the time is up
// (the instances' own one-second timers keep it waking).
void runMessageLoopFor (std::chrono::milliseconds duration)
{
    const auto end = Clock::now() + duration;
    while (Clock::now() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}
} // namespace

#ifdef TK4_HAVE_SIMULATED_NETWORK_UNIT
// A parameter change made on the host's side of the processor, until the simulated unit
// on loopback holds the datagram: the listener, the command queue, the worker (which
// idles 1 ms between polls) and the UDP send. The product's port 5000 is fixed, so the
// unit needs 127.0.0.1:5000: run the program inside tests/support/run-in-netns.sh.
static void BM_ParameterToUnitLatency (benchmark::State& state)
{
    testing_support::ScopedHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    testing_support::SimulatedNetworkUnit unit;
    if (! unit.isListening())
    {
        state.SkipWithError ("cannot bind 127.0.0.1:5000; run inside tests/support/run-in-netns.sh");
        return;
    }

    AudioPluginAudioProcessor processor;
    NetworkDiscovery::discoveredDevices().set ("BENCH", { "127.0.0.1", "BENCH", seenDevice });
    processor.getRemoteControl().getCommandQueue().postConnectNetworkDevice ("BENCH");
    processor.getRemoteControl().getCommandQueue().post ({ CommandType::SendFullState });
    if (! unit.waitForDatagram ([] (const auto& d) { return d.bytes.size() == 78; }, 15000))
    {
        NetworkDiscovery::discoveredDevices().clear();
        state.SkipWithError ("the processor did not connect to the simulated unit");
        return;
    }

    auto* parameter = processor.getParameterState().getParameter ("gain_lo_left"); // control index 3
    std::vector<double> microseconds;
    std::uint8_t step = 10;
    // A change right after the last one arrived would always meet the worker at the start
    // of its idle wait; a host's changes come at any moment of it.
    std::minstd_rand random (5);
    std::uniform_int_distribution<int> pauseMicroseconds (0, 2000);

    for (auto _ : state)
    {
        step = step == 10 ? 30 : 10;
        unit.clearDatagrams();
        std::this_thread::sleep_for (std::chrono::microseconds (pauseMicroseconds (random)));
        const testing_support::SimulatedNetworkUnit::Bytes expected { 3, step };
        const auto start = Clock::now();
        parameter->setValueNotifyingHost (static_cast<float> (step) / 40.0f);

        if (! unit.waitForDatagram (expected, 1000))
        {
            state.SkipWithError ("a change did not arrive within a second");
            break;
        }

        for (const auto& d : unit.getDatagrams())
            if (d.bytes == expected)
            {
                const auto elapsed = std::chrono::duration<double> (d.time - start).count();
                state.SetIterationTime (elapsed);
                microseconds.push_back (elapsed * 1e6);
                break;
            }
    }

    if (! microseconds.empty())
    {
        state.counters["p50_us"] = percentile (microseconds, 0.50);
        state.counters["p99_us"] = percentile (microseconds, 0.99);
    }
    NetworkDiscovery::discoveredDevices().clear();
}
BENCHMARK (BM_ParameterToUnitLatency)->UseManualTime()->Iterations (2000)->Unit (benchmark::kMicrosecond);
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
        runMessageLoopFor (std::chrono::milliseconds (1000)); // past the start-up

        const auto cpuBefore = cpuSeconds();
        const auto wallBefore = Clock::now();
        runMessageLoopFor (std::chrono::seconds (10));
        const auto wall = std::chrono::duration<double> (Clock::now() - wallBefore).count();
        const auto share = (cpuSeconds() - cpuBefore) / wall;

        state.SetIterationTime (wall);
        state.counters["share_of_one_core"] = share;
        state.counters["share_per_instance"] = share / 8.0;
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
    runMessageLoopFor (std::chrono::milliseconds (200));

    for (auto _ : state)
    {
        const auto before = residentBytes();
        std::vector<std::unique_ptr<AudioPluginAudioProcessor>> instances;
        for (int i = 0; i < count; ++i)
            instances.push_back (std::make_unique<AudioPluginAudioProcessor>());
        runMessageLoopFor (std::chrono::milliseconds (1500)); // every timer and thread has run
        state.counters["kib_per_instance"] = (residentBytes() - before) / count / 1024.0;
    }
}
BENCHMARK (BM_ResidentMemoryPerInstance)->Iterations (1)->Unit (benchmark::kMillisecond);

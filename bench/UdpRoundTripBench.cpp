// The simulated unit comes with the tests; without them there is nothing to measure.
#ifdef TK4_HAVE_SIMULATED_NETWORK_UNIT

#include "link/UdpLink.h"
#include "support/SimulatedNetworkUnit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace
{
double percentile (std::vector<double> sorted, double fraction)
{
    std::sort (sorted.begin(), sorted.end());
    const auto rank = static_cast<size_t> (std::ceil (fraction * static_cast<double> (sorted.size())));
    return sorted[std::min (sorted.size() - 1, rank > 0 ? rank - 1 : 0)];
}
} // namespace

// One request through the link to the simulated unit on loopback and its answer back:
// the version request {39, 3} and the five-byte version. The unit listens on a port
// the system picks, so this runs also where something else holds port 5000.
static void BM_UdpRoundTrip (benchmark::State& state)
{
    testing_support::SimulatedNetworkUnit::Options options;
    options.port = 0;
    testing_support::SimulatedNetworkUnit unit (options);

    if (! unit.isListening())
    {
        state.SkipWithError ("the simulated unit could not bind");
        return;
    }

    UdpLink link (unit.getPort());
    std::vector<std::uint8_t> unitState (62, 0);

    if (! link.connect ("127.0.0.1", unitState))
    {
        state.SkipWithError ("the simulated unit did not answer the connect request");
        return;
    }

    std::vector<double> microseconds;
    std::uint8_t buffer[61];

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + std::chrono::seconds (1);
        link.send (39, 3);

        int count = 0;
        while ((count = link.receive (buffer, (int) sizeof (buffer))) == 0 && std::chrono::steady_clock::now() < deadline)
        {
        }

        const auto end = std::chrono::steady_clock::now();

        if (count != 5)
        {
            state.SkipWithError ("no answer within a second");
            return;
        }

        microseconds.push_back (std::chrono::duration<double, std::micro> (end - start).count());
    }

    if (! microseconds.empty())
    {
        state.counters["p50_us"] = percentile (microseconds, 0.50);
        state.counters["p99_us"] = percentile (microseconds, 0.99);
    }
}
BENCHMARK (BM_UdpRoundTrip)->UseRealTime();

#endif

// The standalone program from its start to its window shown on the screen, and its
// resident memory then. The program runs under an Xvfb server of the benchmark's own,
// without a window manager, from a fresh home folder each time (a first start).
#include "standalone/XvfbScreen.h"

#include "support/ScopedHome.h"
#include "support/TestProcess.h"

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

// Waits for the first top-level window to be mapped on the display; false on time-out.
bool waitForMap (Display* display, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds (timeoutMs);
    for (;;)
    {
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
            if (event.type == MapNotify)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p { ConnectionNumber (display), POLLIN, 0 };
        ::poll (&p, 1, static_cast<int> (left));
    }
}

double residentMiB (pid_t pid)
{
    std::ifstream status ("/proc/" + std::to_string (pid) + "/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stod (line.substr (6)) / 1024.0;
    return 0.0;
}

void BM_StandaloneStartToWindowShown (benchmark::State& state)
{
    testing_support::ScopedHome logs;
    standalone_testing::XvfbScreen screen (false, logs.getHome().getFullPathName().toStdString());
    Display* display = screen.isReady() ? XOpenDisplay (screen.displayName().c_str()) : nullptr;
    if (display == nullptr)
    {
        state.SkipWithError ("no X server");
        return;
    }
    XSelectInput (display, DefaultRootWindow (display), SubstructureNotifyMask);
    XSync (display, True);

    double rss = 0.0;
    for (auto _ : state)
    {
        testing_support::ScopedHome home;
        const auto started = Clock::now();
        testing_support::BackgroundProcess program ({ TK4_STANDALONE_PROGRAM }, "/dev/null");
        if (! waitForMap (display, 20000))
        {
            state.SkipWithError ("the window was not shown");
            break;
        }
        state.SetIterationTime (std::chrono::duration<double> (Clock::now() - started).count());

        // Resident memory once the first paint and the processor's start are over.
        std::this_thread::sleep_for (std::chrono::milliseconds (1000));
        rss += residentMiB (program.pid());
        program.signal (SIGTERM);
        program.waitForExit (20000);
        XSync (display, True);
    }
    state.counters["resident_MiB"] = benchmark::Counter (rss, benchmark::Counter::kAvgIterations);
    XCloseDisplay (display);
}
BENCHMARK (BM_StandaloneStartToWindowShown)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);

// The baseline: the same program where no display can be opened, which loads, starts
// the framework, finds no display and ends.
void BM_StandaloneStartWithoutDisplayToExit (benchmark::State& state)
{
    testing_support::ScopedHome home;
    testing_support::ScopedEnvironmentVariable noDisplay ("DISPLAY", std::string (":4999"));
    for (auto _ : state)
    {
        const auto started = Clock::now();
        testing_support::BackgroundProcess program ({ TK4_STANDALONE_PROGRAM }, "/dev/null");
        program.waitForExit (20000);
        state.SetIterationTime (std::chrono::duration<double> (Clock::now() - started).count());
    }
}
BENCHMARK (BM_StandaloneStartWithoutDisplayToExit)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
} // namespace

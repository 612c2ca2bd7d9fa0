// The editor window on a real processor, shown on the display in DISPLAY (run the program
// under xvfb-run): the time from createEditor to its first complete paint on the screen,
// and its idle cost with the 1000 ms timers running.
#include "editor/AudioPluginAudioProcessorEditor.h"
#include "processor/PluginProcessor.h"
#include "support/BareDisplay.h"
#include "support/MessagePump.h"
#include "support/ScopedHome.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// The window that holds the editor; it counts the paints that reach the screen. Its
// paintOverChildren runs after every child of a painted area has drawn.
class CountingWindow : public juce::Component
{
public:
    void paintOverChildren (juce::Graphics&) override
    {
        if (paints++ == 0)
            firstPaint = Clock::now();
    }

    int paints = 0;
    Clock::time_point firstPaint;
};

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1e-9;
}

bool haveDisplay (benchmark::State& state)
{
    if (std::getenv ("DISPLAY") != nullptr)
        return true;
    state.SkipWithError ("no display: run under xvfb-run");
    return false;
}

struct ShownEditor
{
    explicit ShownEditor (AudioPluginAudioProcessor& processor)
    {
        window.setOpaque (true);
        window.addToDesktop (0);
        const auto start = Clock::now();
        editor.reset (processor.createEditor());
        created = Clock::now() - start;
        window.setBounds (0, 0, editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
        window.setVisible (true);
        painted = testing_support::pumpUntil ([this] { return window.paints > 0; }, 5000);
        toFirstPaint = window.firstPaint - start;
    }

    ~ShownEditor() { editor.reset(); }

    CountingWindow window;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    Clock::duration created {}, toFirstPaint {};
    bool painted = false;
};

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// From showing an empty window of the editor's size to its first paint: what the
// framework and the X server take for any window, with no editor in it.
double emptyWindowToFirstPaintMs()
{
    CountingWindow window;
    window.setOpaque (true);
    window.setBounds (0, 0, AudioPluginAudioProcessorEditor::baseWidth, AudioPluginAudioProcessorEditor::baseHeight);
    window.addToDesktop (0);
    const auto start = Clock::now();
    window.setVisible (true);
    testing_support::pumpUntil ([&] { return window.paints > 0; }, 5000);
    return std::chrono::duration<double, std::milli> (window.firstPaint - start).count();
}

void BM_EditorOpenToFirstPaint (benchmark::State& state)
{
    if (! haveDisplay (state))
        return;
    testing_support::ScopedHome home;
    testing_support::prepareBareDisplay();
    juce::ScopedJuceInitialiser_GUI juce;
    AudioPluginAudioProcessor processor;

    std::vector<double> toFirstPaint, construction, emptyWindow;
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            ShownEditor shown (processor);
            if (! shown.painted)
            {
                state.SkipWithError ("the editor was never painted");
                break;
            }
            toFirstPaint.push_back (std::chrono::duration<double, std::milli> (shown.toFirstPaint).count());
            construction.push_back (std::chrono::duration<double, std::milli> (shown.created).count());
            state.SetIterationTime (toFirstPaint.back() / 1000.0);
        }
        testing_support::pumpMessages (5);
        emptyWindow.push_back (emptyWindowToFirstPaintMs());
        testing_support::pumpMessages (5);
        state.ResumeTiming();
    }
    // The first opening in a process also loads the fonts and parses the artwork's
    // framework code paths for the first time.
    state.counters["first_in_process_ms"] = toFirstPaint.empty() ? 0.0 : toFirstPaint.front();
    state.counters["median_ms"] = median (toFirstPaint);
    state.counters["median_createEditor_ms"] = median (construction);
    state.counters["median_empty_window_ms"] = median (emptyWindow);
}

// The message thread's CPU time over a quiet spell with one processor, first with an
// empty window of the editor's size on the screen (the framework's own cost of a window:
// its 60 Hz vertical-blank timer, the desktop's mouse timer) and then with the editor in
// that window; and how often the editor painted in its spell.
void BM_EditorIdle (benchmark::State& state)
{
    if (! haveDisplay (state))
        return;
    testing_support::ScopedHome home;
    testing_support::prepareBareDisplay();
    juce::ScopedJuceInitialiser_GUI juce;
    AudioPluginAudioProcessor processor;
    const auto spellMs = static_cast<int> (state.range (0));

    const auto measureSpell = [spellMs] {
        const auto before = threadCpuSeconds();
        testing_support::runMessageLoopFor (spellMs);
        return threadCpuSeconds() - before;
    };

    for (auto _ : state)
    {
        double emptyWindow = 0.0;
        {
            CountingWindow window;
            window.setOpaque (true);
            window.setBounds (0, 0, AudioPluginAudioProcessorEditor::baseWidth, AudioPluginAudioProcessorEditor::baseHeight);
            window.addToDesktop (0);
            window.setVisible (true);
            testing_support::runMessageLoopFor (1500);
            emptyWindow = measureSpell();
        }

        ShownEditor shown (processor);
        testing_support::runMessageLoopFor (1500); // the opening's posted updates and first ticks
        const auto paintsBefore = shown.window.paints;
        const auto withEditor = measureSpell();

        const auto seconds = spellMs / 1000.0;
        state.counters["empty_window_core_pct"] = 100.0 * emptyWindow / seconds;
        state.counters["editor_window_core_pct"] = 100.0 * withEditor / seconds;
        state.counters["editor_cost_core_pct"] = 100.0 * (withEditor - emptyWindow) / seconds;
        state.counters["repaints_in_spell"] = shown.window.paints - paintsBefore;
    }
}
} // namespace

BENCHMARK (BM_EditorOpenToFirstPaint)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (BM_EditorIdle)->Arg (10000)->Iterations (1)->Unit (benchmark::kMillisecond);

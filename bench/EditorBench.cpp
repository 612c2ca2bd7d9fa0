// The editor window on a real processor, shown on the display in DISPLAY (run the program
// under xvfb-run): the time from createEditor to its first complete paint on the screen,
// and its idle cost with the 1000 ms timers running.
#include "editor/AudioPluginAudioProcessorEditor.h"
#include "processor/PluginProcessor.h"
#include "support/BareDisplay.h"
#include "support/MessagePump.h"
#include "support/ScopedHome.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace juce
{
// JUCE's Linux message loop step; blocks until a message or an event arrives.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
using Clock = std::chrono::steady_clock;

// Runs the message loop as a host's does: asleep until something arrives (a timer's
// message, an X event), so that only the work of the components is measured.
void runQuietly (int milliseconds)
{
    struct Stop : juce::Timer
    {
        bool due = false;
        void timerCallback() override
        {
            due = true;
            stopTimer();
        }
    } stop;
    stop.startTimer (milliseconds);
    while (! stop.due)
        juce::dispatchNextMessageOnSystemQueue (false);
}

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

void BM_EditorOpenToFirstPaint (benchmark::State& state)
{
    if (! haveDisplay (state))
        return;
    testing_support::ScopedHome home;
    testing_support::prepareBareDisplay();
    juce::ScopedJuceInitialiser_GUI juce;
    AudioPluginAudioProcessor processor;

    double constructionMs = 0.0;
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
            const auto ms = std::chrono::duration<double, std::milli> (shown.toFirstPaint).count();
            constructionMs += std::chrono::duration<double, std::milli> (shown.created).count();
            state.SetIterationTime (ms / 1000.0);
        }
        testing_support::pumpMessages (5);
        state.ResumeTiming();
    }
    state.counters["createEditor_ms"] = constructionMs / static_cast<double> (state.iterations());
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
        runQuietly (spellMs);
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
            runQuietly (1500);
            emptyWindow = measureSpell();
        }

        ShownEditor shown (processor);
        runQuietly (1500); // the opening's posted updates and first ticks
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

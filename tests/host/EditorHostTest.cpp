// The editor of the built bundle, opened the way a DAW opens it (the host's editor window
// embeds the plug-in's view), under load and around its dialogs. The program runs with the
// simulated USB unit preloaded in place of hidapi (LD_PRELOAD, TK4SIM_UNITS), so that one
// case can keep a unit connected while the editor comes and goes.
#include "host/HostE2eSupport.h"
#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace testing_support;

namespace
{
constexpr const char* serial = "TK4USB0002"; // as in TK4SIM_UNITS
constexpr const char* aboutTitle = "Tolvane TK4 Control 1.0.3";

// Runs xdotool, as a user's pointer would act on the screen; its output, or "" on failure.
juce::String xdotool (const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    juce::StringArray command { "xdotool" };
    command.addArray (arguments);
    if (! process.start (command))
        return {};
    const auto output = process.readAllProcessOutput();
    return process.getExitCode() == 0 ? output : juce::String();
}

bool aboutBoxOnScreen()
{
    return xdotool ({ "search", "--onlyvisible", "--name", aboutTitle }).trim().isNotEmpty();
}

// The host's editor window on the screen, holding the plug-in's view.
struct OpenEditor
{
    explicit OpenEditor (juce::AudioPluginInstance& instance) : window (instance.createEditor())
    {
        if (window == nullptr)
            return;
        window->setTopLeftPosition (0, 0);
        window->addToDesktop (0);
        window->setVisible (true);
    }

    ~OpenEditor()
    {
        window.reset();
        runHostMessageLoop (1);
    }

    bool shown() { return pumpHostUntil ([this] { return window->isShowing() && window->getPeer() != nullptr; }, 5000); }

    std::unique_ptr<juce::AudioProcessorEditor> window;
};

// The host's audio thread and an automation thread, running until destroyed.
class BusyHost
{
public:
    explicit BusyHost (juce::AudioPluginInstance& plugin) : instance (plugin)
    {
        instance.prepareToPlay (48000.0, 256);
        audio = std::thread ([this] {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            while (! stop)
            {
                buffer.clear();
                instance.processBlock (buffer, midi);
                ++blocks;
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });
        automation = std::thread ([this] {
            juce::Random random (5);
            const auto& parameters = instance.getParameters();
            while (! stop)
            {
                // Every control and the mode, from a thread that is not the message thread.
                auto* parameter = parameters[random.nextInt (35)];
                parameter->setValueNotifyingHost (random.nextFloat());
                // A thousand changes a second: far more than any automation lane.
                ++changes;
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });
    }

    ~BusyHost()
    {
        stop = true;
        audio.join();
        automation.join();
        instance.releaseResources();
    }

    std::atomic<int> blocks { 0 }, changes { 0 };

private:
    juce::AudioPluginInstance& instance;
    std::atomic<bool> stop { false };
    std::thread audio, automation;
};

class EditorInHost : public ::testing::Test
{
protected:
    void openAndCloseTwentyTimes (juce::AudioPluginInstance& instance)
    {
        BusyHost busy (instance);
        for (int round = 0; round < 20; ++round)
        {
            OpenEditor editor (instance);
            ASSERT_NE (editor.window, nullptr) << round;
            // The plug-in's own editor, not a generic one: the view takes its fixed size.
            EXPECT_EQ (editor.window->getWidth(), 1110) << round;
            EXPECT_EQ (editor.window->getHeight(), 680) << round;
            ASSERT_TRUE (editor.shown()) << round;
            runHostMessageLoop (40 + 10 * (round % 4));
        }
        EXPECT_GT (busy.blocks.load(), 0);
        EXPECT_GT (busy.changes.load(), 0);
    }

    HostedPlugin host;
};
} // namespace

TEST_F (EditorInHost, OpensAndClosesTwentyTimesWhileAudioRunsAndParametersChange)
{
    auto instance = host.createInstance();
    ASSERT_NE (instance, nullptr);
    openAndCloseTwentyTimes (*instance);
}

TEST_F (EditorInHost, OpensAndClosesTwentyTimesWhileAUnitIsConnected)
{
    SimulatorFunctions sim;
    ASSERT_TRUE (sim.complete()) << "run with the simulated USB unit preloaded";
    const auto unit = sim.findUnit (serial);
    ASSERT_GT (unit, 0) << "TK4SIM_UNITS must name " << serial;
    sim.replug (unit);

    auto instance = host.createInstance();
    ASSERT_NE (instance, nullptr);
    const auto document = documentNamingUnit (*instance, serial, "on");
    ASSERT_NE (document, nullptr);
    restorePluginDocument (*instance, *document);
    ASSERT_TRUE (pumpHostUntil ([&] { return sim.isOpen (unit) != 0; }, 15000)) << "not connected over USB";

    openAndCloseTwentyTimes (*instance);
    EXPECT_NE (sim.isOpen (unit), 0) << "the editor's coming and going dropped the unit";
}

TEST_F (EditorInHost, DestroyingThePluginWithItsAboutBoxOpenClosesTheBox)
{
    // Another instance of the session keeps the bundle's framework running, so nothing but
    // the editor itself can close the box.
    auto other = host.createInstance();
    auto instance = host.createInstance();
    ASSERT_NE (instance, nullptr);
    auto editor = std::make_unique<OpenEditor> (*instance);
    ASSERT_NE (editor->window, nullptr);
    ASSERT_TRUE (editor->shown());
    runHostMessageLoop (100);

    // A click on the logo (25, 0, 80, 75 in the editor) opens the about box.
    const auto logo = editor->window->localPointToGlobal (juce::Point<int> (65, 37));
    ASSERT_TRUE (pumpHostUntil ([&] {
        xdotool ({ "mousemove", "--sync", juce::String (logo.x), juce::String (logo.y), "click", "1" });
        return pumpHostUntil (aboutBoxOnScreen, 1000);
    }, 10000)) << "no about box appeared";

    editor.reset();
    instance.reset();
    EXPECT_TRUE (pumpHostUntil ([] { return ! aboutBoxOnScreen(); }, 5000)) << "the about box outlived the plug-in";
    other.reset();
}

/*
 * Drives ModeController the way the editor does, through ModeHarness, and checks which mode button
 * is on, which titles show, what is enabled, and whether the right channel's EQ settings were
 * copied from the left. The "mode" parameter can change on a host thread: the harness hears it
 * through parameterChanged and defers the view update to the message thread, so tests run posted
 * calls before they check. A click sets the mode and copies left to right, while a host's change
 * only updates the view. Two tests destroy the harness or the processor while work is still
 * posted.
 */
#include "core/ParameterModel.h"
#include "editor/HarmonicEqPanel.h"
#include "editor/ModeController.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>

using testing_support::pumpUntil;
using testing_support::runPostedCalls;

namespace
{
// The editor's share of the mode handling, done as the editor does it: the channel page,
// the mode buttons, and the click and "mode" listeners that hand over to the
// ModeController, the latter through one update on the message thread.
class ModeHarness : public juce::Component,
                    private juce::Button::Listener,
                    private juce::AudioProcessorValueTreeState::Listener,
                    private juce::AsyncUpdater
{
public:
    // state is declared before page and modes, so their in-class initialisers see a bound
    // reference. The first view is only posted, so until posted calls run, all titles show and no
    // button is on.
    explicit ModeHarness (juce::AudioProcessorValueTreeState& s) : state (s)
    {
        addAndMakeVisible (page);
        page.getLeftChannel().initialise (this);
        page.getRightChannel().initialise (this);
        modes.setupButtons (*this, this);
        state.addParameterListener ("mode", this);
        triggerAsyncUpdate();
    }

    ~ModeHarness() override
    {
        state.removeParameterListener ("mode", this);
        // The listener is removed first so no new update is triggered, then any queued update is
        // dropped so handleAsyncUpdate never runs on a destroyed harness.
        cancelPendingUpdate();
    }

    // As a change of "mode" from any thread reaches the editor.
    void parameterChanged (const juce::String& id, float) override
    {
        if (id == "mode")
            triggerAsyncUpdate();
    }

    juce::AudioProcessorValueTreeState& state;
    HarmonicEqPanel page { state };
    ModeController modes { state };

private:
    void buttonClicked (juce::Button* button) override { modes.modeButtonClicked (*button, page); }
    // Reads "mode" afresh on the message thread, so several changes made before the update runs
    // show only the latest. The value mapped back to its range is cast to int for showMode.
    void handleAsyncUpdate() override
    {
        if (auto* mode = state.getParameter ("mode"))
            modes.showMode (static_cast<int> (mode->convertFrom0to1 (mode->getValue())), page);
    }
};

using Titles = std::set<juce::String>;

// Collects the names of the visible titles among all numTitles of the section.
Titles visibleTitles (TitleSection& titles)
{
    Titles visible;
    for (int i = 0; i < TitleSection::numTitles; ++i)
        if (auto& title = titles.getTitle ((TitleSection::Title) i); title.isVisible())
            visible.insert (title.getName());
    return visible;
}

// Indexed by mode in the same order as buttonOf: 0 for the dual mono button, 1 for stereo, 2 for
// mid/side.
const Titles titlesOfMode[] { { "chan1MonoTitle", "chan2MonoTitle" },
                              { "stereoTitle1", "stereoTitle2" },
                              { "leftTitle", "rightTitle" } };

class ModeControllerTest : public ::testing::Test
{
protected:
    juce::AudioProcessorValueTreeState& state() { return processor->getParameterState(); }
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *state().getParameter (id); }
    // The mode as an integer: the normalised parameter value mapped back to its range and rounded.
    int mode() { return juce::roundToInt (parameter ("mode").convertFrom0to1 (parameter ("mode").getValue())); }

    juce::DrawableButton& buttonOf (int m)
    {
        auto& modes = harness->modes;
        return m == 0 ? modes.getDualMonoButton() : m == 1 ? modes.getStereoButton() : modes.getMidSideButton();
    }

    // As a host sets it, from a thread of its own.
    void setModeFromHost (int m)
    {
        // The change is made on a new thread and joined, so parameterChanged fires off the message
        // thread, as a host's would, and the view changes only after posted calls run.
        std::thread host ([&] { parameter ("mode").setValueNotifyingHost (parameter ("mode").convertTo0to1 ((float) m)); });
        host.join();
    }

    // Left and right channel settings that differ in every control.
    void makeChannelsDiffer()
    {
        // Left controls go to the top of their range and right ones to the bottom, so any copy
        // shows up as equality. Posted calls are then run so their effects settle before the test
        // goes on.
        for (const auto& id : eqParameterIds)
        {
            parameter (id + "_left").setValueNotifyingHost (1.0f);
            parameter (id + "_right").setValueNotifyingHost (0.0f);
        }
        ASSERT_TRUE (runPostedCalls());
    }

    bool rightEqualsLeft()
    {
        for (const auto& id : eqParameterIds)
            if (parameter (id + "_right").getValue() != parameter (id + "_left").getValue())
                return false;
        return true;
    }

    void expectView (int m)
    {
        // Only the given mode's button is on. In stereo, mode 1, the right channel's first knob
        // and the second stereo title are disabled, while the first stereo title stays enabled in
        // every mode.
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ (buttonOf (other).getToggleState(), other == m) << "button of mode " << other;
        EXPECT_EQ (visibleTitles (harness->page.getTitleSection()), titlesOfMode[m]);
        auto& right = harness->page.getRightChannel();
        EXPECT_EQ (right.getKnobs().getKnob (0).isEnabled(), m != 1);
        EXPECT_EQ (harness->page.getTitleSection().getTitle (TitleSection::stereoTitle2).isEnabled(), m != 1);
        EXPECT_TRUE (harness->page.getTitleSection().getTitle (TitleSection::stereoTitle1).isEnabled());
    }

    void startIn (int m)
    {
        setModeFromHost (m);
        // Waits on the button and not on a fixed number of pumps, since the host's change reaches
        // the view only through the async update.
        ASSERT_TRUE (pumpUntil ([&] { return buttonOf (m).getToggleState(); }));
        ASSERT_TRUE (runPostedCalls());
    }

    // processor is declared first so state() is valid when the harness is built, and the harness
    // is destroyed first.
    std::unique_ptr<AudioPluginAudioProcessor> processor = std::make_unique<AudioPluginAudioProcessor>();
    std::unique_ptr<ModeHarness> harness = std::make_unique<ModeHarness> (state());
};

TEST_F (ModeControllerTest, EditorOpensWithAllTitlesUntilThePostedUpdateRuns)
{
    EXPECT_EQ (visibleTitles (harness->page.getTitleSection()).size(), 6u);
    for (int m = 0; m < 3; ++m)
        EXPECT_FALSE (buttonOf (m).getToggleState());

    ASSERT_TRUE (runPostedCalls());
    expectView (0);
}

TEST_F (ModeControllerTest, ClickSetsModeCopiesLeftToRightAndShowsTheMode)
{
    struct Click
    {
        int from, clicked;
    };
    // Every move between modes, and a click on the mode already selected.
    const Click clicks[] { { 0, 1 }, { 1, 0 }, { 0, 2 }, { 2, 0 }, { 1, 2 }, { 2, 1 }, { 0, 0 }, { 1, 1 }, { 2, 2 } };
    for (const auto& click : clicks)
    {
        SCOPED_TRACE (juce::String (click.from) + " -> " + juce::String (click.clicked));
        startIn (click.from);
        makeChannelsDiffer();

        buttonOf (click.clicked).triggerClick();
        // Even a click on the mode already selected copies left to right.
        ASSERT_TRUE (pumpUntil ([&] { return mode() == click.clicked && rightEqualsLeft(); }));
        ASSERT_TRUE (runPostedCalls());
        expectView (click.clicked);
        EXPECT_TRUE (rightEqualsLeft());
    }
}

TEST_F (ModeControllerTest, ModeFromTheHostOnlyUpdatesTheView)
{
    ASSERT_TRUE (runPostedCalls());
    for (int m : { 1, 0, 2, 1 })
    {
        SCOPED_TRACE (m);
        makeChannelsDiffer();
        setModeFromHost (m);
        ASSERT_TRUE (pumpUntil ([&] { return buttonOf (m).getToggleState(); }));
        ASSERT_TRUE (runPostedCalls());
        expectView (m);
        EXPECT_FALSE (rightEqualsLeft()) << "a host's mode change copied the left channel";
    }
}

TEST_F (ModeControllerTest, PendingUpdateAndModeChangeDoNothingOnceTheEditorIsGone)
{
    ASSERT_TRUE (runPostedCalls());
    // Queues a view update and a mode change to 2, then destroys the harness before either runs.
    // The mode staying 0 shows that neither posted call acts once the harness is gone.
    harness->parameterChanged ("mode", 2.0f);
    harness->modes.setMode (2.0f);
    harness.reset();

    ASSERT_TRUE (runPostedCalls());
    EXPECT_EQ (mode(), 0) << "the mode changed after its editor had closed";
}

TEST_F (ModeControllerTest, PendingModeChangeDoesNothingOnceTheProcessorIsGone)
{
    ASSERT_TRUE (runPostedCalls());
    // The controller and the processor are both gone before the posted calls run. The test only
    // requires that running them succeeds.
    harness->modes.setMode (1.0f);
    harness->parameterChanged ("mode", 1.0f);
    harness.reset();
    processor.reset();
    EXPECT_TRUE (runPostedCalls());
}
} // namespace

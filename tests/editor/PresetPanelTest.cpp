/*
 * Exercises PresetPanel strips and the preset-name helper against a real preset folder and a link
 * whose worker is paused. A separate PresetStore on the same parameters writes presets the way
 * another instance would, and addPreset tells each preset apart by its left low gain. The strips
 * then load, step, save and report failures, and the tests read the posted link commands, the box
 * contents and the parameter values. RecordingLook captures alert windows, so failed saves can be
 * checked by message, icon and buttons. presetNameFromChosenFile is checked on its own against
 * file paths.
 */
#include "editor/ComponentSearch.h"
#include "editor/Dialogs.h"
#include "editor/PresetPanel.h"
#include "support/LinkUnderTest.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using testing_support::answerSaveDialog;
using testing_support::findDescendant;
using testing_support::LinkUnderTest;
using testing_support::ofType;
using testing_support::pumpUntil;
using testing_support::runPostedCalls;

namespace
{
// Records every message box the framework builds, then builds it as usual.
class RecordingLook : public juce::LookAndFeel_V4
{
public:
    struct Box
    {
        juce::String title, message, button;
        juce::MessageBoxIconType icon;
        int numButtons;
    };

    // Each box is recorded before the base class builds it, so the test can read what was asked
    // for even after the window is closed.
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType icon, int numButtons,
                                          juce::Component* associated) override
    {
        shown.push_back ({ title, message, button1, icon, numButtons });
        return LookAndFeel_V4::createAlertWindow (title, message, button1, button2, button3, icon, numButtons, associated);
    }

    std::vector<Box> shown;
};

// Both preset strips on a processor's parameters, posting to a real link whose worker is
// paused, so that the test reads exactly what the strips posted. Presets are written by
// a store of their own, standing for another instance on the computer.
class PresetPanelTest : public ::testing::Test
{
protected:
    // The worker is paused so posted commands stay queued for takeQueued. The folder is deleted
    // and recreated so every test starts with no presets.
    PresetPanelTest()
    {
        link.pauseWorker();
        folder().deleteRecursively();
        other.createPresetFolder();
    }

    juce::AudioProcessorValueTreeState& state() { return link.getParameters(); }
    juce::File folder() { return other.getPresetFolder(); }
    // The low gain parameter of one channel: "gain_lo_" followed by "left" or "right".
    juce::RangedAudioParameter& gainLo (const char* channel) { return *state().getParameter (juce::String ("gain_lo_") + channel); }

    // Another instance saves a preset whose low gain tells it apart.
    void addPreset (const juce::String& name, float lowGain)
    {
        // The earlier value is put back after saving, so only the saved file carries lowGain.
        const auto before = gainLo ("left").getValue();
        gainLo ("left").setValueNotifyingHost (lowGain);
        ASSERT_TRUE (other.savePreset (name, "left").wasOk());
        gainLo ("left").setValueNotifyingHost (before);
    }

    // As the editor opens them.
    void openStrips()
    {
        for (auto* strip : { &left, &right })
        {
            // Each strip posts to the link and fills its own preset box, and both strips get the
            // same bounds and layout.
            strip->remoteControl = &link.getLink();
            strip->setupButtons (nullptr);
            strip->setupPresetBox (strip->getPresetBox());
            strip->setBounds (0, 0, 304, 25);
            strip->layout();
        }
    }

    static juce::Button& button (PresetPanel& strip, const char* name)
    {
        return *findDescendant<juce::Button> (strip, [name] (juce::Button& b) { return b.getName() == name; });
    }

    void click (PresetPanel& strip, const char* name)
    {
        button (strip, name).triggerClick();
        ASSERT_TRUE (runPostedCalls());
    }

    static juce::String shown (PresetPanel& strip)
    {
        // A box with nothing selected can still hold text, so only the text of a selected item
        // counts as shown.
        return strip.getPresetBox().getSelectedId() != 0 ? strip.getPresetBox().getText() : juce::String();
    }

    // Drains the whole queue, so each call counts only what was posted since the last drain.
    size_t fullStatesPosted() { return ofType (link.takeQueued(), CommandType::SendFullState).size(); }

    // link is declared first because state(), used to build the store and both strips, reads its
    // parameters.
    LinkUnderTest link;
    PresetStore other { state() };
    PresetPanel left { state(), "left" };
    PresetPanel right { state(), "right" };
};

TEST_F (PresetPanelTest, EveryLoadPostsOneFullStateEvenWhenNothingLoads)
{
    for (const auto presets : { 0, 3 })
    {
        SCOPED_TRACE (juce::String (presets) + " presets");
        // The second pass adds three presets to the folder that the first pass left empty, then
        // opens the strips again.
        for (int i = 0; i < presets; ++i)
            addPreset ("Preset " + juce::String (i), 0.1f * (float) i);
        openStrips();

        for (auto* strip : { &left, &right })
        {
            // Drops whatever opening the strips posted, so each click is counted on its own.
            link.takeQueued();
            for (const auto* name : { "presetButtonLeft", "presetButtonRight", "link" })
            {
                SCOPED_TRACE (name);
                click (*strip, name);
                // Each arrow and the "link" button post exactly one full state, even with an empty
                // folder where nothing loads and nothing is shown.
                EXPECT_EQ (fullStatesPosted(), 1u);
                if (presets == 0)
                    EXPECT_EQ (shown (*strip), juce::String());
            }
            if (presets > 0)
            {
                // Choosing from the list also posts exactly one full state.
                strip->getPresetBox().setSelectedItemIndex (1, juce::sendNotificationSync);
                EXPECT_EQ (fullStatesPosted(), 1u);
            }
        }
    }
}

TEST_F (PresetPanelTest, PickingFromTheListLoadsIntoThatStripsChannelOnly)
{
    addPreset ("Low", 0.9f);
    openStrips();
    // The left channel is moved off the preset's value first, so a load into the wrong channel
    // would show.
    gainLo ("left").setValueNotifyingHost (0.2f);

    // The preset was saved from the left channel at 0.9. Loading it through the right strip sets
    // only the right low gain.
    right.getPresetBox().setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_NEAR (gainLo ("right").getValue(), 0.9f, 1e-3f);
    EXPECT_NEAR (gainLo ("left").getValue(), 0.2f, 1e-3f);
    EXPECT_EQ (right.getPresetStore().getCurrentPresetName(), "Low");
}

TEST_F (PresetPanelTest, ArrowsAndResetShowThePresetActuallyLoaded)
{
    addPreset ("Beta", 0.2f);
    addPreset ("Delta", 0.4f);
    addPreset ("Gamma", 0.6f);
    openStrips();

    struct Step
    {
        std::optional<std::pair<juce::String, float>> added; // by another instance first
        juce::String removed;                                // by another program first
        const char* button;
        juce::String loaded;
        float lowGain;
        int entries;
    };
    // Steps expect the presets in name order. Alpha is added unlisted, and the right arrow loads
    // it and lists 4. Left wraps to Gamma. Beta is deleted, and right wraps to Alpha with 3
    // listed. Right then gives Delta. Charlie is added, "link" reloads Delta and lists 4, and left
    // then finds Charlie before Delta.
    const Step steps[] {
        // Nothing is current yet: the right arrow takes the folder's first preset, which
        // the box has not listed so far.
        { std::make_pair (juce::String ("Alpha"), 0.1f), {}, "presetButtonRight", "Alpha", 0.1f, 4 },
        { {}, {}, "presetButtonLeft", "Gamma", 0.6f, 4 }, // wraps from the first to the last
        { {}, "Beta", "presetButtonRight", "Alpha", 0.1f, 3 }, // wraps from the last to the first
        { {}, {}, "presetButtonRight", "Delta", 0.4f, 3 },
        { std::make_pair (juce::String ("Charlie"), 0.3f), {}, "link", "Delta", 0.4f, 4 },
        { {}, {}, "presetButtonLeft", "Charlie", 0.3f, 4 },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.button) + " to " + step.loaded);
        if (step.added)
            addPreset (step.added->first, step.added->second);
        if (step.removed.isNotEmpty())
            ASSERT_TRUE (folder().getChildFile (step.removed + ".preset").deleteFile());
        // Each click starts from 0.95, a value no preset holds, so the checked gain proves which
        // preset loaded.
        gainLo ("left").setValueNotifyingHost (0.95f);

        click (left, step.button);
        EXPECT_EQ (shown (left), step.loaded);
        EXPECT_EQ (left.getPresetBox().getNumItems(), step.entries);
        EXPECT_NEAR (gainLo ("left").getValue(), step.lowGain, 1e-3f);
    }
}

TEST_F (PresetPanelTest, SaveThroughTheDialogListsThePresetInBothStrips)
{
    addPreset ("Alpha", 0.1f);
    openStrips();
    // Right's selection is set without a notification, so nothing loads, and it must survive every
    // save made from left.
    right.getPresetBox().setSelectedItemIndex (0, juce::dontSendNotification);

    struct Case
    {
        juce::String typed, saved; // nothing saved when the dialog is cancelled
        float lowGain;
    };
    // A dot within a name is part of it: "Vocal 2.0" is a preset beside "Vocal 2".
    const Case cases[] { { "Warm.preset", "Warm", 0.3f },
                         { "Bright", "Bright", 0.4f },
                         { "Vocal 2", "Vocal 2", 0.5f },
                         { "Vocal 2.0", "Vocal 2.0", 0.6f },
                         { "", "", 0.7f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        const auto filesBefore = folder().getNumberOfChildFiles (juce::File::findFiles);
        gainLo ("left").setValueNotifyingHost (c.lowGain);

        // The save is made from left while right's box is passed in, so both lists take the new
        // name. answerSaveDialog then types the name, or cancels with an empty one.
        left.savePresetAs (right.getPresetBox());
        ASSERT_TRUE (answerSaveDialog (c.typed));

        // An empty answer cancels the save, so the folder keeps its file count.
        if (c.saved.isEmpty())
        {
            EXPECT_EQ (folder().getNumberOfChildFiles (juce::File::findFiles), filesBefore);
            continue;
        }
        EXPECT_TRUE (folder().getChildFile (c.saved + ".preset").existsAsFile());
        // One new file each time shows that "Vocal 2.0" did not replace "Vocal 2" and that
        // "Warm.preset" was saved as Warm.
        EXPECT_EQ (folder().getNumberOfChildFiles (juce::File::findFiles), filesBefore + 1) << "a preset was replaced";
        EXPECT_EQ (shown (left), c.saved);
        EXPECT_EQ (left.getPresetStore().getCurrentPresetName(), c.saved);
        EXPECT_EQ (shown (right), "Alpha") << "the other strip lost its selection";
        EXPECT_TRUE (other.getPresetList().contains (c.saved));
        EXPECT_EQ (right.getPresetBox().getNumItems(), other.getPresetList().size());
    }
    EXPECT_EQ (link.takeQueued().size(), 0u) << "saving posted to the link";

    // Each name saved lists as it was typed and loads its own values back.
    for (const auto& c : cases)
    {
        if (c.saved.isEmpty())
            continue;
        SCOPED_TRACE (c.saved);
        gainLo ("right").setValueNotifyingHost (0.95f);
        // The store's list index is used as the box's item index, which the earlier count check
        // matches.
        const auto index = other.getPresetList().indexOf (c.saved);
        ASSERT_GE (index, 0);
        right.getPresetBox().setSelectedItemIndex (index, juce::sendNotificationSync);
        EXPECT_EQ (shown (right), c.saved);
        EXPECT_NEAR (gainLo ("right").getValue(), c.lowGain, 1e-3f);
    }
}

TEST_F (PresetPanelTest, FailedSaveShowsAMessageNamingThePresetAndTheReason)
{
    addPreset ("Alpha", 0.1f);
    openStrips();
    left.getPresetBox().setSelectedItemIndex (0, juce::dontSendNotification);

    RecordingLook look;
    // Alert windows are built through the default look-and-feel, so setting it here lets look
    // record them.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    struct Case
    {
        const char* typed;
        bool removeFolder;
        const char* reason;
    };
    // One name contains a control character and is refused. The other name is valid, but its
    // folder is deleted so writing fails.
    const Case cases[] { { "bad\x01name", false, "control characters" }, { "Warm", true, "does not exist" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        if (c.removeFolder)
            ASSERT_TRUE (folder().deleteRecursively());
        look.shown.clear();

        left.savePresetAs (right.getPresetBox());
        ASSERT_TRUE (answerSaveDialog (c.typed));
        // The warning may appear only after posted calls run, so the test waits until a box is
        // recorded.
        ASSERT_TRUE (pumpUntil ([&] { return ! look.shown.empty(); }));

        const auto& box = look.shown.front();
        EXPECT_TRUE (box.message.contains ("\"" + juce::String (c.typed) + "\"")) << box.message;
        EXPECT_TRUE (box.message.contains (c.reason)) << box.message;
        EXPECT_EQ (box.icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (box.numButtons, 1);
        EXPECT_EQ (box.button, "OK");
        // A failed save leaves no current preset name and keeps Alpha shown in the left strip.
        EXPECT_EQ (left.getPresetStore().getCurrentPresetName(), juce::String());
        EXPECT_EQ (shown (left), "Alpha");

        ASSERT_NE (dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()), nullptr);
        // The alert is modal, so it must close and posted calls must drain before the next case
        // opens another.
        testing_support::closeAlertWindows();
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
        ASSERT_TRUE (runPostedCalls());
    }
    // Restores the framework's default look-and-feel before look is destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
} // namespace

namespace
{
TEST (PresetNameFromChosenFile, DropsOnlyThePresetExtensionWhateverTheFolder)
{
    struct Case
    {
        juce::File chosen;
        const char* name;
    };
    // Only a trailing ".preset", in any letter case, is dropped, and only once; the folder and any
    // other extension stay. A name that would become empty keeps ".preset", and a default File, as
    // a cancelled chooser gives, yields an empty name.
    const Case cases[] {
        { juce::File ("/home/user/Documents/Halvorine_Audio/Tolvane_TK4_Control/Warm.preset"), "Warm" },
        { juce::File ("/tmp/elsewhere/Bright"), "Bright" },
        { juce::File ("/tmp/Vocal v1.2.preset"), "Vocal v1.2" },
        { juce::File ("/tmp/Vocal v1.2"), "Vocal v1.2" },
        { juce::File ("/tmp/Vocal 2.0"), "Vocal 2.0" },
        { juce::File ("/tmp/Loud.PRESET"), "Loud" },
        { juce::File ("/tmp/Twice.preset.preset"), "Twice.preset" },
        { juce::File ("/tmp/notes.txt"), "notes.txt" },
        { juce::File ("/tmp/.preset"), ".preset" }, // nothing would be left of the name
        { juce::File ("/tmp/.hidden"), ".hidden" },
        { juce::File(), "" }, // cancelled
    };
    for (const auto& c : cases)
        EXPECT_EQ (presetNameFromChosenFile (c.chosen), c.name) << c.chosen.getFullPathName();
}
} // namespace

// The editor window on a real processor, with the hardware link and the device manager
// replaced by fakes so that every connection state can be set up at will.
#include "core/ParameterModel.h"
#include "editor/AboutBox.h"
#include "editor/AudioPluginAudioProcessorEditor.h"
#include "editor/ComponentSearch.h"
#include "editor/Dialogs.h"
#include "editor/HardwareSettings.h"
#include "editor/NetworkSettings.h"
#include "editor/PresetPanel.h"
#include "editor/SettingsFakes.h"
#include "editor/SettingsTab.h"
#include "processor/PluginProcessor.h"
#include "support/ComponentImage.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>

using testing_support::pumpMessages;
using testing_support::pumpUntil;

namespace
{
// Returns the first descendant of the given type whose component name equals the given name, using
// findDescendant with a name-matching predicate. Search order and the no-match result are
// findDescendant's.
template <typename ComponentType = juce::Component>
ComponentType* findNamed (juce::Component& root, const juce::String& name)
{
    return testing_support::findDescendant<ComponentType> (root, [&] (ComponentType& c) { return c.getName() == name; });
}

using testing_support::openAlertWindows;

// The settings page's fakes, with the link state that the status timer reads made
// settable, and the device manager's calls from the timer counted.
struct StatusNetworkControl : public testing_support::FakeNetworkControl
{
    // Reads this class's own connected flag, which the status test sets for each case.
    bool isConnected() const override { return connected; }
    bool connected = false;
};

// Answers the firmware version, the USB state and the network control from settable fields, so
// each status case sets up the link by plain assignment before a tick.
struct StatusLink : public testing_support::FakeRemoteControl
{
    FirmwareVersion getFirmwareVersion() override { return version; }
    bool isUsbConnected() override { return usbConnected; }
    // Hands out statusNetwork, so the editor's network checks see the flag the test sets.
    NetworkControl& getNetworkControl() override { return statusNetwork; }

    bool usbConnected = false;
    FirmwareVersion version;
    StatusNetworkControl statusNetwork;
};

// Counts the takeChanged and clearPendingDevice calls the editor's timer makes. clearPendingDevice
// still forwards to the base after counting.
struct CountingDeviceManager : public testing_support::FakeDeviceManager
{
    // Counts each call and reports no change. The status test expects exactly one such call per
    // tick.
    bool takeChanged() override
    {
        ++changedTakes;
        return false;
    }
    void clearPendingDevice() override
    {
        ++pendingClears;
        FakeDeviceManager::clearPendingDevice();
    }

    int changedTakes = 0, pendingClears = 0;
};

// Each test gets a processor, a link and a device manager as members and opens the editor on them
// with open(). The editor is held by pointer so a test can destroy it in the middle of the test.
class EditorWindow : public ::testing::Test
{
protected:
    // The editor is destroyed first, while the members it points at still exist. The pump lets
    // anything it posted run out, and the global scale is reset because the scale box changes a
    // desktop-wide factor that would otherwise carry into later tests.
    void TearDown() override
    {
        editor.reset();
        pumpMessages (10);
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
    }

    // Replaces any editor already open and passes the link and the device manager by address.
    // These members outlive the editor because TearDown resets the editor first.
    AudioPluginAudioProcessorEditor& open()
    {
        editor = std::make_unique<AudioPluginAudioProcessorEditor> (processor, processor.getParameterState(), &link,
                                                                    &processor.getControlIndexToParameterId(), &devices);
        return *editor;
    }

    // These helpers look children up by name on each call and dereference the result, so they need
    // an open editor.
    juce::Label& info() { return *findNamed<juce::Label> (*editor, "info"); }
    juce::ComboBox& scaleBox() { return *findNamed<juce::ComboBox> (*editor, "scaling"); }
    juce::Colour infoColour() { return info().findColour (juce::Label::textColourId); }

    // Searches only the editor's direct children, and the first child of the type wins. Throws
    // when there is none instead of returning null.
    template <typename ComponentType>
    ComponentType& child()
    {
        for (auto* component : editor->getChildren())
            if (auto* typed = dynamic_cast<ComponentType*> (component))
                return *typed;
        throw std::runtime_error ("no such child");
    }
    // Tab index 1 is the second tab, which the layout test checks is a SettingsTab.
    SettingsTab& settingsPage()
    {
        return *dynamic_cast<SettingsTab*> (child<juce::TabbedComponent>().getTabContentComponent (1));
    }
    // Whether a section is shown is read from the visibility of its apply button.
    bool hardwareSectionShown() { return settingsPage().getHardwareSettings().getApplyButton().isVisible(); }
    bool networkSectionShown() { return settingsPage().getNetworkSettings().getApplyButton().isVisible(); }

    // The two strips, left one first.
    PresetPanel& presetStrip (bool left)
    {
        // Strips are told apart by x position: one starting left of 500 goes to slot 0. A strip at
        // x 135 is therefore the left one and a strip at 685 the right one.
        PresetPanel* found[2] {};
        for (auto* component : editor->getChildren())
            if (auto* strip = dynamic_cast<PresetPanel*> (component))
                found[strip->getX() < 500 ? 0 : 1] = strip;
        return *found[left ? 0 : 1];
    }
    // Looks the parameter up by id and dereferences it unchecked, so the id must exist.
    juce::RangedAudioParameter& parameter (const char* id) { return *processor.getParameterState().getParameter (id); }

    AudioPluginAudioProcessor processor;
    StatusLink link;
    CountingDeviceManager devices;
    std::unique_ptr<AudioPluginAudioProcessorEditor> editor;
};
} // namespace

// Each case sets the link and the discovery setting, then calls the timer callback directly so
// exactly one tick runs. It then checks the status text and its colour, whether the pending device
// was cleared, which settings sections are shown, and that the device list was polled once.
TEST_F (EditorWindow, StatusLineFollowsTheLinkOnEveryTick)
{
    const juce::Colour grey (0xff7f7f7f), red (0xffff0000);
    struct Case
    {
        const char* what;
        bool usb, network;
        FirmwareVersion version;
        const char* text;
        juce::Colour colour;
        bool pendingCleared;
        bool discoveryOn, hardwareShown, networkShown;
    };
    // All cases run in order against one editor, so each tick starts from the state the previous
    // case left. In these cases, versions 1.0.x give plain grey text, while 1.1.0, 2.0.0 and 0.1.0
    // give the red warning. A default version drops the version text. The network section shows
    // only with USB connected and discovery on.
    const Case cases[] {
        { "neither link", false, false, { 1, 0, 3 }, "Info: Disconnected", grey, false, true, false, false },
        { "USB, compatible", true, false, { 1, 0, 12 }, "Info: Connected to Tolvane TK4 version: 1.0.12", grey, true,
          true, true, true },
        { "USB, network use off", true, false, { 1, 0, 12 }, "Info: Connected to Tolvane TK4 version: 1.0.12", grey, true,
          false, true, false },
        { "USB, version unknown", true, false, {}, "Info: Connected to Tolvane TK4", grey, true, true, true, true },
        { "USB, incompatible", true, false, { 1, 1, 0 },
          "Warning: Connected to Tolvane TK4 version: 1.1.0 (Incompatible!), update firmware/software version!", red, true,
          true, true, true },
        { "network, compatible", false, true, { 1, 0, 0 }, "Info: Connected to Tolvane TK4 version: 1.0.0", grey, true,
          true, true, false },
        { "network, incompatible", false, true, { 2, 0, 0 },
          "Warning: Connected to Tolvane TK4 version: 2.0.0 (Incompatible!), update firmware/software version!", red, true,
          true, true, false },
        { "both links", true, true, { 0, 1, 0 },
          "Warning: Connected to Tolvane TK4 version: 0.1.0 (Incompatible!), update firmware/software version!", red, true,
          true, true, true },
        // A warning turns grey again on the next plain text.
        { "neither after a warning", false, false, { 2, 0, 0 }, "Info: Disconnected", grey, false, true, false, false },
    };

    open();
    // Before any tick the label holds only its prefix.
    EXPECT_EQ (info().getText(), "Info: ");
    EXPECT_EQ (infoColour(), grey);

    for (const auto& c : cases)
    {
        link.usbConnected = c.usb;
        link.statusNetwork.connected = c.network;
        link.version = c.version;
        // Network use is a global setting kept in the processor's device state, and the editor
        // reads it on each tick.
        processor.getDeviceStateHolder().getGlobalSettings().setNetworkDiscoveryEnabled (c.discoveryOn);
        // Counts are taken before the tick, so each case checks only what this one tick did.
        const auto clearsBefore = devices.pendingClears;
        const auto refreshesBefore = devices.changedTakes;

        editor->timerCallback();

        EXPECT_EQ (info().getText(), c.text) << c.what;
        EXPECT_EQ (infoColour(), c.colour) << c.what;
        EXPECT_EQ (devices.pendingClears - clearsBefore, c.pendingCleared ? 1 : 0) << c.what;
        EXPECT_EQ (hardwareSectionShown(), c.hardwareShown) << c.what;
        EXPECT_EQ (networkSectionShown(), c.networkShown) << c.what;
        EXPECT_EQ (devices.changedTakes - refreshesBefore, 1) << c.what << ": the device selector refreshes on every tick";
    }
}

// Nothing calls timerCallback here. The editor's own timer has to fire while messages are pumped,
// and the test waits up to 5 seconds for it to set the text.
TEST_F (EditorWindow, TimerTicksOnItsOwnOncePerSecond)
{
    link.usbConnected = true;
    link.version = { 1, 0, 1 };
    open();
    EXPECT_EQ (info().getText(), "Info: ");
    EXPECT_TRUE (pumpUntil ([&] { return info().getText() == "Info: Connected to Tolvane TK4 version: 1.0.1"; }, 5000));
    // By then at least one tick has cleared the pending device.
    EXPECT_GE (devices.pendingClears, 1);
}

TEST_F (EditorWindow, HasItsFixedSizeAndPlacesItsOwnChildren)
{
    open();
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1110, 680));
    EXPECT_FALSE (editor->isResizable());

    struct Placement
    {
        const char* name;
        juce::Rectangle<int> bounds;
    };
    // Each named control must be a direct child of the editor, placed at these bounds and visible.
    const Placement placements[] {
        { "settingsButton", { 25, 0, 80, 75 } },    { "dual_mono_button", { 499, 42, 40, 25 } },
        { "stereo_button", { 541, 42, 40, 25 } },   { "mid_side_button", { 583, 42, 40, 25 } },
        { "scaling", { 1025, 650, 80, 25 } },       { "info", { 2, 647, 800, 30 } },
    };
    for (const auto& p : placements)
    {
        auto* child = findNamed (*editor, p.name);
        ASSERT_NE (child, nullptr) << p.name;
        EXPECT_EQ (child->getParentComponent(), editor.get()) << p.name;
        EXPECT_EQ (child->getBounds(), p.bounds) << p.name;
        EXPECT_TRUE (child->isVisible()) << p.name;
    }

    // The device selector, the preset strips and the tabs are found by type. The tab area is 560
    // high at y 80, and its content starts 30 pixels down, which leaves 530 for the content.
    EXPECT_EQ (child<DeviceComboBoxManager>().getBounds(), juce::Rectangle<int> (450, 5, 640, 25));
    EXPECT_EQ (presetStrip (true).getBounds(), juce::Rectangle<int> (135, 42, 304, 25));
    EXPECT_EQ (presetStrip (false).getBounds(), juce::Rectangle<int> (685, 42, 304, 25));
    auto& tabs = child<juce::TabbedComponent>();
    EXPECT_EQ (tabs.getBounds(), juce::Rectangle<int> (0, 80, 1110, 560));
    ASSERT_EQ (tabs.getNumTabs(), 2);
    EXPECT_EQ (tabs.getTabNames(), juce::StringArray ({ "HarmonicEQ", "Settings" }));
    EXPECT_EQ (tabs.getCurrentTabIndex(), 0);
    EXPECT_EQ (tabs.getTabContentComponent (0)->getBounds(), juce::Rectangle<int> (0, 30, 1110, 530));
    EXPECT_NE (dynamic_cast<HarmonicEqPanel*> (tabs.getTabContentComponent (0)), nullptr);
    EXPECT_NE (dynamic_cast<SettingsTab*> (tabs.getTabContentComponent (1)), nullptr);
}

TEST_F (EditorWindow, EachSaveButtonSavesFromItsOwnStrip)
{
    // Reads a parameter's real value by converting its normalized value, so switches and ranged
    // controls compare on one scale.
    const auto valueOf = [this] (const std::string& key, const char* channel)
    {
        auto& p = parameter ((key + "_" + channel).c_str());
        return (double) p.convertFrom0to1 (p.getValue());
    };
    // Every control differs between the channels (a switch is off on one, on on the other).
    for (const auto& key : eqParameterIds)
    {
        parameter ((key + "_left").c_str()).setValueNotifyingHost (0.2f);
        parameter ((key + "_right").c_str()).setValueNotifyingHost (0.8f);
        ASSERT_NE (valueOf (key, "left"), valueOf (key, "right")) << key;
    }

    open();
    for (const auto left : { true, false })
    {
        SCOPED_TRACE (left ? "left" : "right");
        const auto* channel = left ? "left" : "right";
        auto& strip = presetStrip (left);
        auto& other = presetStrip (! left);
        // Kept to check that opening one strip's dialog leaves the other strip's chooser
        // unchanged.
        auto* otherDialog = other.getFileChooser();
        const juce::String name = left ? "From Left" : "From Right";
        const auto file = strip.getPresetStore().getPresetFolder().getChildFile (name + ".preset");
        // Deleted first, so the parse below can only succeed on a file that this save wrote.
        file.deleteFile();

        strip.getSaveButton().triggerClick();
        // The click opens the chooser asynchronously, and the strip's pointer turns non-null once
        // it is open.
        ASSERT_TRUE (pumpUntil ([&] { return strip.getFileChooser() != nullptr; }, 2000));
        EXPECT_EQ (other.getFileChooser(), otherDialog);
        ASSERT_TRUE (testing_support::answerSaveDialog (name));

        const auto saved = juce::parseXML (file);
        ASSERT_NE (saved, nullptr) << file.getFullPathName();
        for (const auto& key : eqParameterIds)
        {
            const auto* entry = saved->getChildByAttribute ("id", key);
            ASSERT_NE (entry, nullptr) << key;
            // Each saved entry must hold this strip's channel value, within 1e-3.
            EXPECT_NEAR (entry->getDoubleAttribute ("value"), valueOf (key, channel), 1e-3) << key;
        }
    }
}

TEST_F (EditorWindow, ModeButtonClicksSetTheModeAndCopyTheFirstChannel)
{
    open();
    pumpMessages (20); // the posted mode update of the opening
    auto* stereo = findNamed<juce::Button> (*editor, "stereo_button");
    auto* midSide = findNamed<juce::Button> (*editor, "mid_side_button");
    ASSERT_NE (stereo, nullptr);
    ASSERT_NE (midSide, nullptr);

    parameter ("gain_lo_left").setValueNotifyingHost (0.25f);
    parameter ("gain_lo_right").setValueNotifyingHost (0.75f);
    // Mid-side is normalized mode 1.0. The click also copies the left channel onto the right, so
    // the right gain of 0.75 becomes 0.25.
    midSide->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return parameter ("mode").getValue() == 1.0f; }, 2000));
    EXPECT_FLOAT_EQ (parameter ("gain_lo_right").getValue(), 0.25f);

    // Right is made to differ again, so the stereo click (normalized mode 0.5) can be seen to copy
    // once more.
    parameter ("gain_lo_right").setValueNotifyingHost (0.75f);
    stereo->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return parameter ("mode").getValue() == 0.5f; }, 2000));
    EXPECT_FLOAT_EQ (parameter ("gain_lo_right").getValue(), 0.25f);
    // The toggles follow the mode: only the chosen button is on.
    EXPECT_TRUE (stereo->getToggleState());
    EXPECT_FALSE (midSide->getToggleState());
}

// A mode set from another thread reaches the buttons only through the message thread, hence the
// pump. Unlike a button click, it leaves the right channel's 0.9 alone.
TEST_F (EditorWindow, ModeFromTheHostMovesTheButtonsWithoutCopying)
{
    open();
    parameter ("gain_hi_left").setValueNotifyingHost (0.1f);
    parameter ("gain_hi_right").setValueNotifyingHost (0.9f);
    auto* stereo = findNamed<juce::Button> (*editor, "stereo_button");
    ASSERT_NE (stereo, nullptr);

    // From another thread, as a host's automation thread does.
    std::thread host ([this] { parameter ("mode").setValueNotifyingHost (0.5f); });
    // Joined before pumping, so the parameter has already changed and only the editor's posted
    // reaction is awaited.
    host.join();
    EXPECT_TRUE (pumpUntil ([&] { return stereo->getToggleState(); }, 2000));
    EXPECT_FLOAT_EQ (parameter ("gain_hi_right").getValue(), 0.9f);
    EXPECT_FALSE (findNamed<juce::Button> (*editor, "dual_mono_button")->getToggleState());
}

TEST_F (EditorWindow, PaintsTheBackgroundAndTheSeparatorAboveTheStatusLine)
{
    open();
    const auto image = testing_support::renderComponent (*editor);
    // Right of the info label and left of the scale box nothing covers the editor.
    EXPECT_TRUE (testing_support::colourNear (image.getPixelAt (900, 644), juce::Colour (0xff3f4040)));
    // Rows 642 and 646 must match the background, so the colour at 644 is a line one pixel high.
    EXPECT_TRUE (testing_support::colourNear (image.getPixelAt (900, 642), juce::Colour (0xff2b2b2b)));
    EXPECT_TRUE (testing_support::colourNear (image.getPixelAt (900, 646), juce::Colour (0xff2b2b2b)));
}

TEST_F (EditorWindow, ScaleBoxOpensAtHundredPercentAndScalesFromSeventyToHundredFifty)
{
    // The factor is set to 1.3 first, so opening must visibly bring it back to 1.0. That reset may
    // come through posted messages, hence the wait below.
    juce::Desktop::getInstance().setGlobalScaleFactor (1.3f); // another editor's choice
    open();
    auto& box = scaleBox();
    ASSERT_EQ (box.getNumItems(), 9);
    EXPECT_EQ (box.getText(), "100%");
    EXPECT_TRUE (pumpUntil ([] { return juce::Desktop::getInstance().getGlobalScaleFactor() == 1.0f; }, 2000));

    // Ids map to the factor 0.6 + 0.1 × id and the text 60 + 10 × id percent. Id 1 gives 0.7 and
    // 70%, id 4 gives 1.0 and 100%, id 9 gives 1.5 and 150%. The editor's own size stays 1110 by
    // 680 at every step, because the desktop factor does the scaling.
    for (int id = 1; id <= 9; ++id)
    {
        box.setSelectedId (id, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 0.6f + 0.1f * (float) id) << box.getText();
        EXPECT_EQ (box.getItemText (id - 1), juce::String (60 + 10 * id) + "%");
        EXPECT_EQ (editor->getWidth(), 1110);
        EXPECT_EQ (editor->getHeight(), 680);
    }
}

TEST_F (EditorWindow, ScaleTextsThatAreNoFactorAboveZeroAreIgnored)
{
    open();
    auto& box = scaleBox();
    box.setSelectedId (8, juce::sendNotificationSync); // 140 %
    // Each of these texts is zero, negative, not a number or badly formed. After each one the
    // factor must still be the 1.4 set from id 8.
    for (const auto* text : { "0%", "-50%", "abc", "%", "", "1e3%", "12abc%", "1.2.3%", "0.0" })
    {
        box.setText (text, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.4f) << "'" << text << "'";
    }
    // A number without the percent sign is read whole.
    box.setText ("125", juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.25f);
}

// Checks the options the editor builds for its about box. The message is split on newlines into
// nine lines, and the blank lines between paragraphs are a single space.
TEST (AboutBox, HasItsTitleNineLinesAndOneOkButton)
{
    const auto options = makeAboutBoxOptions();
    EXPECT_EQ (options.getTitle(), "Tolvane TK4 Control 1.0.3");
    EXPECT_EQ (options.getIconType(), juce::MessageBoxIconType::NoIcon);
    ASSERT_EQ (options.getNumButtons(), 1);
    EXPECT_EQ (options.getButtonText (0), "OK");

    const auto lines = juce::StringArray::fromTokens (options.getMessage(), "\n", "");
    ASSERT_EQ (lines.size(), 9);
    EXPECT_TRUE (lines[0].startsWith ("The Tolvane TK4 Control software gives you the ability"));
    EXPECT_TRUE (lines[0].endsWith ("best suits your workflow. "));
    EXPECT_EQ (lines[1], " ");
    EXPECT_EQ (lines[2], " Plugin: VST3, AU or AAX ");
    EXPECT_TRUE (lines[3].endsWith ("allows the digital audio to pass through unaltered. "));
    EXPECT_EQ (lines[4], " ");
    EXPECT_EQ (lines[5], " Standalone Application ");
    EXPECT_TRUE (lines[6].startsWith (" The standalone version of Tolvane TK4 Control"));
    EXPECT_TRUE (lines[6].endsWith ("by USB or Network. "));
    EXPECT_EQ (lines[7], " ");
    EXPECT_EQ (lines[8], " For more information please visit https://www.example.com/tolvane-tk4");
}

TEST_F (EditorWindow, EachLogoClickOpensAnotherAboutBoxAndClosingTheEditorClosesThem)
{
    open();
    ASSERT_TRUE (openAlertWindows().empty());
    auto* logo = findNamed<juce::Button> (*editor, "settingsButton");
    ASSERT_NE (logo, nullptr);
    // The logo is a plain button: a click must not toggle it.
    EXPECT_FALSE (logo->getClickingTogglesState());

    logo->triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return openAlertWindows().size() == 1; }, 2000));
    // A second click opens a second box rather than reusing the first.
    logo->triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return openAlertWindows().size() == 2; }, 2000));
    EXPECT_EQ (openAlertWindows()[0]->getName(), "Tolvane TK4 Control 1.0.3");
    EXPECT_FALSE (logo->getToggleState());

    // openAlertWindows reads the desktop, so finding it empty right after destruction shows that
    // both boxes were removed at once, before any message ran. The pump then lets their callbacks
    // run.
    editor.reset();
    EXPECT_TRUE (openAlertWindows().empty());
    pumpMessages (20);
}

// Every dialog the editor opens closes when the editor goes: in a host where another
// instance keeps the framework running, none stays behind from a plug-in that is gone.
TEST_F (EditorWindow, EveryDialogClosesWithTheEditor)
{
    struct Case
    {
        const char* title;
        std::function<void()> openDialog;
    };
    // Each case opens one dialog through user actions: a two-line custom name, an out-of-range
    // address part, the network toggle, a name the preset store refuses, and the logo. The window
    // title shows which dialog came up.
    const Case cases[] {
        { "Custom Name Error",
          [this] {
              auto& hardware = settingsPage().getHardwareSettings();
              hardware.getCustomNameEditor().setText ("Two\nLines");
              hardware.getApplyButton().triggerClick();
          } },
        { "Invalid IP Address",
          [this] {
              auto& network = settingsPage().getNetworkSettings();
              network.getIpEditor().setText ("256.1.1.1");
              network.getApplyButton().triggerClick();
          } },
        { "Network", [this] { settingsPage().getNetworkToggle().triggerClick(); } },
        { "Preset Not Saved",
          [this] {
              presetStrip (true).savePresetAs (presetStrip (false).getPresetBox());
              // The save dialog itself is answered and closed here, so the one alert left open is
              // the store's refusal.
              ASSERT_TRUE (testing_support::answerSaveDialog ("bad\x01name")); // a name the store refuses
          } },
        { "Tolvane TK4 Control 1.0.3", [this] { findNamed<juce::Button> (*editor, "settingsButton")->triggerClick(); } },
    };
    // A unit over USB with network use on: both settings sections are shown.
    link.usbConnected = true;
    // The status test shows that this version gives the compatible status.
    link.version = { 1, 0, 12 };
    processor.getDeviceStateHolder().getGlobalSettings().setNetworkDiscoveryEnabled (true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        // A fresh editor for each case. The tick makes the settings sections visible before their
        // buttons are pressed.
        open();
        editor->timerCallback();
        // Each case starts with no alert, so the single alert counted afterwards is its own.
        ASSERT_TRUE (openAlertWindows().empty());
        c.openDialog();
        ASSERT_TRUE (pumpUntil ([] { return openAlertWindows().size() == 1; }, 10000));
        EXPECT_EQ (openAlertWindows()[0]->getName(), c.title);

        editor.reset();
        // Checked right after destruction, before any message is pumped.
        EXPECT_TRUE (openAlertWindows().empty());
        // The closed window's callback runs now, with its owner gone.
        pumpMessages (20);
        // Closes and waits out any window still pending deletion, so the next case starts with
        // none.
        testing_support::closeAlertWindows();
    }
}

// Twenty editors are opened, given a mode change and destroyed at once, so every posted mode
// update arrives after its editor is gone. The pump afterwards runs them all, and the test passes
// if none of them touches a destroyed editor.
TEST_F (EditorWindow, ModeUpdatePostedJustBeforeTheEditorGoesDoesNothing)
{
    open();
    auto* mode = processor.getParameterState().getParameter ("mode");
    for (int i = 0; i < 20; ++i)
    {
        open();
        // (i % 3) / 2 cycles the normalized mode through 0, 0.5 and 1.0, so each iteration after
        // the first sets a value different from the one before it.
        mode->setValueNotifyingHost ((float) (i % 3) / 2.0f);
        editor.reset();
    }
    pumpMessages (50);
}

// Goes through the processor's own factory, and the caller owns the result. It must be the editor
// type at its fixed 1110 by 680 size.
TEST (ProcessorEditor, CreateEditorReturnsTheProductsEditor)
{
    AudioPluginAudioProcessor processor;
    EXPECT_TRUE (processor.hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (dynamic_cast<AudioPluginAudioProcessorEditor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getWidth(), 1110);
    EXPECT_EQ (editor->getHeight(), 680);
}

/*
 * Drives the left and right channel panels of a HarmonicEqPanel built on a real processor's
 * parameter state, and checks the link between each control and its parameter in both directions.
 * A control's parameter ID is its child name, "_" and the panel's channel suffix. Knobs are
 * compared through convertTo0to1 and buttons as 0 or 1 from their toggle state. Host-side changes
 * are made on a separate thread that is joined before the test pumps the message loop until the
 * control follows. Disabling must detach controls, and enabling must reattach them without
 * breaking anything.
 */
#include "editor/ComponentSearch.h"
#include "editor/HarmonicEqPanel.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

using testing_support::findChildNamed;
using testing_support::pumpUntil;
using testing_support::runPostedCalls;

namespace
{
struct ControlCase
{
    const char* name;
    // The suffix also selects the lookup type: Slider when set, Button when null.
    const char* suffix; // of the knob's value text; nullptr for a button
};

// The seventeen controls of a channel panel, in the order of the parameter model.
const ControlCase controls[] {
    { "lo", " Hz" },           { "mid", " Hz" },          { "hi", " kHz" },          { "gain_lo", " dB" },
    { "gain_mid", " dB" },     { "gain_hi", " dB" },      { "gain_input", " dB" },   { "gain_output", " dB" },
    { "lo_cut", " Hz" },       { "hi_cut", " kHz" },      { "in_button", nullptr },  { "ins_button", nullptr },
    { "lo_switch", nullptr },  { "mid_switch", nullptr }, { "hi_switch", nullptr },  { "lo_cut_switch", nullptr },
    { "hi_cut_switch", nullptr },
};

// A channel page on a real processor's parameters, set up as the editor sets it up.
class ChannelPanelTest : public ::testing::Test
{
protected:
    ChannelPanelTest()
    {
        // Initialised and laid out as the editor does, with the size set before layoutChannelPage
        // so the layout has bounds to work in.
        page.getLeftChannel().initialise (nullptr);
        page.getRightChannel().initialise (nullptr);
        page.setBounds (0, 0, 1100, 680);
        page.layoutChannelPage();
    }

    juce::AudioProcessorValueTreeState& state() { return processor.getParameterState(); }
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *state().getParameter (id); }

    // A parameter change from a thread of the host's, not the message thread.
    void setFromHostThread (const juce::String& id, float normalised)
    {
        // The lambda captures by reference; joining before returning keeps id alive and ensures
        // the change has happened before the caller pumps messages.
        std::thread host ([&] { parameter (id).setValueNotifyingHost (normalised); });
        host.join();
    }

    // What the control shows, as the parameter's 0..1 value.
    float shownValue (ChannelPanel& panel, const ControlCase& control)
    {
        // E.g. control "gain_lo" on the right panel reads parameter "gain_lo_right".
        auto& p = parameter (juce::String (control.name) + "_" + panel.getChannelSuffix());
        if (control.suffix != nullptr)
            return p.convertTo0to1 ((float) findChildNamed<juce::Slider> (panel, control.name)->getValue());
        return findChildNamed<juce::Button> (panel, control.name)->getToggleState() ? 1.0f : 0.0f;
    }

    // Declared before page, so the processor is constructed first; page's initialiser reads its
    // parameter state.
    AudioPluginAudioProcessor processor;
    HarmonicEqPanel page { processor.getParameterState() };
};

TEST_F (ChannelPanelTest, EveryControlDrivesItsOwnChannelsParameterOnly)
{
    for (auto* panel : { &page.getLeftChannel(), &page.getRightChannel() })
    {
        // The same control's parameter on the other channel, which must stay untouched.
        const auto other = panel->getChannelSuffix() == "left" ? "_right" : "_left";
        for (const auto& control : controls)
        {
            SCOPED_TRACE (juce::String (control.name) + "_" + panel->getChannelSuffix());
            auto& own = parameter (juce::String (control.name) + "_" + panel->getChannelSuffix());
            auto& partner = parameter (juce::String (control.name) + other);
            const auto partnerBefore = partner.getValue();

            if (control.suffix != nullptr)
            {
                auto* knob = findChildNamed<juce::Slider> (*panel, control.name);
                ASSERT_NE (knob, nullptr);
                // Goes to 0.8 of the range when the value is below half and to 0.2 otherwise, so
                // the value always moves. The target is converted to real units because the Slider
                // holds real values.
                const auto target = own.convertFrom0to1 (own.getValue() < 0.5f ? 0.8f : 0.2f);
                // Synchronous notification lets the parameter be checked right after the call.
                knob->setValue (target, juce::sendNotificationSync);
                EXPECT_NEAR (own.convertFrom0to1 (own.getValue()), target, 1e-3f);
                const auto shown = knob->getTextFromValue (knob->getValue());
                EXPECT_TRUE (shown.endsWith (control.suffix));
                // Its text box's own text, typed back, stays where it is.
                EXPECT_EQ (knob->getTextFromValue (knob->getValueFromText (shown)), shown);
            }
            else
            {
                auto* button = findChildNamed<juce::Button> (*panel, control.name);
                ASSERT_NE (button, nullptr);
                const auto wasOn = own.getValue() >= 0.5f;
                button->triggerClick(); // delivered through the message loop, as a click is
                // Passes once the parameter has crossed 0.5 to the other side from where it
                // started.
                EXPECT_TRUE (pumpUntil ([&] { return (own.getValue() >= 0.5f) != wasOn; }));
            }
            // Exact equality: any write to the other channel's parameter fails here.
            EXPECT_EQ (partner.getValue(), partnerBefore);
        }
    }
}

TEST_F (ChannelPanelTest, ParameterSetOnAnotherThreadMovesItsControl)
{
    for (auto* panel : { &page.getLeftChannel(), &page.getRightChannel() })
        for (const auto& control : controls)
        {
            SCOPED_TRACE (juce::String (control.name) + "_" + panel->getChannelSuffix());
            auto& own = parameter (juce::String (control.name) + "_" + panel->getChannelSuffix());
            // Takes the far end from the current value and round-trips it through the real range,
            // so the target is one the parameter can hold exactly.
            const auto target = own.convertTo0to1 (own.convertFrom0to1 (own.getValue() < 0.5f ? 1.0f : 0.0f));
            setFromHostThread (own.getParameterID(), target);
            EXPECT_TRUE (pumpUntil ([&] { return std::abs (shownValue (*panel, control) - target) < 1e-3f; }));
        }
}

TEST_F (ChannelPanelTest, DisabledPanelFollowsNothingAndShowsTheValueAgainOnceEnabled)
{
    auto& right = page.getRightChannel();
    right.disableControls();

    // 10 knobs, 7 captions with text, IN, INS, 5 switches and the divider.
    int disabled = 0;
    for (auto* child : right.getChildren())
        disabled += child->isEnabled() ? 0 : 1;
    // Counts every child, so adding or removing a disabled child changes this number.
    EXPECT_EQ (disabled, 25);
    for (int gain : { 3, 4, 5 })
        EXPECT_TRUE (right.getKnobs().getCaption (gain).isEnabled());
    // The divider stays present but no longer toggles when clicked.
    EXPECT_FALSE (findChildNamed<juce::Button> (right, "divider")->getClickingTogglesState());

    const auto& lo = *findChildNamed<juce::Slider> (right, "lo");
    const auto shownBefore = lo.getValue();
    setFromHostThread ("lo_right", parameter ("lo_right").getValue() < 0.5f ? 0.9f : 0.1f);
    // Drains the posted calls, so an update that would reach an attached knob has had its chance.
    // lo must keep what it showed.
    ASSERT_TRUE (runPostedCalls());
    EXPECT_EQ (lo.getValue(), shownBefore);

    auto& knob = *findChildNamed<juce::Slider> (right, "gain_lo");
    const auto gainBefore = parameter ("gain_lo_right").getValue();
    // Moves the knob to whichever end it is not already at, so a still-attached knob would write a
    // different value.
    knob.setValue (knob.getValue() > knob.getMinimum() ? knob.getMinimum() : knob.getMaximum(), juce::sendNotificationSync);
    EXPECT_EQ (parameter ("gain_lo_right").getValue(), gainBefore) << "a detached knob changed its parameter";

    // Enabling must pull in the value set on the host thread while the panel was disabled.
    right.enableControls();
    EXPECT_TRUE (lo.isEnabled());
    EXPECT_NEAR (parameter ("lo_right").convertTo0to1 ((float) lo.getValue()), parameter ("lo_right").getValue(), 1e-3f);
}

TEST_F (ChannelPanelTest, EnablingAnAttachedPanelAgainKeepsEveryControlWorking)
{
    auto& left = page.getLeftChannel();
    // The left panel is already attached; enabling it again must leave each control still
    // following its parameter.
    left.enableControls();
    for (const auto& control : controls)
    {
        SCOPED_TRACE (control.name);
        const auto target = parameter (juce::String (control.name) + "_left").getValue() < 0.5f ? 1.0f : 0.0f;
        setFromHostThread (juce::String (control.name) + "_left", target);
        EXPECT_TRUE (pumpUntil ([&] { return std::abs (shownValue (left, control) - target) < 1e-3f; }));
    }
}
} // namespace

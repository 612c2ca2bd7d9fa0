/*
 * Builds and binds one channel's panel: the knob group, two text buttons, five artwork switches
 * and a divider. Each control is tied to a parameter named after the control plus the channel
 * suffix. buttonSlots pairs each of the seven parameter buttons with its attachment member by
 * reference. Attaching, releasing, laying out and enabling therefore walk one list, whose order
 * matches buttonBounds. initialise sets up every control and attaches last. Enabling and disabling
 * switch the controls and their attachments together.
 */
#include "editor/ChannelPanel.h"

#include "editor/widgets/Artwork.h"
#include "editor/widgets/SetUpHelpers.h"

namespace
{
// Drawable names for a switch's four states: off, off under the mouse, on, and on under the mouse.
struct SwitchArtwork
{
    const char* off;
    const char* offOver;
    const char* on;
    const char* onOver;
};

// lo, mid, hi, lo cut, hi cut.
const std::array<SwitchArtwork, 5> switchArtwork { {
    { "switch_deact_red_svg", "switch_deact_red_over_svg", "switch_act_red_svg", "switch_act_red_over_svg" },
    { "switch_deact_green_svg", "switch_deact_green_over_svg", "switch_act_green_svg", "switch_act_green_over_svg" },
    { "switch_deact_magenta_svg", "switch_deact_magenta_over_svg", "switch_act_magenta_svg",
      "switch_act_magenta_over_svg" },
    { "switch_deact_svg", "switch_deact_over_svg", "switch_act_svg", "switch_act_over_svg" },
    { "switch_deact_svg", "switch_deact_over_svg", "switch_act_svg", "switch_act_over_svg" },
} };

// In the order of buttonSlots(): IN, INS, lo, mid, hi, lo cut, hi cut.
const std::array<juce::Rectangle<int>, 7> buttonBounds { {
    { 55, 220, 50, 50 },
    { 455, 220, 50, 50 },
    { 155, 260, 50, 25 },
    { 255, 260, 50, 25 },
    { 355, 260, 50, 25 },
    { 180, 445, 50, 25 },
    { 340, 445, 50, 25 },
} };

// The divider's fixed place in the panel, applied in layout.
const juce::Rectangle<int> dividerBounds { 30, 290, 500, 25 };
} // namespace

ChannelPanel::ChannelPanel (juce::AudioProcessorValueTreeState& parameterState, const juce::String& suffix)
    : knobs (parameterState), state (parameterState), channelSuffix (suffix)
{
}

ChannelPanel::~ChannelPanel()
{
    // The looks are destroyed before the controls that use them.
    divider.setLookAndFeel (nullptr);
    for (auto& slot : buttonSlots())
        slot.button.setLookAndFeel (nullptr);
}

// Built on every call. The slots hold references, so resetting slot.attachment empties the member
// itself.
std::array<ChannelPanel::ButtonSlot, 7> ChannelPanel::buttonSlots()
{
    return { { { inButton, inAttachment },
               { insButton, insAttachment },
               { loSwitch, loAttachment },
               { midSwitch, midAttachment },
               { hiSwitch, hiAttachment },
               { loCutSwitch, loCutAttachment },
               { hiCutSwitch, hiCutAttachment } } };
}

void ChannelPanel::initialise (juce::Button::Listener* listener)
{
    const auto dividerPicture = makeArtwork ("filter_divider_svg");
    setUpDrawableButton (divider, nullptr, dividerPicture.get(), nullptr, nullptr, dividerLook, false, nullptr, *this);

    knobs.setupKnobs (*this);
    setupTextButtons (listener);
    setupSwitchImages (listener);
    // Attachments are made last because an attachment gives each knob its parameter's range and
    // value. A setupKnobs call made afterwards would put its 0 to 1 range back.
    createAttachments();
}

void ChannelPanel::setupTextButtons (juce::Button::Listener* listener)
{
    inButton.setButtonText ("IN");
    insButton.setButtonText ("INS");
    for (auto* button : { &inButton, &insButton })
    {
        setUpTextButton (buttonLook, *button, this, *this);
        // A null listener is allowed and adds nothing.
        if (listener != nullptr)
            button->addListener (listener);
    }
}

void ChannelPanel::setupSwitchImages (juce::Button::Listener* listener)
{
    const std::array<juce::DrawableButton*, 5> switches { &loSwitch, &midSwitch, &hiSwitch, &loCutSwitch, &hiCutSwitch };
    for (size_t i = 0; i < switches.size(); ++i)
    {
        const auto& art = switchArtwork[i];
        // Four drawables per switch, looked up in switchArtwork by the same index i as switches.
        const auto off = makeArtwork (art.off), offOver = makeArtwork (art.offOver);
        const auto on = makeArtwork (art.on), onOver = makeArtwork (art.onOver);
        setUpDrawableButton (*switches[i], on.get(), off.get(), offOver.get(), onOver.get(), switchLook, true, this,
                             *this);
        if (listener != nullptr)
            switches[i]->addListener (listener);
    }
}

void ChannelPanel::createAttachments()
{
    knobs.attachToParameters (channelSuffix);
    for (auto& slot : buttonSlots())
        attachButton (slot.attachment, slot.button);
}

// The parameter id comes from the button name: "lo_switch" on the "right" panel binds to
// "lo_switch_right".
void ChannelPanel::attachButton (std::unique_ptr<ButtonAttachment>& slot, juce::Button& button)
{
    // The new attachment is in place before the old one lets go of the button.
    slot = std::make_unique<ButtonAttachment> (state, button.getName() + "_" + channelSuffix, button);
}

void ChannelPanel::releaseAttachments()
{
    knobs.releaseAttachments();
    for (auto& slot : buttonSlots())
        slot.attachment.reset();
}

void ChannelPanel::layout()
{
    knobs.layout();
    // Index i in slots and in buttonBounds refers to the same button.
    auto slots = buttonSlots();
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i].button.setBounds (buttonBounds[i]);
    divider.setBounds (dividerBounds);
}

void ChannelPanel::setControlsEnabled (bool enabled)
{
    knobs.setEnabled (enabled);
    for (auto& slot : buttonSlots())
        slot.button.setEnabled (enabled);
    divider.setEnabled (enabled);
}

void ChannelPanel::enableControls()
{
    setControlsEnabled (true);
    createAttachments();
}

void ChannelPanel::disableControls()
{
    setControlsEnabled (false);
    // The attachments are released after the controls are greyed out, so no knob or button drives
    // a parameter once this call returns.
    releaseAttachments();
}

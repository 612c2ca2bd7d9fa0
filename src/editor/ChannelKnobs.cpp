/*
 * Builds the ten knobs of one channel from a single table. knobs, controls and the table rows
 * share index i, so setup, attachment, layout and enabling all walk the same order. Each row picks
 * one of the nine shared looks through its Look value and gives a value suffix, a caption and
 * fixed bounds. A knob's name, set in the constructor, is what attachKnob turns into a parameter
 * id. Attachment has to come after setupKnobs, because an attachment's range must win over the
 * setup range.
 */
#include "editor/ChannelKnobs.h"

#include "editor/widgets/SetUpHelpers.h"

namespace
{
constexpr juce::uint32 white = 0xffffffff, salmon = 0xfff3818f, teal = 0xff5cc0b1, lavender = 0xffd3b8d9;

// Indices into ChannelKnobs::looks, in their declaration order.
enum Look
{
    whiteFromCentre,
    whiteFromEnd,
    whiteFromStart,
    lavenderNone,
    lavenderFromCentre,
    tealNone,
    tealFromCentre,
    salmonNone,
    salmonFromCentre
};

struct KnobEntry
{
    const char* name;
    Look look;
    const char* suffix;
    const char* caption;
    juce::uint32 captionColour;
    juce::Rectangle<int> bounds;
};

// Row i configures knobs[i]. The name is also the parameter prefix, and an empty caption (the
// three band gains) leaves that label without text.
const std::array<KnobEntry, ChannelKnobs::numKnobs> knobTable { {
    { "lo", salmonNone, " Hz", "LO", salmon, { 130, 20, 100, 100 } },
    { "mid", tealNone, " Hz", "MID", teal, { 230, 20, 100, 100 } },
    { "hi", lavenderNone, " kHz", "HI", lavender, { 330, 20, 100, 100 } },
    { "gain_lo", salmonFromCentre, " dB", "", white, { 130, 155, 100, 100 } },
    { "gain_mid", tealFromCentre, " dB", "", white, { 230, 155, 100, 100 } },
    { "gain_hi", lavenderFromCentre, " dB", "", white, { 330, 155, 100, 100 } },
    { "gain_input", whiteFromCentre, " dB", "INPUT", white, { 30, 100, 100, 100 } },
    { "gain_output", whiteFromCentre, " dB", "OUTPUT", white, { 430, 100, 100, 100 } },
    { "lo_cut", whiteFromStart, " Hz", "LO CUT", white, { 155, 340, 100, 100 } },
    { "hi_cut", whiteFromEnd, " kHz", "HI CUT", white, { 315, 340, 100, 100 } },
} };
} // namespace

// The looks are listed in Look order, because each table row indexes this array by that enum.
ChannelKnobs::ChannelKnobs (juce::AudioProcessorValueTreeState& parameterState)
    : state (parameterState),
      looks { {
          { juce::Colour (white), KnobArcMode::FromCentre },
          { juce::Colour (white), KnobArcMode::FromEnd },
          { juce::Colour (white), KnobArcMode::FromStart },
          { juce::Colour (lavender), KnobArcMode::None },
          { juce::Colour (lavender), KnobArcMode::FromCentre },
          { juce::Colour (teal), KnobArcMode::None },
          { juce::Colour (teal), KnobArcMode::FromCentre },
          { juce::Colour (salmon), KnobArcMode::None },
          { juce::Colour (salmon), KnobArcMode::FromCentre },
      } }
{
    // Names come first because attachKnob builds parameter ids from them: "gain_lo" with suffix
    // "left" becomes "gain_lo_left".
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i].setName (knobTable[i].name);
}

ChannelKnobs::~ChannelKnobs()
{
    // The looks go before the knobs that use them.
    for (auto& knob : knobs)
        knob.setLookAndFeel (nullptr);
}

void ChannelKnobs::setupKnobs (juce::Component& parent)
{
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto& entry = knobTable[i];
        // The attachment replaces this range with the parameter's before the panel shows.
        setUpAndAddKnob (knobs[i], 0.0, 1.0, entry.suffix, looks[(size_t) entry.look], parent);
        // The caption label at the same index gets the row's text and colour.
        setUpCaption (controls[i].caption, knobs[i], entry.caption, juce::Colour (entry.captionColour), parent);
    }
}

void ChannelKnobs::attachToParameters (const juce::String& channelSuffix)
{
    for (size_t i = 0; i < knobs.size(); ++i)
        attachKnob (controls[i].attachment, knobs[i], channelSuffix);
}

void ChannelKnobs::attachKnob (std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& slot,
                               juce::Slider& knob, const juce::String& channelSuffix)
{
    // The new attachment is in place before the old one lets go of the knob.
    slot = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        state, knob.getName() + "_" + channelSuffix, knob);
}

// The slots stay empty until attachToParameters fills them again. Resetting a slot that is already
// empty does nothing.
void ChannelKnobs::releaseAttachments()
{
    for (auto& control : controls)
        control.attachment.reset();
}

void ChannelKnobs::layout()
{
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i].setBounds (knobTable[i].bounds);
}

void ChannelKnobs::setEnabled (bool enabled)
{
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        knobs[i].setEnabled (enabled);
        // Checks the first character of the table caption, so only rows with caption text touch
        // their label.
        if (*knobTable[i].caption != '\0')
            controls[i].caption.setEnabled (enabled);
    }
}

#pragma once

#include "editor/ChannelKnobs.h"
#include "editor/lookandfeel/ButtonLookAndFeel.h"
#include "editor/lookandfeel/TextButtonLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// Every control of one channel of the equaliser, bound to the parameters of that channel
// ("left" or "right"): ten knobs with captions, the IN and INS buttons, the five band
// switches and the filter divider. The editor lays it out; it has no resized of its own.
// Message thread only.
class ChannelPanel : public juce::Button::Listener,
                     public juce::Component
{
public:
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    // Builds the members only: nothing is visible or attached yet.
    ChannelPanel (juce::AudioProcessorValueTreeState& state, const juce::String& channelSuffix);
    ~ChannelPanel() override;

    // Sets up, shows and attaches every control; listener (may be null) hears every button.
    void initialise (juce::Button::Listener* listener);
    // Gives every control its fixed bounds within the panel.
    void layout();

    // Enable and attach again (every control jumps to its parameter's value), or grey out
    // and detach (the controls keep their positions and follow nothing).
    void enableControls();
    void disableControls();

    void createAttachments();
    void releaseAttachments();
    void attachButton (std::unique_ptr<ButtonAttachment>& slot, juce::Button& button);
    void setupTextButtons (juce::Button::Listener* listener);
    void setupSwitchImages (juce::Button::Listener* listener);

    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override {}

    const juce::String& getChannelSuffix() const noexcept { return channelSuffix; }
    ChannelKnobs& getKnobs() noexcept { return knobs; }

private:
    struct ButtonSlot
    {
        juce::Button& button;
        std::unique_ptr<ButtonAttachment>& attachment;
    };
    // The seven parameter buttons in attachment order: IN, INS, then the five switches.
    std::array<ButtonSlot, 7> buttonSlots();
    void setControlsEnabled (bool enabled);

    ChannelKnobs knobs;
    juce::TextButton inButton { "in_button" };
    std::unique_ptr<ButtonAttachment> inAttachment;
    juce::TextButton insButton { "ins_button" };
    std::unique_ptr<ButtonAttachment> insAttachment;
    juce::DrawableButton loSwitch { "lo_switch", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize };
    std::unique_ptr<ButtonAttachment> loAttachment;
    juce::DrawableButton midSwitch { "mid_switch", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize };
    std::unique_ptr<ButtonAttachment> midAttachment;
    juce::DrawableButton hiSwitch { "hi_switch", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize };
    std::unique_ptr<ButtonAttachment> hiAttachment;
    juce::DrawableButton loCutSwitch { "lo_cut_switch", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize };
    std::unique_ptr<ButtonAttachment> loCutAttachment;
    juce::DrawableButton hiCutSwitch { "hi_cut_switch", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize };
    std::unique_ptr<ButtonAttachment> hiCutAttachment;
    juce::DrawableButton divider { "divider", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize };
    TextButtonLookAndFeel buttonLook;
    ButtonLookAndFeel switchLook;
    ButtonLookAndFeel dividerLook;
    juce::AudioProcessorValueTreeState& state;
    juce::String channelSuffix;

    JUCE_DECLARE_NON_COPYABLE (ChannelPanel)
};

#pragma once

#include "editor/lookandfeel/KnobLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// The ten knobs of one channel panel with their captions and parameter attachments.
// A plain member of ChannelPanel, which adds the knobs to itself. Message thread only.
class ChannelKnobs
{
public:
    static constexpr int numKnobs = 10;

    explicit ChannelKnobs (juce::AudioProcessorValueTreeState& state);
    ~ChannelKnobs();

    // Sets up every knob and its caption and makes them visible children of the parent.
    void setupKnobs (juce::Component& parent);
    // Binds every knob to its parameter: the knob's name, "_" and the channel suffix.
    void attachToParameters (const juce::String& channelSuffix);
    void attachKnob (std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& slot, juce::Slider& knob,
                     const juce::String& channelSuffix);
    // The knobs keep what they show and no longer follow or drive any parameter.
    void releaseAttachments();

    void layout();
    // The knobs and the captions that carry text (the empty gain captions stay enabled).
    void setEnabled (bool enabled);

    juce::Slider& getKnob (int index) { return knobs[(size_t) index]; }
    juce::Label& getCaption (int index) { return controls[(size_t) index].caption; }

private:
    struct KnobControls
    {
        juce::Label caption;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    };

    std::array<juce::Slider, numKnobs> knobs;
    std::array<KnobControls, numKnobs> controls;
    juce::AudioProcessorValueTreeState& state;
    // One look per pair of colour and arc mode; the input and output knobs share one.
    std::array<KnobLookAndFeel, 9> looks;

    JUCE_DECLARE_NON_COPYABLE (ChannelKnobs)
};

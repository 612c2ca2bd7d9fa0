#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A horizontal percentage slider, 1 to 100 in whole steps, with a caption on its left
// and an editable value box on its right. Message thread only.
class LabeledSlider : public juce::Component
{
public:
    // The listener, when given, hears the slider's value changes.
    explicit LabeledSlider (const juce::String& captionText, juce::Slider::Listener* listener = nullptr);
    ~LabeledSlider() override;

    void resized() override;

    juce::Slider& getSlider() noexcept { return slider; }
    juce::Label& getCaption() noexcept { return caption; }

private:
    juce::Label caption;
    juce::Slider slider;
    juce::Slider::Listener* sliderListener = nullptr;

    JUCE_DECLARE_NON_COPYABLE (LabeledSlider)
};

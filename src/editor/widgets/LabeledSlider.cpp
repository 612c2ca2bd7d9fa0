/*
 * Builds a captioned percentage slider as one component. The constructor configures the slider,
 * registers the optional listener and attaches the caption. The destructor removes that same
 * listener, and resized places both children at fixed x positions.
 */
#include "editor/widgets/LabeledSlider.h"

LabeledSlider::LabeledSlider (const juce::String& captionText, juce::Slider::Listener* listener)
    : sliderListener (listener)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setRange (1.0, 100.0, 1.0);
    // Starts at 50 without sending a change message.
    slider.setValue (50.0, juce::dontSendNotification);
    slider.setTextValueSuffix (" %");

    slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xffffffff));
    slider.setColour (juce::Slider::trackColourId, juce::Colour (0xff7f7f7f));
    slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff3f4040));
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 50, 20);

    // The pointer is kept so that the destructor removes exactly the listener added here.
    if (sliderListener != nullptr)
        slider.addListener (sliderListener);

    caption.setText (captionText, juce::dontSendNotification);
    // Attached on the left: the caption follows the slider into this component and
    // follows its visibility.
    caption.attachToComponent (&slider, true);
    addAndMakeVisible (slider);
}

LabeledSlider::~LabeledSlider()
{
    if (sliderListener != nullptr)
        slider.removeListener (sliderListener);
}

void LabeledSlider::resized()
{
    const auto h = getHeight();
    // Fixed positions, each at full height: the caption spans x 14 to 94 and the slider spans x 86
    // to 276.
    caption.setBounds (14, 0, 80, h);
    slider.setBounds (86, 0, 190, h);
}

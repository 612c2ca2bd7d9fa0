/*
 * Puts widgets into the editor's standard configuration. Each function attaches the given
 * look-and-feel; most also add the widget to its parent, and the button functions register an
 * optional listener. setUpAndAddKnob is setUpKnob followed by adding the knob to its parent.
 */
#include "editor/widgets/SetUpHelpers.h"

void setUpTextButton (juce::LookAndFeel& lookAndFeel, juce::Button& button, juce::Button::Listener* listener,
                      juce::Component& parent)
{
    parent.addAndMakeVisible (button);
    button.setLookAndFeel (&lookAndFeel);
    // Every text button set up here toggles on click.
    button.setClickingTogglesState (true);
    if (listener != nullptr)
        button.addListener (listener);
}

void setUpDrawableButton (juce::DrawableButton& button, const juce::Drawable* onPicture,
                          const juce::Drawable* offPicture, const juce::Drawable* offOverPicture,
                          const juce::Drawable* onOverPicture, juce::LookAndFeel& lookAndFeel,
                          bool clickingTogglesState, juce::Button::Listener* listener, juce::Component& parent)
{
    parent.addAndMakeVisible (button);
    button.setLookAndFeel (&lookAndFeel);
    if (listener != nullptr)
        button.addListener (listener);
    button.setClickingTogglesState (clickingTogglesState);
    // The argument order is normal, over, down, disabled, then the same four for the on state.
    // Down and disabled pictures are left null in both states.
    button.setImages (offPicture, offOverPicture, nullptr, nullptr, onPicture, onOverPicture, nullptr, nullptr);
}

void setUpKnob (juce::Slider& slider, double minimum, double maximum, const juce::String& suffix,
                juce::LookAndFeel& lookAndFeel)
{
    slider.setLookAndFeel (&lookAndFeel);
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // Only the width changes to 50; the slider keeps its current text box height. false makes the
    // box editable.
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 50, slider.getTextBoxHeight());
    // No interval is given, so the range is continuous.
    slider.setRange (minimum, maximum);
    // This only affects the display: the value itself is not rounded.
    slider.setNumDecimalPlacesToDisplay (0);
    slider.setTextValueSuffix (suffix);
}

void setUpAndAddKnob (juce::Slider& slider, double minimum, double maximum, const juce::String& suffix,
                      juce::LookAndFeel& lookAndFeel, juce::Component& parent)
{
    setUpKnob (slider, minimum, maximum, suffix, lookAndFeel);
    parent.addAndMakeVisible (slider);
}

void setUpCaption (juce::Label& label, juce::Component& owner, const juce::String& text, juce::Colour colour,
                   juce::Component& parent)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, colour);
    // false places the label above its owner rather than to its left.
    label.attachToComponent (&owner, false);
    parent.addAndMakeVisible (label);
}

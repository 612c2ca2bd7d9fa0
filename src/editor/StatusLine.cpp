#include "editor/StatusLine.h"

void setUpInfoLabel (juce::Label& label, juce::Component& parent)
{
    label.setName ("info");
    parent.addAndMakeVisible (label);
    label.setText ("Info: ", juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, juce::Colour (status_line::infoColour));
    label.setJustificationType (juce::Justification::left);
    label.setFont (juce::Font (16.0f, juce::Font::plain));
}

// The label repaints only when its text or colour really changes, so the status timer
// can call this every second without drawing anything while nothing happens.
void setInfoText (juce::Label& label, const juce::String& text)
{
    label.setColour (juce::Label::textColourId, juce::Colour (status_line::infoColour));
    label.setText ("Info: " + text, juce::dontSendNotification);
}

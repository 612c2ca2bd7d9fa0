#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Picture buttons: no background at all, so only their pictures (or text) show.
class ButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The discovery progress bar: a rounded body, a rounded fill for the share done and the
// bar's text in white on top. Message thread only.
class CustomProgressBarLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress,
                          const juce::String& textToShow) override;

    static constexpr float cornerSize = 6.0f;
};

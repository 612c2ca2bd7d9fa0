#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A thin grey rule across the middle of its bounds, which its owner gives it.
class DividerLine : public juce::Component
{
public:
    void paint (juce::Graphics& g) override;

    static constexpr juce::uint32 colour = 0xff808080;
};

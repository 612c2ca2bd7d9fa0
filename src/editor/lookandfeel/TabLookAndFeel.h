#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Fixed-width tabs: the front tab carries a gradient, brighter at the bar's outer
// edge, the others are flat in the tab colour with dimmed text. Message thread only.
class TabLookAndFeel : public juce::LookAndFeel_V4
{
public:
    int getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth) override;
    void drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;

    static constexpr int tabWidth = 150;
};

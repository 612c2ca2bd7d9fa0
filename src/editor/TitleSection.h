#pragma once

#include "editor/lookandfeel/ButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The strip above the two channel panels that names the channels after the mode: three
// pairs of title pictures on top of each other, of which the channel page shows one.
// All six are visible after construction. Message thread only.
class TitleSection : public juce::Component
{
public:
    enum Title
    {
        leftTitle,      // "CHANNEL 1 MID" (Mid Side)
        rightTitle,     // "CHANNEL 2 SIDE"
        chan1MonoTitle, // "CHANNEL 1 MONO" (Dual Mono)
        chan2MonoTitle, // "CHANNEL 2 MONO"
        stereoTitle1,   // linked stereo, left (Stereo)
        stereoTitle2,   // linked stereo, right
        numTitles
    };

    TitleSection();
    ~TitleSection() override;

    void resized() override;

    juce::DrawableButton& getTitle (Title which) noexcept { return titles[(size_t) which]; }

private:
    void setupImages();

    ButtonLookAndFeel look;
    std::array<juce::DrawableButton, numTitles> titles;

    JUCE_DECLARE_NON_COPYABLE (TitleSection)
};

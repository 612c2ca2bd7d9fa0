#pragma once

#include "editor/ChannelPanel.h"
#include "editor/TitleSection.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The channel page "HarmonicEQ": both channel panels and the title strip. It shows the
// channel mode; it never changes "mode" itself. Message thread only.
class HarmonicEqPanel : public juce::Component
{
public:
    explicit HarmonicEqPanel (juce::AudioProcessorValueTreeState& state);

    // The view of a mode: 0 Dual Mono, 1 Stereo (second channel greyed and detached),
    // 2 Mid Side; any other value changes nothing.
    void setMode (int mode);
    void enableSecondChannel();
    void disableSecondChannel();

    // The page's inside at fixed bounds: the title strip, each panel's own layout, then
    // the panels side by side. The editor's layout pass calls it.
    void layoutChannelPage();

    ChannelPanel& getLeftChannel() noexcept { return leftChannel; }
    ChannelPanel& getRightChannel() noexcept { return rightChannel; }
    TitleSection& getTitleSection() noexcept { return titleSection; }

private:
    void showTitles (TitleSection::Title left, TitleSection::Title right);
    void setSecondTitlesEnabled (bool enabled);

    ChannelPanel leftChannel;
    ChannelPanel rightChannel;
    TitleSection titleSection;
    juce::AudioProcessorValueTreeState& state;

    JUCE_DECLARE_NON_COPYABLE (HarmonicEqPanel)
};

/*
 * Lays out the two channel panels under the title strip, and shows a channel mode by enabling or
 * disabling the right-hand channel and choosing which pair of titles is visible. setMode decides
 * this for each mode, through enableSecondChannel or disableSecondChannel and then showTitles.
 */
#include "editor/HarmonicEqPanel.h"

HarmonicEqPanel::HarmonicEqPanel (juce::AudioProcessorValueTreeState& parameterState)
    : leftChannel (parameterState, "left"), rightChannel (parameterState, "right"), state (parameterState)
{
    addAndMakeVisible (leftChannel);
    addAndMakeVisible (rightChannel);
    addAndMakeVisible (titleSection);
}

void HarmonicEqPanel::layoutChannelPage()
{
    titleSection.setBounds (0, 10, 1100, 30);
    leftChannel.layout();
    rightChannel.layout();
    // Each panel is 550 wide, so the two fill the title strip's 1100 side by side.
    leftChannel.setBounds (0, 50, 550, 630);
    rightChannel.setBounds (550, 50, 550, 630);
}

void HarmonicEqPanel::setSecondTitlesEnabled (bool enabled)
{
    // Exactly the three titles that sit over the second channel are greyed out together with it.
    for (auto title : { TitleSection::rightTitle, TitleSection::chan2MonoTitle, TitleSection::stereoTitle2 })
        titleSection.getTitle (title).setEnabled (enabled);
}

void HarmonicEqPanel::enableSecondChannel()
{
    rightChannel.enableControls();
    setSecondTitlesEnabled (true);
}

void HarmonicEqPanel::disableSecondChannel()
{
    rightChannel.disableControls();
    setSecondTitlesEnabled (false);
}

void HarmonicEqPanel::showTitles (TitleSection::Title left, TitleSection::Title right)
{
    // Every title is hidden except the two passed in, one for each side.
    for (int i = 0; i < TitleSection::numTitles; ++i)
        titleSection.getTitle ((TitleSection::Title) i).setVisible (i == left || i == right);
}

void HarmonicEqPanel::setMode (int mode)
{
    switch (mode)
    {
        case 0:
            enableSecondChannel();
            showTitles (TitleSection::chan1MonoTitle, TitleSection::chan2MonoTitle);
            break;
        case 1:
            disableSecondChannel();
            showTitles (TitleSection::stereoTitle1, TitleSection::stereoTitle2);
            break;
        case 2:
            enableSecondChannel();
            showTitles (TitleSection::leftTitle, TitleSection::rightTitle);
            break;
        default:
            break;
    }
}

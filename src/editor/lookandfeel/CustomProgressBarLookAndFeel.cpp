/*
 * Paints a progress bar as a rounded body in the bar's background colour, then a rounded fill in
 * its foreground colour across the share that is done, then the bar's text in white, centred.
 */
#include "editor/lookandfeel/CustomProgressBarLookAndFeel.h"

void CustomProgressBarLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                                    double progress, const juce::String& textToShow)
{
    g.setColour (bar.findColour (juce::ProgressBar::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize);

    // A negative progress value draws no fill, so the body shows empty.
    if (progress >= 0.0)
    {
        // A value beyond 1 would paint past the bar's body.
        const auto share = juce::jmin (progress, 1.0);
        g.setColour (bar.findColour (juce::ProgressBar::foregroundColourId));
        // The fill's width is rounded to a whole pixel: a bar 200 wide at progress 0.375 fills 75
        // px.
        g.fillRoundedRectangle (0.0f, 0.0f, (float) juce::roundToInt (width * share), (float) height, cornerSize);
    }

    if (textToShow.isNotEmpty())
    {
        g.setColour (juce::Colour (0xffffffff));
        g.drawText (textToShow, 0, 0, width, height, juce::Justification::centred, false);
    }
}

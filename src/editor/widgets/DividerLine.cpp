#include "editor/widgets/DividerLine.h"

void DividerLine::paint (juce::Graphics& g)
{
    // One whole pixel row at h / 2: a 1 px line centred on a pixel edge would smear
    // into two half-grey rows.
    g.setColour (juce::Colour (colour));
    g.fillRect (0, getHeight() / 2, getWidth(), 1);
}

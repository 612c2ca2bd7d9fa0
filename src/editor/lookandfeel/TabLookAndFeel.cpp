/*
 * Draws fixed-width tabs for any bar orientation. The front tab gets a gradient that runs from the
 * bar's outer edge towards the page; the other tabs are flat. Each tab is outlined on every edge
 * except the one facing the page. Text colour comes from the bar, then from this look, and only
 * then from a computed contrast with dimming. The text is laid out along the tab and rotated for
 * vertical bars.
 */
#include "editor/lookandfeel/TabLookAndFeel.h"

int TabLookAndFeel::getTabButtonBestWidth (juce::TabBarButton&, int)
{
    // Every tab gets the same width, whatever its text or depth.
    return tabWidth;
}

void TabLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                    bool isMouseDown)
{
    using Bar = juce::TabbedButtonBar;
    const auto area = button.getActiveArea();
    const auto orientation = button.getTabbedButtonBar().getOrientation();
    const auto background = button.getTabBackgroundColour();
    const auto front = button.getToggleState();

    if (front)
    {
        // From the bar's outer edge inwards.
        juce::Point<int> outer, inner;
        // With tabs at the top, for example, the gradient runs from the top-left corner, which is
        // brighter, to the bottom-left corner.
        switch (orientation)
        {
            case Bar::TabsAtBottom: outer = area.getBottomLeft(); inner = area.getTopLeft(); break;
            case Bar::TabsAtLeft: outer = area.getTopLeft(); inner = area.getTopRight(); break;
            case Bar::TabsAtRight: outer = area.getTopRight(); inner = area.getTopLeft(); break;
            case Bar::TabsAtTop:
            default: outer = area.getTopLeft(); inner = area.getBottomLeft(); break;
        }
        g.setGradientFill (juce::ColourGradient (background.brighter (0.2f), outer.toFloat(), background.darker (0.1f),
                                                 inner.toFloat(), false));
    }
    else
    {
        g.setColour (background);
    }
    g.fillRect (area);

    // The edge that faces the page stays open.
    g.setColour (button.findColour (Bar::tabOutlineColourId));
    // With tabs at the top, the top, left and right edges get a 1 px line and the bottom edge
    // stays open.
    auto edges = area;
    if (orientation != Bar::TabsAtBottom)
        g.fillRect (edges.removeFromTop (1));
    if (orientation != Bar::TabsAtTop)
        g.fillRect (edges.removeFromBottom (1));
    if (orientation != Bar::TabsAtRight)
        g.fillRect (edges.removeFromLeft (1));
    if (orientation != Bar::TabsAtLeft)
        g.fillRect (edges.removeFromRight (1));

    // Alpha is 1 while an enabled tab is hovered or pressed, 0.8 while it is idle, and 0.3 when it
    // is disabled. A back tab then has its alpha replaced by 0x80, whatever these values gave.
    const auto alpha = button.isEnabled() ? ((isMouseOver || isMouseDown) ? 1.0f : 0.8f) : 0.3f;
    auto textColour = background.contrasting().withMultipliedAlpha (alpha);
    if (! front)
        textColour = textColour.withAlpha ((juce::uint8) 0x80);

    // A colour set on the bar wins over one set on this look. Either one replaces the computed
    // colour completely, dimming included.
    if (auto* bar = button.findParentComponentOfClass<Bar>())
    {
        const auto colourId = front ? Bar::frontTextColourId : Bar::tabTextColourId;
        if (bar->isColourSpecified (colourId))
            textColour = bar->findColour (colourId);
        else if (isColourSpecified (colourId))
            textColour = findColour (colourId);
    }

    const auto textArea = button.getTextArea();
    const auto vertical = button.getTabbedButtonBar().isVertical();
    // Length runs along the tab and depth across it. A vertical bar swaps width and height.
    const auto length = (float) (vertical ? textArea.getHeight() : textArea.getWidth());
    const auto depth = (float) (vertical ? textArea.getWidth() : textArea.getHeight());

    // The font is half the depth high: a depth of 30 gives a 15 px font.
    juce::Font font (depth * 0.5f);
    // The text is underlined while the tab has keyboard focus.
    font.setUnderline (button.hasKeyboardFocus (false));
    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.append (button.getButtonText().trim(), font, textColour);
    juce::TextLayout layout;
    layout.createLayout (text, length);

    juce::AffineTransform transform;
    switch (orientation)
    {
        case Bar::TabsAtLeft:
            // Turning by -90 degrees about the text area's bottom-left corner makes the text read
            // from the bottom up, with the layout's width running up the tab.
            transform = transform.rotated (-juce::MathConstants<float>::halfPi)
                            .translated ((float) textArea.getX(), (float) textArea.getBottom());
            break;
        case Bar::TabsAtRight:
            // Turning by +90 degrees about the top-right corner makes the text read from the top
            // down.
            transform = transform.rotated (juce::MathConstants<float>::halfPi)
                            .translated ((float) textArea.getRight(), (float) textArea.getY());
            break;
        case Bar::TabsAtTop:
        case Bar::TabsAtBottom:
        default: transform = transform.translated ((float) textArea.getX(), (float) textArea.getY()); break;
    }
    g.addTransform (transform);
    layout.draw (g, juce::Rectangle<float> (length, depth));
}

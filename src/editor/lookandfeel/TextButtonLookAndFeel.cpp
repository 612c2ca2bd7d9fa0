/*
 * Draws flat text buttons. The fill is bodyColour, shifted slightly when the button is hovered and
 * more when it is pressed. The outline is 1 px black, or 2 px white for a toggled button. Corners
 * are square wherever the button is connected to a neighbour. Disabled buttons have the alpha of
 * both fill and outline set to 0x80. The connect-button variant uses the same painter but always
 * draws a 1 px black outline, whatever its toggle state.
 */
#include "editor/lookandfeel/TextButtonLookAndFeel.h"

#include "editor/lookandfeel/DisabledAlpha.h"

void TextButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto toggled = button.getToggleState();
    // A toggled button is marked by a thicker white outline, not by a different fill.
    drawFlatButton (g, button, toggled ? juce::Colours::white : juce::Colours::black, toggled ? 2.0f : 1.0f,
                    shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

void TextButtonLookAndFeel::drawFlatButton (juce::Graphics& g, juce::Button& button, juce::Colour outlineColour,
                                            float outlineThickness, bool highlighted, bool down)
{
    // The half-pixel inset and the one-pixel shrink keep the stroke inside the button on whole
    // pixels. jmax guards against an empty button.
    const juce::Rectangle<float> bounds (0.5f, 0.5f, (float) juce::jmax (0, button.getWidth() - 1),
                                         (float) juce::jmax (0, button.getHeight() - 1));

    auto fill = juce::Colour (bodyColour);
    // When a button is both pressed and hovered, the pressed shift of 0.2 wins over the hover
    // shift of 0.05.
    if (down)
        fill = fill.contrasting (0.2f);
    else if (highlighted)
        fill = fill.contrasting (0.05f);

    const auto enabled = button.isEnabled();
    fill = withEnablement (fill, enabled);
    outlineColour = withEnablement (outlineColour, enabled);

    const auto connectedLeft = button.isConnectedOnLeft();
    const auto connectedRight = button.isConnectedOnRight();
    const auto connectedTop = button.isConnectedOnTop();
    const auto connectedBottom = button.isConnectedOnBottom();

    // A button with no connections is drawn as a plain rounded rectangle.
    if (! (connectedLeft || connectedRight || connectedTop || connectedBottom))
    {
        g.setColour (fill);
        g.fillRoundedRectangle (bounds, cornerSize);
        g.setColour (outlineColour);
        g.drawRoundedRectangle (bounds, cornerSize, outlineThickness);
        return;
    }

    juce::Path outline;
    // A corner is rounded only if neither of its two sides is connected. A button connected on the
    // left alone keeps its top-right and bottom-right corners rounded.
    outline.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), cornerSize,
                                 cornerSize, ! (connectedLeft || connectedTop), ! (connectedRight || connectedTop),
                                 ! (connectedLeft || connectedBottom), ! (connectedRight || connectedBottom));
    g.setColour (fill);
    g.fillPath (outline);
    g.setColour (outlineColour);
    g.strokePath (outline, juce::PathStrokeType (outlineThickness));
}

void ConnectButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                     bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The button's toggle state is ignored here, so a toggled connect button looks like an
    // untoggled one.
    TextButtonLookAndFeel::drawFlatButton (g, button, juce::Colours::black, 1.0f, shouldDrawButtonAsHighlighted,
                                           shouldDrawButtonAsDown);
}

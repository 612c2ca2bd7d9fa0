#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's rounded dark text buttons. The fill ignores the button's own colours:
// body grey, lighter under the mouse and lighter still while pressed. Edges that the
// button shares with a neighbour (its connected edges) get square corners.
// Message thread only.
class TextButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // While toggled on, the outline turns white and 2 px thick.
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // The drawing shared with ConnectButtonLookAndFeel, given the outline for the button's state.
    static void drawFlatButton (juce::Graphics& g, juce::Button& button, juce::Colour outlineColour,
                                float outlineThickness, bool highlighted, bool down);

    static constexpr juce::uint32 bodyColour = 0xff3f4040;
    static constexpr float cornerSize = 6.0f;
};

// Connect buttons: the same look, but the outline stays black and thin when toggled on.
class ConnectButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};

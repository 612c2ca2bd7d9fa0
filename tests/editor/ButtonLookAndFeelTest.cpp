/*
 * Renders a 60 x 30 TextButton off screen through the text-button, connect-button and plain button
 * looks, and compares chosen pixels with colours built by testing_support::composite. renderButton
 * applies state, toggle, enablement and connected edges before rendering, then detaches the look.
 * shown gives the colour a disabled button is expected to paint with. Between them the tests cover
 * the fill for each state, the outline's colour and width when toggled, the button's own colour
 * being ignored, corners squared by connected edges, and the plain look painting nothing behind
 * the button.
 */
#include "editor/lookandfeel/ButtonLookAndFeel.h"
#include "editor/lookandfeel/TextButtonLookAndFeel.h"
#include "support/ComponentImage.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::colourNear;
using testing_support::composite;

namespace
{
// Expected at pixels the look leaves unpainted, such as the outside of a rounded corner.
const juce::Colour clear { 0x00000000 };
const juce::Colour black { 0xff000000 };
const juce::Colour white { 0xffffffff };

// A 60 x 30 button without text, rendered in a given state.
juce::Image renderButton (juce::LookAndFeel& look, juce::Button::ButtonState state, bool toggled, bool enabled,
                          int connectedEdges = 0)
{
    juce::TextButton button;
    button.setLookAndFeel (&look);
    button.setBounds (0, 0, 60, 30);
    button.setToggleState (toggled, juce::dontSendNotification);
    button.setConnectedEdges (connectedEdges);
    button.setEnabled (enabled);
    button.setState (state);
    auto image = testing_support::renderComponent (button);
    // Clears the button's reference to the caller's look before the button is destroyed at return.
    button.setLookAndFeel (nullptr);
    return image;
}

// Enabled keeps the colour as it is. Disabled keeps the RGB and sets alpha to 0x80, so 0xff3f4040
// becomes 0x803f4040.
juce::Colour shown (juce::Colour colour, bool enabled)
{
    return enabled ? colour : colour.withAlpha ((juce::uint8) 0x80);
}

struct FillCase
{
    const char* name;
    juce::Button::ButtonState state;
    juce::Colour fill;
};

// The untoggled, enabled fill at the button's centre for each state. Toggling changes only the
// outline, and disabling only the alpha applied through shown.
const std::vector<FillCase> fillCases {
    { "normal", juce::Button::buttonNormal, juce::Colour (0xff3f4040) },
    { "hover", juce::Button::buttonOver, juce::Colour (0xff494a4a) },
    { "down", juce::Button::buttonDown, juce::Colour (0xff666666) },
};
} // namespace

// Twelve renders in all: two enablements times two toggle states times three button states.
TEST (TextButtonLookAndFeel, FillAndOutlineForEveryStateToggledAndDisabled)
{
    TextButtonLookAndFeel look;
    for (const auto enabled : { true, false })
        for (const auto toggled : { false, true })
            for (const auto& c : fillCases)
            {
                SCOPED_TRACE (testing::Message() << c.name << " toggled " << toggled << " enabled " << enabled);
                const auto image = renderButton (look, c.state, toggled, enabled);
                const auto fill = shown (c.fill, enabled);
                EXPECT_TRUE (colourNear (image.getPixelAt (30, 15), composite ({ fill })));

                // Left edge, mid-height: the fill starts half-way into column 0; the 1 px
                // black outline covers column 0, the 2 px white one column 0 and half of column 1.
                const auto outline = shown (toggled ? white : black, enabled);
                // Tolerance 8 absorbs antialiasing where the half-covered fill and the outline
                // blend in column 0.
                EXPECT_TRUE (colourNear (image.getPixelAt (0, 15), composite ({ fill.withMultipliedAlpha (0.5f), outline }), 8));
                // Only the toggled 2 px white outline reaches half-way into column 1. The
                // untoggled 1 px black one stays in column 0, so column 1 is plain fill.
                const auto secondColumn = toggled ? composite ({ fill, outline.withMultipliedAlpha (0.5f) })
                                                  : composite ({ fill });
                EXPECT_TRUE (colourNear (image.getPixelAt (1, 15), secondColumn, 8));
                // Column 4 is clear of both outlines, so it must match the centre fill.
                EXPECT_TRUE (colourNear (image.getPixelAt (4, 15), composite ({ fill })));
            }
}

TEST (TextButtonLookAndFeel, ButtonColoursAreIgnored)
{
    TextButtonLookAndFeel look;
    juce::TextButton button;
    // Red is set before the look is attached, yet the centre still shows the normal fill
    // 0xff3f4040.
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::red);
    button.setLookAndFeel (&look);
    button.setBounds (0, 0, 60, 30);
    EXPECT_TRUE (colourNear (testing_support::renderComponent (button).getPixelAt (30, 15), juce::Colour (0xff3f4040)));
    button.setLookAndFeel (nullptr);
}

// Unlike TextButtonLookAndFeel, a toggled connect button keeps the 1 px black outline, so column 1
// is pure fill.
TEST (ConnectButtonLookAndFeel, OutlineStaysBlackAndThinWhenToggled)
{
    ConnectButtonLookAndFeel look;
    for (const auto enabled : { true, false })
    {
        SCOPED_TRACE (testing::Message() << "enabled " << enabled);
        const auto image = renderButton (look, juce::Button::buttonNormal, true, enabled);
        const auto fill = shown (juce::Colour (0xff3f4040), enabled);
        EXPECT_TRUE (colourNear (image.getPixelAt (0, 15),
                                 composite ({ fill.withMultipliedAlpha (0.5f), shown (black, enabled) }), 8));
        EXPECT_TRUE (colourNear (image.getPixelAt (1, 15), composite ({ fill })));
    }
}

TEST (TextButtonLookAndFeel, ConnectedEdgesSquareTheirCorners)
{
    using B = juce::Button;
    struct Case
    {
        const char* name;
        int edges;
        // Top-left, top-right, bottom-left, bottom-right: square (outline in the corner pixel) or rounded.
        bool square[4];
    };
    // Each ConnectedOn edge squares the two corners it touches. Left and right together square all
    // four, e.g. "left" squares top-left and bottom-left (indices 0 and 2).
    const std::vector<Case> cases {
        { "none", 0, { false, false, false, false } },
        { "left", B::ConnectedOnLeft, { true, false, true, false } },
        { "right", B::ConnectedOnRight, { false, true, false, true } },
        { "top", B::ConnectedOnTop, { true, true, false, false } },
        { "bottom", B::ConnectedOnBottom, { false, false, true, true } },
        { "left and right", B::ConnectedOnLeft | B::ConnectedOnRight, { true, true, true, true } },
    };
    TextButtonLookAndFeel textLook;
    ConnectButtonLookAndFeel connectLook;
    // Both looks must follow the same corner rule.
    for (auto* look : std::initializer_list<juce::LookAndFeel*> { &textLook, &connectLook })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const auto image = renderButton (*look, B::buttonNormal, false, true, c.edges);
            const juce::Point<int> corners[] { { 0, 0 }, { 59, 0 }, { 0, 29 }, { 59, 29 } };
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE (colourNear (image.getPixelAt (corners[i].x, corners[i].y), c.square[i] ? black : clear, 8))
                    << "corner " << i;
        }
}

TEST (ButtonLookAndFeel, DrawsNoBackground)
{
    ButtonLookAndFeel look;
    // Toggled and enabled in every state, yet the centre and left edge stay transparent.
    for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
    {
        const auto image = renderButton (look, state, true, true);
        EXPECT_TRUE (colourNear (image.getPixelAt (30, 15), clear));
        EXPECT_TRUE (colourNear (image.getPixelAt (0, 15), clear));
    }
}

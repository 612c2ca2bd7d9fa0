/*
 * Builds a two-tab bar with the tab look-and-feel, renders its buttons to images and checks them
 * pixel by pixel. It checks the fixed tab width, the front tab's gradient against the back tab's
 * flat fill, the outline on the edges away from the page, the text colour for each button state,
 * and that a text colour set on the bar wins. Colours are compared with a tolerance, and a
 * translucent colour is first composited over the fill it is drawn on.
 */
#include "editor/lookandfeel/TabLookAndFeel.h"
#include "support/ComponentImage.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::colourNear;
using testing_support::composite;

namespace
{
// The fill both tabs are given; the back tab is expected to show exactly this colour.
const juce::Colour tabColour { 0xff2b2b2b };

// Two tabs at the top of a 400 x 60 bar, the first in front; tall enough that the text
// has fully inked pixels.
struct TabsUnderTest
{
    explicit TabsUnderTest (juce::TabbedButtonBar::Orientation orientation = juce::TabbedButtonBar::TabsAtTop)
        : bar (orientation)
    {
        // look is declared before bar, so it is built first and destroyed last; the destructor
        // also detaches it from the bar.
        bar.setLookAndFeel (&look);
        bar.addTab ("HHHH", tabColour, 0);
        bar.addTab ("a much longer tab name", tabColour, 1);
        // Index 0 is the front tab and index 1 the back tab in every test below.
        bar.setCurrentTabIndex (0);
        bar.setBounds (0, 0, 400, 60);
    }
    ~TabsUnderTest() { bar.setLookAndFeel (nullptr); }

    TabLookAndFeel look;
    juce::TabbedButtonBar bar;
};
} // namespace

// Both tabs are 150 wide even though their texts differ greatly in length, and two of them fit in
// the 400-wide bar.
TEST (TabLookAndFeel, EveryTabIs150WideWhateverItsText)
{
    TabsUnderTest tabs;
    EXPECT_EQ (tabs.bar.getTabButton (0)->getWidth(), 150);
    EXPECT_EQ (tabs.bar.getTabButton (1)->getWidth(), 150);
}

TEST (TabLookAndFeel, FrontTabGradientAndBackTabFlat)
{
    TabsUnderTest tabs;
    auto& front = *tabs.bar.getTabButton (0);
    auto& back = *tabs.bar.getTabButton (1);
    const auto frontImage = testing_support::renderComponent (front);
    const auto backImage = testing_support::renderComponent (back);
    // The front button's active area is used to read both images, since both buttons are 150 wide
    // and sit in the same bar.
    const auto area = front.getActiveArea();

    // Brighter at the bar's outer (top) edge, darker towards the page; the top row is the outline.
    EXPECT_TRUE (colourNear (frontImage.getPixelAt (area.getX() + 5, area.getY() + 1), juce::Colour (0xff4e4e4e), 3));
    // The bottom row of the active area, next to the page, is darker than the top.
    EXPECT_TRUE (colourNear (frontImage.getPixelAt (area.getX() + 5, area.getBottom() - 1), juce::Colour (0xff272727), 3));
    EXPECT_TRUE (colourNear (backImage.getPixelAt (area.getX() + 5, area.getY() + 1), tabColour));
    EXPECT_TRUE (colourNear (backImage.getPixelAt (area.getX() + 5, area.getBottom() - 1), tabColour));

    // The edge facing the page stays open; the others carry the outline colour.
    const auto outline = front.findColour (juce::TabbedButtonBar::tabOutlineColourId);
    // The left edge and the top row of the back tab show the outline colour over the fill;
    // composite allows for a translucent outline.
    EXPECT_TRUE (colourNear (backImage.getPixelAt (area.getX(), area.getCentreY()), composite ({ tabColour, outline })));
    EXPECT_TRUE (colourNear (backImage.getPixelAt (area.getX() + 5, area.getY()), composite ({ tabColour, outline })));
}

TEST (TabLookAndFeel, TextColoursOfFrontAndBackTabs)
{
    struct Case
    {
        const char* name;
        int tab;
        juce::Button::ButtonState state;
        bool enabled;
        juce::Colour text;
    };
    // Alphas of white: the front tab is 0xcc when normal, full under the mouse or pressed, and
    // 0x4d when disabled; the back tab stays at 0x80 whatever its state.
    const std::vector<Case> cases {
        { "front", 0, juce::Button::buttonNormal, true, juce::Colour (0xccffffff) },
        { "front under the mouse", 0, juce::Button::buttonOver, true, juce::Colour (0xffffffff) },
        { "front pressed", 0, juce::Button::buttonDown, true, juce::Colour (0xffffffff) },
        { "front disabled", 0, juce::Button::buttonNormal, false, juce::Colour (0x4dffffff) },
        { "back", 1, juce::Button::buttonNormal, true, juce::Colour (0x80ffffff) },
        { "back under the mouse", 1, juce::Button::buttonOver, true, juce::Colour (0x80ffffff) },
        { "back disabled", 1, juce::Button::buttonNormal, false, juce::Colour (0x80ffffff) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TabsUnderTest tabs;
        auto& button = *tabs.bar.getTabButton (c.tab);
        button.setEnabled (c.enabled);
        button.setState (c.state);
        const auto image = testing_support::renderComponent (button);
        // The text's inked pixels sit over the fill; compare against the fill at the same row.
        const auto textArea = button.getTextArea().reduced (0, 15);
        const auto fillAtText = image.getPixelAt (textArea.getX() + 2, textArea.getCentreY());
        // The pixel that differs most from the fill is taken to be the text's ink.
        const auto ink = testing_support::mostDifferentPixel (image, textArea, fillAtText);
        const auto fillUnderInk = image.getPixelAt (textArea.getX() + 2, textArea.getCentreY());
        // The expected ink is the case's text colour blended over the fill; the tolerance of 14
        // allows for anti-aliasing.
        EXPECT_TRUE (colourNear (ink, composite ({ fillUnderInk, c.text }), 14));
    }
}

TEST (TabLookAndFeel, BarColourOverridesTheComputedTextColour)
{
    TabsUnderTest tabs;
    tabs.bar.setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colours::red);
    auto& back = *tabs.bar.getTabButton (1);
    const auto image = testing_support::renderComponent (back);
    // The back tab is flat, so its fill is tabColour itself and can be the reference for finding
    // the ink.
    const auto ink = testing_support::mostDifferentPixel (image, back.getTextArea().reduced (0, 15), tabColour);
    EXPECT_TRUE (colourNear (ink, juce::Colours::red, 14));
}

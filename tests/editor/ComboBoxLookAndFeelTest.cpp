/*
 * Renders a 160 x 30 ComboBox through ComboBoxLookAndFeel and checks pixels of its outline, fill,
 * arrow and placeholder text, the bounds of its text label, and the look's popup menu drawing.
 * BoxUnderTest attaches the look on construction and detaches it on destruction, so a box must be
 * destroyed before its look. Corner rounding is switched per corner by the box's properties named
 * in cornerNames. Text colour checks take the most strongly inked pixel in an area rather than a
 * fixed pixel, so they do not depend on where the glyphs land.
 */
#include "editor/lookandfeel/ComboBoxLookAndFeel.h"
#include "support/ComponentImage.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using testing_support::colourNear;
using testing_support::composite;

namespace
{
const juce::Colour clear { 0x00000000 };
const juce::Colour black { 0xff000000 };
// The box's fill colour, also the popup menu's background.
const juce::Colour body { 0xff3f4040 };

// Indexed in the same order as the corner pixels below: top-left, top-right, bottom-left,
// bottom-right.
const char* const cornerNames[] { "curveTopLeft", "curveTopRight", "curveBottomLeft", "curveBottomRight" };

// A 160 x 30 box; the arrow's first stroke passes through pixel (136, 15).
struct BoxUnderTest
{
    explicit BoxUnderTest (ComboBoxLookAndFeel& look)
    {
        box.setLookAndFeel (&look);
        box.setBounds (0, 0, 160, 30);
    }
    // Detaching here is why each BoxUnderTest must be destroyed before the look it was given.
    ~BoxUnderTest() { box.setLookAndFeel (nullptr); }
    juce::Image render() { return testing_support::renderComponent (box); }

    juce::ComboBox box;
};
} // namespace

TEST (ComboBoxLookAndFeel, EachCornerPropertyRoundsOnlyItsCorner)
{
    ComboBoxLookAndFeel look;
    const juce::Point<int> corners[] { { 0, 0 }, { 159, 0 }, { 0, 29 }, { 159, 29 } };
    // -1: no property set; 4: all four.
    for (int curved = -1; curved <= 4; ++curved)
    {
        SCOPED_TRACE (testing::Message() << "curved " << curved);
        BoxUnderTest box (look);
        for (int i = 0; i < 4; ++i)
            if (curved == i || curved == 4)
                box.box.getProperties().set (cornerNames[i], true);
        // For curved 0, curveTopRight is set to false explicitly; it must draw like an unset
        // property.
        if (curved == 0)
            box.box.getProperties().set (cornerNames[1], false);
        const auto image = box.render();
        for (int i = 0; i < 4; ++i)
        {
            const auto rounded = curved == i || curved == 4;
            // A rounded corner leaves the corner pixel transparent; a square one has the black
            // outline there.
            EXPECT_TRUE (colourNear (image.getPixelAt (corners[i].x, corners[i].y), rounded ? clear : black, 8))
                << cornerNames[i];
        }
        // The fill stays rounded whatever the outline does: a square corner shows the
        // background between outline and fill.
        if (curved != 0 && curved != 4)
            EXPECT_LT (image.getPixelAt (1, 1).getAlpha(), 0x60);
        // Mid top edge is always outline and the centre always fill, whatever the corners do.
        EXPECT_TRUE (colourNear (image.getPixelAt (80, 0), black, 8));
        EXPECT_TRUE (colourNear (image.getPixelAt (80, 15), body));
    }
}

TEST (ComboBoxLookAndFeel, ArrowAlphaFollowsEnablement)
{
    ComboBoxLookAndFeel look;
    for (const auto enabled : { true, false })
    {
        SCOPED_TRACE (testing::Message() << "enabled " << enabled);
        BoxUnderTest box (look);
        box.box.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
        box.box.setEnabled (enabled);
        // White through arrowColourId, drawn at alpha 0xe6 when enabled and 0x33 when disabled.
        const auto arrow = juce::Colours::white.withAlpha ((juce::uint8) (enabled ? 0xe6 : 0x33));
        EXPECT_TRUE (colourNear (box.render().getPixelAt (136, 15), composite ({ body, arrow }), 6));
    }
}

TEST (ComboBoxLookAndFeel, NothingSelectedTextColour)
{
    struct Case
    {
        const char* name;
        std::optional<juce::Colour> constructedWith;
        bool enabled;
        juce::Colour text;
    };
    // Without a constructor colour the placeholder is 0x80ffffff, enabled or not; a colour passed
    // to the constructor replaces it.
    const std::vector<Case> cases {
        { "default", std::nullopt, true, juce::Colour (0x80ffffff) },
        { "default, disabled", std::nullopt, false, juce::Colour (0x80ffffff) },
        { "red", juce::Colour (0xffff0000), true, juce::Colour (0xffff0000) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // look is declared before box, so box is destroyed first and detaches in time.
        auto look = c.constructedWith ? std::make_unique<ComboBoxLookAndFeel> (*c.constructedWith)
                                      : std::make_unique<ComboBoxLookAndFeel>();
        BoxUnderTest box (*look);
        box.box.setTextWhenNothingSelected ("IIIIII");
        box.box.setEnabled (c.enabled);
        // Rebounded to 40 px high after BoxUnderTest set 160 x 30; the ink search area below fits
        // this height.
        box.box.setBounds (0, 0, 160, 40);
        const auto image = box.render();
        // The most strongly inked pixel of the text is the text colour over the fill.
        const auto ink = testing_support::mostDifferentPixel (image, { 4, 6, 100, 28 }, body);
        EXPECT_TRUE (colourNear (ink, composite ({ body, c.text }), 12));
    }
}

TEST (ComboBoxLookAndFeel, TextAreaLeavesRoomForTheArrow)
{
    ComboBoxLookAndFeel look;
    BoxUnderTest box (look);
    box.box.addItem ("a very long preset name that does not fit at all", 1);
    box.box.setSelectedId (1);
    const auto* label = dynamic_cast<juce::Label*> (box.box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    // Inset 1 px inside the outline and 130 px wide, so the label stops at column 131, before the
    // arrow at column 136.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (1, 1, 130, 28));
    // A scale of 1 means a long name is never squeezed horizontally to fit.
    EXPECT_EQ (label->getMinimumHorizontalScale(), 1.0f);
}

TEST (ComboBoxLookAndFeel, PopupMenuBackgroundAndItems)
{
    ComboBoxLookAndFeel look;
    const auto text = look.findColour (juce::PopupMenu::textColourId);
    const auto highlight = look.findColour (juce::PopupMenu::highlightedBackgroundColourId);

    const auto background = testing_support::renderPainting (100, 60, [&] (juce::Graphics& g) {
        look.drawPopupMenuBackground (g, 100, 60);
    });
    EXPECT_TRUE (colourNear (background.getPixelAt (50, 30), body));
    // The edge pixel and the far corner are the border: text colour at 0.6 alpha over the body.
    EXPECT_TRUE (colourNear (background.getPixelAt (0, 30), composite ({ body, text.withAlpha (0.6f) })));
    EXPECT_TRUE (colourNear (background.getPixelAt (99, 59), composite ({ body, text.withAlpha (0.6f) })));

    struct Case
    {
        const char* name;
        bool active;
        bool highlighted;
        juce::Colour fill;
        juce::Colour ink;
    };
    // Highlighting changes only the fill, never the ink. An inactive item uses half-alpha ink and
    // ignores highlighting.
    const std::vector<Case> cases {
        { "plain", true, false, body, text },
        { "highlighted keeps its text colour", true, true, highlight, text },
        { "inactive", false, false, body, text.withMultipliedAlpha (0.5f) },
        { "inactive is never highlighted", false, true, body, text.withMultipliedAlpha (0.5f) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = testing_support::renderPainting (200, 40, [&] (juce::Graphics& g) {
            g.fillAll (body);
            // Not a separator, not ticked, no submenu, and no shortcut text, icon or text colour
            // override.
            look.drawPopupMenuItem (g, { 0, 0, 200, 40 }, false, c.active, c.highlighted, false, false, "IIIIII", {},
                                    nullptr, nullptr);
        });
        EXPECT_TRUE (colourNear (image.getPixelAt (190, 20), c.fill));
        // Column 0 keeps the body even when highlighted, so the highlight is inset from the left
        // edge.
        EXPECT_TRUE (colourNear (image.getPixelAt (0, 20), body));
        const auto ink = testing_support::mostDifferentPixel (image, { 30, 5, 100, 30 }, c.fill);
        EXPECT_TRUE (colourNear (ink, composite ({ c.fill, c.ink }), 12));
    }
}

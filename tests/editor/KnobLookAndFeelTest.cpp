/*
 * Renders rotary sliders drawn by KnobLookAndFeel into images and checks single pixels against
 * expected colours. KnobUnderTest builds and renders one 200 x 200 knob in its constructor, so
 * every check reads a finished image, and its at() turns a proportion of the rotary range and a
 * radius into a pixel. The main test crosses enabled state, five colours and twelve arc cases, and
 * checks the ring, body, pointer and gap for each. The other tests check the open bottom of the
 * ring and the colour and alignment of the value text.
 */
#include "editor/lookandfeel/KnobLookAndFeel.h"
#include "support/ComponentImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using testing_support::colourNear;
using testing_support::composite;

namespace
{
const juce::Colour body { 0xff3f4040 };
const juce::Colour clear { 0x00000000 };

// A 200 x 200 knob without a value box: radius 85; the disc and pointer centre on
// (100, 100), the ring and arc on (100.5, 100.5), one pixel larger than 2r.
struct KnobUnderTest
{
    // The look is a member built before the slider, so the slider can point at it. Rendering comes
    // last, after value, bounds and enabled state are set, because the image is taken only once.
    KnobUnderTest (juce::Colour colour, KnobArcMode mode, double proportion, bool enabled) : look (colour, mode)
    {
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setRange (0.0, 1.0);
        slider.setValue (proportion, juce::dontSendNotification);
        slider.setLookAndFeel (&look);
        slider.setBounds (0, 0, 200, 200);
        slider.setEnabled (enabled);
        image = testing_support::renderComponent (slider);
    }
    ~KnobUnderTest() { slider.setLookAndFeel (nullptr); }

    // The pixel at a distance from a centre, at a proportion of the rotary range.
    juce::Colour at (double proportion, double radius, double centre) const
    {
        const auto params = slider.getRotaryParameters();
        // Angles run clockwise from straight up, so x adds r·sin and y subtracts r·cos, and floor
        // picks the pixel that holds the point. For angle 0 on the ring, centre 100.5 and radius
        // 83.4 give (floor 100.5, floor 17.1) = (100, 17), which is the pixel the open-bottom test
        // reads as the ring's top.
        const auto angle = params.startAngleRadians + proportion * (params.endAngleRadians - params.startAngleRadians);
        return image.getPixelAt ((int) std::floor (centre + radius * std::sin (angle)),
                                 (int) std::floor (centre - radius * std::cos (angle)));
    }
    // Radius 83.4 on the ring's centre of 100.5 samples just inside the 85-pixel radius, so the
    // pixel lands on the ring and not on its outer edge.
    juce::Colour ringAt (double proportion) const { return at (proportion, 83.4, 100.5); }

    KnobLookAndFeel look;
    juce::Slider slider;
    juce::Image image;
};

struct ArcCase
{
    KnobArcMode mode;
    double value;
    // Whether the arc covers the ring at each of ringSamples (proportions of the range).
    std::vector<bool> covered;
};

// Each arc case starts and ends between these proportions, so each sample lies inside or outside
// an arc.
const std::vector<double> ringSamples { 0.05, 0.4, 0.65, 0.95 };

// Each case lists which samples the arc covers. FromStart fills from the start of the range to the
// value, FromEnd fills from the value to the end, and FromCentre fills between 0.5 and the value:
// at 0.3 it covers only 0.4, at 0.8 only 0.65, and at 0.5 nothing. Values at the ends of the range
// give an empty or a full arc, and None never draws one.
const std::vector<ArcCase> arcCases {
    { KnobArcMode::FromStart, 0.3, { true, false, false, false } },
    { KnobArcMode::FromStart, 0.0, { false, false, false, false } },
    { KnobArcMode::FromStart, 1.0, { true, true, true, true } },
    { KnobArcMode::FromEnd, 0.3, { false, true, true, true } },
    { KnobArcMode::FromEnd, 1.0, { false, false, false, false } },
    { KnobArcMode::FromEnd, 0.0, { true, true, true, true } },
    { KnobArcMode::FromCentre, 0.3, { false, true, false, false } },
    { KnobArcMode::FromCentre, 0.8, { false, false, true, false } },
    { KnobArcMode::FromCentre, 0.5, { false, false, false, false } },
    { KnobArcMode::None, 0.0, { false, false, false, false } },
    { KnobArcMode::None, 0.3, { false, false, false, false } },
    { KnobArcMode::None, 1.0, { false, false, false, false } },
};

// The band colours, white, and a translucent colour whose own alpha a disabled knob
// must replace rather than scale.
const std::vector<juce::Colour> knobColours { juce::Colour (0xffffffff), juce::Colour (0xfff3818f),
                                              juce::Colour (0xff5cc0b1), juce::Colour (0xffd3b8d9),
                                              juce::Colour (0x60f3818f) };

// The expected arc and pointer colour. It is unchanged when enabled. When disabled, alpha is set
// to 0x80 whatever it was, so the translucent 0x60 colour also shows at 0x80.
juce::Colour shown (juce::Colour colour, bool enabled)
{
    return enabled ? colour : colour.withAlpha ((juce::uint8) 0x80);
}
} // namespace

TEST (KnobLookAndFeel, RingBodyPointerAndArcForEveryModeColourAndState)
{
    // Two states, five colours and twelve cases render 120 knobs. Each is traced with its
    // parameters, so a failing pixel names its knob.
    for (const auto enabled : { true, false })
        for (const auto colour : knobColours)
            for (const auto& c : arcCases)
            {
                SCOPED_TRACE (testing::Message() << "colour " << colour.toDisplayString (true) << " mode "
                                                 << (int) c.mode << " value " << c.value << " enabled " << enabled);
                const KnobUnderTest knob (colour, c.mode, c.value, enabled);
                // When disabled, the ring is the body's colour with alpha 0x80, while the body
                // itself stays opaque.
                const auto ring = enabled ? body : juce::Colour (0x803f4040);

                for (size_t i = 0; i < ringSamples.size(); ++i)
                {
                    SCOPED_TRACE (testing::Message() << "ring at " << ringSamples[i]);
                    // The expected pixel is composited from layers: the ring alone, or the ring
                    // under the knob's shown colour where the arc covers it.
                    const auto expected = c.covered[i] ? composite ({ ring, shown (colour, enabled) }) : composite ({ ring });
                    EXPECT_TRUE (colourNear (knob.ringAt (ringSamples[i]), expected));
                }

                // The body stays opaque grey when disabled; the pointer sits on it.
                EXPECT_TRUE (colourNear (knob.at (c.value + 0.5, 40.0, 100.0), body));
                // At 0.55 × 85 = 46.75 pixels along the value's angle, the pointer's shown colour
                // lies over the body. The check above, taken half the range away at radius 40,
                // finds only body.
                EXPECT_TRUE (colourNear (knob.at (c.value, 0.55 * 85.0, 100.0), composite ({ body, shown (colour, enabled) })));
                // Inside the pointer's inner end, and the gap between body and ring.
                EXPECT_TRUE (colourNear (knob.at (c.value, 0.2 * 85.0, 100.0), body));
                // Radius 77 lies between the body and the ring, where nothing is drawn, so the
                // pixel must be fully transparent.
                EXPECT_TRUE (colourNear (knob.at (c.value, 77.0, 100.0), clear));
            }
}

TEST (KnobLookAndFeel, RingLeavesTheBottomOfTheCircleOpen)
{
    // FromEnd at value 0 covers the whole ring in white. (100, 183) is floor(100.5 + 83.4) at the
    // bottom of the circle and must be clear, while (100, 17) at the top is drawn.
    const KnobUnderTest knob (juce::Colours::white, KnobArcMode::FromEnd, 0.0, true);
    EXPECT_TRUE (colourNear (knob.image.getPixelAt (100, 183), clear));
    EXPECT_TRUE (colourNear (knob.image.getPixelAt (100, 17), juce::Colours::white));
}

TEST (KnobLookAndFeel, ValueTextIsInTheKnobColourAndLeftAligned)
{
    KnobLookAndFeel look (juce::Colour (0xff5cc0b1), KnobArcMode::None);
    juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow);
    slider.setLookAndFeel (&look);
    slider.setBounds (0, 0, 100, 100);
    slider.setValue (5.0);

    // The value box is found as a Label child of the slider, and the last one found is kept. The
    // ASSERT stops the test before a missing box is used.
    juce::Label* valueBox = nullptr;
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            valueBox = label;
    ASSERT_NE (valueBox, nullptr);
    EXPECT_EQ (valueBox->findColour (juce::Label::textColourId), juce::Colour (0xff5cc0b1));
    EXPECT_EQ (valueBox->getJustificationType(), juce::Justification::centredLeft);

    // The brightest text pixel is teal, not the framework's white.
    const auto image = testing_support::renderComponent (*valueBox);
    // The pixel farthest from transparent is taken as text ink. A green channel more than 40 above
    // red tells the knob colour apart from white, whose channels are equal.
    const auto ink = testing_support::mostDifferentPixel (image, image.getBounds(), clear);
    EXPECT_GT (ink.getGreen(), ink.getRed() + 40);
    slider.setLookAndFeel (nullptr);
}

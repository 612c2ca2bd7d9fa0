/*
 * Tests the widget set-up helpers: picture buttons with one picture per state, toggling text
 * buttons, rotary knobs with a value box, captions that follow their knob, and the divider line.
 * Each picture is a one-colour SVG square, so the state a button shows can be read from the centre
 * pixel of its rendered image. Clicks are posted to the message loop, so the tests pump it until
 * the listener has counted the click. Each test detaches its look-and-feel before the
 * look-and-feel object is destroyed.
 */
#include "editor/lookandfeel/ButtonLookAndFeel.h"
#include "editor/lookandfeel/KnobLookAndFeel.h"
#include "editor/widgets/DividerLine.h"
#include "editor/widgets/SetUpHelpers.h"
#include "support/ComponentImage.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using testing_support::colourNear;

namespace
{
// A filled square of one colour, as the artwork's pictures are drawn at their size.
std::unique_ptr<juce::Drawable> square (juce::Colour colour)
{
    // A 20 x 10 SVG filled with the colour; toDisplayString (false) gives the hex digits without
    // alpha.
    const auto svg = juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
                                   "<rect x=\"0\" y=\"0\" width=\"20\" height=\"10\" fill=\"#")
                     + colour.toDisplayString (false) + "\"/></svg>";
    auto drawable = juce::Drawable::createFromImageData (svg.toRawUTF8(), svg.getNumBytesAsUTF8());
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_NE (drawable, nullptr);
    return drawable;
}

juce::Colour centreOf (juce::Component& c)
{
    // Rendering the whole component and reading its middle pixel is how every test below tells
    // which picture is shown.
    return testing_support::renderComponent (c).getPixelAt (c.getWidth() / 2, c.getHeight() / 2);
}

struct PictureButtonUnderTest
{
    explicit PictureButtonUnderTest (bool clickingToggles)
    {
        auto on = square (juce::Colours::red);
        auto off = square (juce::Colours::blue);
        auto offOver = square (juce::Colours::green);
        auto onOver = square (juce::Colours::yellow);
        // The pictures are passed as on, off, off under the mouse and on under the mouse (red,
        // blue, green, yellow); the counter listens for clicks and parent receives the button.
        setUpDrawableButton (button, on.get(), off.get(), offOver.get(), onOver.get(), look, clickingToggles, &clicks,
                             parent);
        // The button keeps copies: the originals go now.
        button.setBounds (0, 0, 50, 25);
    }
    ~PictureButtonUnderTest() { button.setLookAndFeel (nullptr); }

    juce::Colour shown() { return centreOf (button); }
    // A click as the framework delivers it: posted, then run by the message loop.
    void click()
    {
        // Counting up from the current total lets click be called more than once on the same
        // button.
        const auto before = clicks.count;
        button.triggerClick();
        // triggerClick only posts the click, so the count grows only once the message loop has
        // run.
        EXPECT_TRUE (testing_support::pumpUntil ([&] { return clicks.count == before + 1; }));
    }

    struct ClickCounter : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { ++count; }
        int count = 0;
    } clicks;
    // The members are declared in this order so that button is destroyed first, before its
    // look-and-feel, its parent and its listener.
    ButtonLookAndFeel look;
    juce::Component parent;
    juce::DrawableButton button { "switch", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize };
};
} // namespace

TEST (SetUpDrawableButton, PicturesForEachStateSurviveTheirOriginals)
{
    PictureButtonUnderTest b (true);
    // setUpDrawableButton adds the button as parent's first child and makes it visible.
    EXPECT_EQ (b.parent.getIndexOfChildComponent (&b.button), 0);
    EXPECT_TRUE (b.button.isVisible());

    struct Case
    {
        const char* name;
        bool on;
        juce::Button::ButtonState state;
        juce::Colour shown;
    };
    // Each toggle state with each mouse state maps to the colour of the picture given for it in
    // the constructor.
    const Case cases[] {
        { "off", false, juce::Button::buttonNormal, juce::Colours::blue },
        { "off under the mouse", false, juce::Button::buttonOver, juce::Colours::green },
        { "on", true, juce::Button::buttonNormal, juce::Colours::red },
        { "on under the mouse", true, juce::Button::buttonOver, juce::Colours::yellow },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // dontSendNotification keeps the counter at zero; only the pictures change.
        b.button.setToggleState (c.on, juce::dontSendNotification);
        b.button.setState (c.state);
        EXPECT_TRUE (colourNear (b.shown(), c.shown));
    }
}

TEST (SetUpDrawableButton, ClickingTogglesOnlyWhenAskedTo)
{
    for (const auto toggles : { true, false })
    {
        SCOPED_TRACE (testing::Message() << "toggles " << toggles);
        PictureButtonUnderTest b (toggles);
        b.click();
        // After one click, the toggle state is on only if the button was set up to toggle.
        EXPECT_EQ (b.button.getToggleState(), toggles);
        // The state is set back to normal so that the plain on or off picture is read, not the one
        // for the mouse being over the button.
        b.button.setState (juce::Button::buttonNormal);
        EXPECT_TRUE (colourNear (b.shown(), toggles ? juce::Colours::red : juce::Colours::blue));
        // Flipping the toggle state by hand swaps the picture the other way as well.
        b.button.setToggleState (! toggles, juce::dontSendNotification);
        EXPECT_TRUE (colourNear (b.shown(), toggles ? juce::Colours::blue : juce::Colours::red));
    }
}

TEST (SetUpDrawableButton, MissingOverPicturesFallBackToTheNormalOnes)
{
    ButtonLookAndFeel look;
    juce::Component parent;
    juce::DrawableButton button ("preset", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize);
    const auto picture = square (juce::Colours::blue);
    // With no over pictures given, the normal picture is expected under the mouse and when
    // pressed; no listener is passed.
    setUpDrawableButton (button, picture.get(), picture.get(), nullptr, nullptr, look, false, nullptr, parent);
    button.setBounds (0, 0, 50, 25);
    for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
    {
        button.setState (state);
        EXPECT_TRUE (colourNear (centreOf (button), juce::Colours::blue));
    }
    button.setLookAndFeel (nullptr);
}

// setUpTextButton adds the button to parent, makes it visible, gives it the look-and-feel,
// registers the listener and makes clicks toggle it.
TEST (SetUpTextButton, AddsTogglesAndListens)
{
    struct Counter : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { ++clicks; }
        int clicks = 0;
    } counter;
    ButtonLookAndFeel look;
    juce::Component parent;
    juce::TextButton button ("IN");
    setUpTextButton (look, button, &counter, parent);
    EXPECT_TRUE (button.isVisible());
    EXPECT_EQ (button.getParentComponent(), &parent);
    EXPECT_EQ (&button.getLookAndFeel(), &look);
    button.triggerClick(); // posted to the message loop
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return counter.clicks == 1; }));
    EXPECT_TRUE (button.getToggleState());
    button.setLookAndFeel (nullptr);
}

TEST (SetUpKnob, RotaryWithAnEditableValueBoxBelowAndWholeNumbers)
{
    KnobLookAndFeel look (juce::Colours::white, KnobArcMode::FromCentre);
    juce::Component parent;
    juce::Slider knob;
    setUpAndAddKnob (knob, 20.0, 20000.0, " Hz", look, parent);
    knob.setBounds (0, 0, 100, 100);
    knob.setValue (1234.56);

    EXPECT_TRUE (knob.isVisible());
    EXPECT_EQ (knob.getParentComponent(), &parent);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_TRUE (knob.isTextBoxEditable());
    // The exact value is kept, so no step interval rounds it; only the shown text is rounded,
    // 1234.56 giving "1235 Hz".
    EXPECT_EQ (knob.getValue(), 1234.56); // continuous, no interval
    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "1235 Hz");
    // With the default 20 px box: the dial in the top 100 x 80, the 50 px box centred below.
    juce::Label* valueBox = nullptr;
    // The loop keeps the last Label child it finds.
    for (auto* child : knob.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            valueBox = label;
    ASSERT_NE (valueBox, nullptr);
    // For a 100 x 100 knob with a 20 px box: the dial takes the top 80 rows, so the box starts at
    // y 80, and a 50 px box centred in 100 starts at x (100 - 50) / 2 = 25.
    EXPECT_EQ (valueBox->getBounds(), juce::Rectangle<int> (25, 80, 50, 20));
    knob.setLookAndFeel (nullptr);
}

TEST (SetUpCaption, CentredAboveItsKnobAndFollowsIt)
{
    KnobLookAndFeel look (juce::Colour (0xfff3818f), KnobArcMode::None);
    juce::Component parent;
    parent.setBounds (0, 0, 600, 400);
    juce::Slider knob;
    juce::Label caption;
    setUpAndAddKnob (knob, 0.0, 1.0, {}, look, parent);
    // The caption is set up before the knob has any bounds; the checks below show that it is
    // placed again each time the knob moves.
    setUpCaption (caption, knob, "LO", juce::Colour (0xfff3818f), parent);
    knob.setBounds (130, 40, 100, 100);

    EXPECT_EQ (caption.getText(), "LO");
    EXPECT_TRUE (caption.isVisible());
    EXPECT_EQ (caption.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (caption.getX(), 130);
    EXPECT_EQ (caption.getWidth(), 100);
    // The caption's bottom touches the knob's top and it spans the knob's x and width.
    EXPECT_EQ (caption.getBottom(), 40);

    knob.setBounds (330, 200, 100, 100);
    EXPECT_EQ (caption.getX(), 330);
    EXPECT_EQ (caption.getBottom(), 200);

    // The caption's ink is the band colour.
    const auto image = testing_support::renderComponent (caption);
    const auto ink = testing_support::mostDifferentPixel (image, image.getBounds(), juce::Colours::transparentBlack);
    // In 0xf3818f the red (0xf3) exceeds the green (0x81) by 114, so a margin of 40 tells the band
    // colour apart from grey or white ink.
    EXPECT_GT (ink.getRed(), ink.getGreen() + 40);
    knob.setLookAndFeel (nullptr);
}

// Only the row at height / 2, using integer division, is grey: 25 gives row 12, 1 gives row 0 and
// 10 gives row 5. Every other pixel is transparent, and each row is sampled at the left edge, the
// middle and the right edge.
TEST (DividerLine, OneGreyRowAcrossTheMiddle)
{
    struct Case
    {
        int height;
        int row;
    };
    for (const auto c : { Case { 25, 12 }, Case { 1, 0 }, Case { 10, 5 } })
    {
        SCOPED_TRACE (testing::Message() << "height " << c.height);
        DividerLine divider;
        divider.setBounds (0, 0, 300, c.height);
        const auto image = testing_support::renderComponent (divider);
        for (int y = 0; y < c.height; ++y)
            for (const auto x : { 0, 150, 299 })
                EXPECT_TRUE (colourNear (image.getPixelAt (x, y), juce::Colour (y == c.row ? 0xff808080 : 0x00000000)))
                    << "x " << x << " y " << y;
    }
}

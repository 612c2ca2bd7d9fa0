#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where a knob's value arc starts; the arc always ends at the knob's value.
enum class KnobArcMode : int
{
    FromEnd = 0,
    FromStart = 1,
    FromCentre = 2,
    None = 3
};

// Every rotary knob of the editor: a grey track ring, a grey body disc, a pointer and
// a value arc in the knob's colour, and the value text in that colour. One colour and
// one arc mode per instance, fixed for its life; one instance may serve several
// sliders and must outlive them. Message thread only.
class KnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KnobLookAndFeel (juce::Colour colour, KnobArcMode arcMode);
    ~KnobLookAndFeel() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    juce::Label* createSliderTextBox (juce::Slider& slider) override;

    // The painting itself, without state, so that any colour and arc mode can be drawn.
    static void drawKnob (juce::Colour colour, KnobArcMode arcMode, juce::Graphics& g, int x, int y, int width,
                          int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                          juce::Slider& slider);
    static void drawKnobPointer (juce::Colour colour, juce::Graphics& g, float radius, float angle, float centreX,
                                 float centreY, bool enabled);
    static void drawValueArc (juce::Colour colour, juce::Graphics& g, float left, float top, float size,
                              float fromAngle, float toAngle, bool enabled);

    static constexpr juce::uint32 bodyColour = 0xff3f4040;
    static constexpr juce::uint32 disabledRingColour = 0x803f4040;

    const juce::Colour colour;
    const KnobArcMode arcMode;
};

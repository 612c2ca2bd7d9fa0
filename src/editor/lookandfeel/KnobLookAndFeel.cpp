/*
 * Paints rotary knobs in layers. A track ring spans the whole rotary range. An opaque body disc
 * sits inside it. A pointer is turned to the value, and an optional arc runs from the range's
 * start, centre or end to the value. The instance methods pass their fixed colour and arc mode to
 * static painters, so the same drawing works for any colour. A disabled knob gets a
 * half-transparent ring, and its pointer and arc are set to alpha 0x80.
 */
#include "editor/lookandfeel/KnobLookAndFeel.h"

#include "editor/lookandfeel/DisabledAlpha.h"

namespace
{
// The ring's and the arc's hole: 0.95 of the segment's diameter leaves a thin band.
constexpr float ringInnerProportion = 0.95f;

void fillRingSegment (juce::Graphics& g, float left, float top, float size, float fromAngle, float toAngle)
{
    juce::Path segment;
    // The segment is drawn 1 px larger than the given size. Pie segment angles start at twelve
    // o'clock and run clockwise, the same way the pointer's rotation turns.
    segment.addPieSegment (left, top, size + 1.0f, size + 1.0f, fromAngle, toAngle, ringInnerProportion);
    g.fillPath (segment);
}
} // namespace

KnobLookAndFeel::KnobLookAndFeel (juce::Colour knobColour, KnobArcMode mode) : colour (knobColour), arcMode (mode)
{
}

KnobLookAndFeel::~KnobLookAndFeel() = default;

void KnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                        float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                        juce::Slider& slider)
{
    drawKnob (colour, arcMode, g, x, y, width, height, sliderPosProportional, rotaryStartAngle, rotaryEndAngle,
              slider);
}

juce::Label* KnobLookAndFeel::createSliderTextBox (juce::Slider&)
{
    // The label is created with new and handed to the slider, which takes ownership. Its text is
    // drawn in the knob's colour.
    auto* label = new juce::Label ("slider", "slider");
    label->setColour (juce::Label::textColourId, colour);
    return label;
}

void KnobLookAndFeel::drawKnob (juce::Colour colour, KnobArcMode arcMode, juce::Graphics& g, int x, int y,
                                int width, int height, float sliderPosProportional, float rotaryStartAngle,
                                float rotaryEndAngle, juce::Slider& slider)
{
    // The radius is 0.85 of the smaller half-side, halved as integers: a 61 by 80 slider gives 30,
    // so the radius is 25.5.
    const auto radius = 0.85f * (float) juce::jmin (width / 2, height / 2);
    const auto centreX = (float) x + 0.5f * (float) width;
    const auto centreY = (float) y + 0.5f * (float) height;
    // The value angle is interpolated across the rotary range: with a range of -2.4 to 2.4 and a
    // position of 0.25 it is -1.2.
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    const auto enabled = slider.isEnabled();

    g.setColour (juce::Colour (enabled ? bodyColour : disabledRingColour));
    fillRingSegment (g, centreX - radius, centreY - radius, 2.0f * radius, rotaryStartAngle, rotaryEndAngle);

    // The body stays opaque when disabled, so the ring and pointer alone show the state.
    g.setColour (juce::Colour (bodyColour));
    // The disc's diameter is 1.7 times the radius, so it stays well inside the ring's band.
    g.fillEllipse (centreX - 0.85f * radius, centreY - 0.85f * radius, 1.7f * radius, 1.7f * radius);

    drawKnobPointer (colour, g, radius, angle, centreX, centreY, enabled);

    float arcFrom = 0.0f;
    switch (arcMode)
    {
        case KnobArcMode::FromStart: arcFrom = rotaryStartAngle; break;
        // The centre is the middle of the range: for -2.4 to 2.4 the arc starts at 0.
        case KnobArcMode::FromCentre: arcFrom = rotaryStartAngle + 0.5f * (rotaryEndAngle - rotaryStartAngle); break;
        case KnobArcMode::FromEnd: arcFrom = rotaryEndAngle; break;
        case KnobArcMode::None:
        // None, and any value outside the enum, draws no arc.
        default: return;
    }
    drawValueArc (colour, g, centreX - radius, centreY - radius, 2.0f * radius, arcFrom, angle, enabled);
}

void KnobLookAndFeel::drawKnobPointer (juce::Colour colour, juce::Graphics& g, float radius, float angle,
                                       float centreX, float centreY, bool enabled)
{
    const auto thickness = 0.07f * radius;
    juce::Path pointer;
    // In local coordinates the pointer is a bar 0.07 of the radius wide, running from 0.75 to 0.35
    // of the radius above the centre. Rotating it by the value angle and then moving it to the
    // centre makes angle 0 point straight up.
    pointer.addRectangle (-0.5f * thickness, -0.75f * radius, thickness, 0.4f * radius);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centreX, centreY));
    g.setColour (withEnablement (colour, enabled));
    g.fillPath (pointer);
}

void KnobLookAndFeel::drawValueArc (juce::Colour colour, juce::Graphics& g, float left, float top, float size,
                                    float fromAngle, float toAngle, bool enabled)
{
    g.setColour (withEnablement (colour, enabled));
    fillRingSegment (g, left, top, size, fromAngle, toAngle);
}

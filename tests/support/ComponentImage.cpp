/*
 * Helpers that draw JUCE components or paint routines into software ARGB images and compare the
 * resulting pixels against expected colours within a tolerance.
 */
#include "support/ComponentImage.h"

namespace testing_support
{
juce::Image renderComponent (juce::Component& component)
{
    // The true argument clips the snapshot to the component's bounds, and 1.0f keeps one pixel per
    // logical unit.
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

juce::Image renderPainting (int width, int height, const std::function<void (juce::Graphics&)>& paint)
{
    // The true argument clears the image to transparent; a software image keeps its pixels in
    // memory where getPixelAt reads them.
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    paint (g);
    return image;
}

::testing::AssertionResult colourNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    // With tolerance 4, channel values 200 and 204 match, while 200 and 205 do not.
    const auto near = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };
    // Fully transparent pixels carry no colour worth comparing.
    const auto bothClear = actual.getAlpha() <= tolerance && expected.getAlpha() <= tolerance;
    // When both alphas are at or below the tolerance, the colours match whatever their RGB
    // channels hold: alpha 3 and red 255 matches alpha 0 and red 0.
    if (bothClear
        || (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
            && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue())))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel 0x" << actual.toDisplayString (true) << ", expected 0x"
                                         << expected.toDisplayString (true);
}

juce::Colour composite (std::initializer_list<juce::Colour> layersBottomFirst)
{
    // An empty list gives transparent black.
    auto result = juce::Colours::transparentBlack;
    for (auto layer : layersBottomFirst)
        result = result.overlaidWith (layer);
    return result;
}

juce::Colour mostDifferentPixel (const juce::Image& image, juce::Rectangle<int> area, juce::Colour from)
{
    // The distance is the sum of the four channel differences, from 0 to 1020: for example,
    // (255,0,0,255) against (255,255,255,255) gives 510.
    const auto distance = [from] (juce::Colour c) {
        return std::abs (c.getRed() - from.getRed()) + std::abs (c.getGreen() - from.getGreen())
               + std::abs (c.getBlue() - from.getBlue()) + std::abs (c.getAlpha() - from.getAlpha());
    };
    // Only a strictly larger distance replaces the best pixel, so ties keep the first pixel in row
    // order, and an area that matches everywhere returns the given colour itself.
    auto best = from;
    for (auto y = area.getY(); y < area.getBottom(); ++y)
        for (auto x = area.getX(); x < area.getRight(); ++x)
            if (const auto c = image.getPixelAt (x, y); distance (c) > distance (best))
                best = c;
    return best;
}
} // namespace testing_support

#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <ostream>

// Renders components into images and reads their pixels, so a look can be checked at
// the points that matter. Works with or without a window on screen; message thread.
namespace testing_support
{
// The component and its children at scale 1 on a transparent background.
juce::Image renderComponent (juce::Component& component);

// Whatever a paint routine draws into a transparent image of the given size.
juce::Image renderPainting (int width, int height, const std::function<void (juce::Graphics&)>& paint);

// Each channel (alpha too) within the tolerance; antialiasing and premultiplied storage
// round by a few steps.
::testing::AssertionResult colourNear (juce::Colour actual, juce::Colour expected, int tolerance = 4);

// What a stack of translucent fills gives on a transparent background, bottom first.
juce::Colour composite (std::initializer_list<juce::Colour> layersBottomFirst);

// The pixel of the area that differs most from the given colour (text, lines).
juce::Colour mostDifferentPixel (const juce::Image& image, juce::Rectangle<int> area, juce::Colour from);
} // namespace testing_support

namespace juce
{
// gtest shows colours as ARGB hex.
inline void PrintTo (const Colour& colour, std::ostream* os) { *os << "0x" << colour.toDisplayString (true); }
} // namespace juce

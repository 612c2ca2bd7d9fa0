#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A drawable of the embedded picture with the given resource name (for example
// "switch_act_red_svg"), parsed afresh; null when there is no such picture. Message thread.
std::unique_ptr<juce::Drawable> makeArtwork (const char* resourceName);

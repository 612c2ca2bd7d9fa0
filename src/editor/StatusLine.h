#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's status line at the bottom of the window. Message thread only.

// Names the label "info", adds it to the parent, visible, showing "Info: " in grey,
// left-aligned, 16 px plain.
void setUpInfoLabel (juce::Label& label, juce::Component& parent);

// Grey "Info: " followed by the text; also ends a red warning.
void setInfoText (juce::Label& label, const juce::String& text);

namespace status_line
{
constexpr juce::uint32 infoColour = 0xff7f7f7f;
constexpr juce::uint32 warningColour = 0xffff0000;
} // namespace status_line

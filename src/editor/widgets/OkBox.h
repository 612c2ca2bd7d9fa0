#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A message box with one "OK" button, as JUCE 8's MessageBoxOptions::makeOkBox builds it
// (JUCE 7.0.5 has none). Show it with juce::AlertWindow::showAsync.
juce::MessageBoxOptions makeOkBox (juce::MessageBoxIconType iconType, const juce::String& title,
                                   const juce::String& message, const juce::String& buttonText = "OK",
                                   juce::Component* associatedComponent = nullptr);

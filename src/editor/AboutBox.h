#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The box that the logo opens: what the product is and where to read more.
// Message thread only.

// The product's web page, at the end of the box's text.
extern const char* const productWebAddress;

// No icon, the title with the version, the nine-line text, one "OK" button.
juce::MessageBoxOptions makeAboutBoxOptions();

// Opens a new box, centred on the component when one is given, as the framework's
// asynchronous message box does, and returns it so that its owner can close it when
// the owner goes. The box deletes itself when the user closes it.
juce::AlertWindow* showAboutBox (juce::Component* associatedComponent);

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The box that the logo opens: what the product is and where to read more.
// Message thread only.

// The product's web page, at the end of the box's text.
extern const char* const productWebAddress;

// No icon, the title with the version, the nine-line text, one "OK" button. The editor
// opens it through its OwnedDialogs, so that it closes with the editor.
juce::MessageBoxOptions makeAboutBoxOptions();

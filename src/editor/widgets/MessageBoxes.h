#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The editor's dialogs: the framework's asynchronous alert windows, built from
// MessageBoxOptions. Nothing waits for them. Message thread only.

// A message box with one button, "OK" when buttonText is empty, as JUCE 8's
// MessageBoxOptions::makeOkBox builds it (JUCE 7.0.5 has none).
juce::MessageBoxOptions makeOkBox (juce::MessageBoxIconType iconType, const juce::String& title,
                                   const juce::String& message, const juce::String& buttonText = {},
                                   juce::Component* associatedComponent = nullptr);

// The dialogs that one component opened, held as a member of that component. When the
// component goes, the windows it opened close with it: a host may close the editor while
// a box is open, and another instance may keep the framework (and so the box) alive.
class OwnedDialogs
{
public:
    OwnedDialogs() = default;
    // Closes every window still open; their answers reach nobody.
    ~OwnedDialogs();

    // Opens a new window, centred on the options' associated component when there is one.
    // onResult gets the value of the button pressed (0 for a dismissed box) while this
    // holder exists. The window deletes itself when the user closes it.
    void show (const juce::MessageBoxOptions& options, std::function<void (int)> onResult = {});

    // A warning with one "OK" button.
    void showError (const juce::String& title, const juce::String& message);

    // An information box with "Yes" and "No": onResult gets 1 for "Yes", 0 for "No" or a
    // dismissed box.
    void showYesNo (const juce::String& title, const juce::String& message, std::function<void (int)> onResult);

private:
    std::vector<juce::Component::SafePointer<juce::AlertWindow>> windows;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OwnedDialogs)
    JUCE_DECLARE_NON_COPYABLE (OwnedDialogs)
};

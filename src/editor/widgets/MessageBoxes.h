#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The editor's dialogs: the framework's asynchronous alert windows, built from
// MessageBoxOptions. Nothing waits for them. Message thread only.

// A warning with one "OK" button and no callback.
void showErrorBox (const juce::String& title, const juce::String& message);

// An information box with "Yes" and "No". The result (1 for "Yes", 0 for "No" or a
// dismissed box) reaches onResult only while owner still exists: a box answered after
// its owner was destroyed changes nothing.
void showYesNoBox (const juce::String& title, const juce::String& message, juce::Component& owner,
                   std::function<void (int)> onResult);

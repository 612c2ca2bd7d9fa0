#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// A named sheet of components for the screenshot program. The factory builds the whole
// sheet at the size it wants to be shown; the program puts it in a window.
struct Sheet
{
    const char* name;
    const char* description;
    std::function<std::unique_ptr<juce::Component>()> create;
};

// Every sheet, in the order the program writes them.
const std::vector<Sheet>& allSheets();

// The factories, one per file.
std::unique_ptr<juce::Component> createLookAndFeelSheet();
std::unique_ptr<juce::Component> createChannelPageSheet (int mode);
std::unique_ptr<juce::Component> createPresetStripSheet();
std::unique_ptr<juce::Component> createSettingsUsbSheet();
std::unique_ptr<juce::Component> createSettingsNetworkSheet();
std::unique_ptr<juce::Component> createSettingsDisconnectedSheet();
std::unique_ptr<juce::Component> createDeviceSelectorSheet();

#pragma once

#include "editor/lookandfeel/TextButtonLookAndFeel.h"
#include "editor/widgets/LabeledSlider.h"
#include "editor/widgets/MessageBoxes.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CommandQueue;
class DeviceStateHolder;
class IDeviceManager;
class IRemoteControl;

// The "Connected Hardware" box of the settings page: the connected unit's display
// brightness, a button that brings back the control state the unit held when it was
// connected, and its custom name. While no unit is connected only a hint shows.
// Message thread only.
class HardwareSettings : public juce::Component,
                         public juce::Button::Listener,
                         public juce::Slider::Listener
{
public:
    // None is owned; all outlive the section.
    HardwareSettings (IRemoteControl& remoteControl, CommandQueue& commandQueue, DeviceStateHolder& stateHolder,
                      IDeviceManager& deviceManager);
    ~HardwareSettings() override;

    // The editor's timer, once a second: whether a unit is connected over USB or the network.
    void setConnected (bool connected);

    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;

    juce::Slider& getBrightnessSlider() noexcept { return brightnessSlider.getSlider(); }
    juce::TextEditor& getCustomNameEditor() noexcept { return customNameEditor; }
    juce::Button& getApplyButton() noexcept { return applyButton; }
    juce::Button& getRestoreButton() noexcept { return restoreButton; }
    juce::Label& getHintLabel() noexcept { return hintLabel; }

    static constexpr int maxCustomNameLength = 30;

private:
    void updateForDevice (bool connected);
    void refreshFromDevice();
    void applyCustomName();

    bool enabledState = true;
    juce::String lastDevice;
    juce::TextEditor customNameEditor;
    juce::TextButton applyButton { "Apply" };
    TextButtonLookAndFeel buttonLook;
    IRemoteControl& remoteControl;
    CommandQueue& commandQueue;
    juce::Label hintLabel { {}, "Please connect to device to change hardware settings." };
    juce::Label titleLabel { {}, "Connected Hardware" };
    juce::Label restoreCaption { {}, "Restore Previous Hardware State" };
    LabeledSlider brightnessSlider { "Brightness", this };
    DeviceStateHolder& stateHolder;
    juce::DrawableButton restoreButton { "restore", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize };
    IDeviceManager& deviceManager;
    OwnedDialogs dialogs;

    JUCE_DECLARE_NON_COPYABLE (HardwareSettings)
};

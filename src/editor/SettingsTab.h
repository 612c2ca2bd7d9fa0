#pragma once

#include "editor/DeviceListComponent.h"
#include "editor/HardwareSettings.h"
#include "editor/NetworkSettings.h"
#include "editor/widgets/MessageBoxes.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CommandQueue;
class DeviceStateHolder;
class IDeviceManager;
class IRemoteControl;
class NetworkControl;

// The "Settings" page: the computer's "Enable Network" switch with its confirmation,
// the device list, the connected unit's hardware and network sections and the
// plug-in's version. Message thread only.
class SettingsTab : public juce::Component,
                    public juce::Button::Listener
{
public:
    // None is owned; all outlive the page.
    SettingsTab (IRemoteControl& remoteControl, CommandQueue& commandQueue, DeviceStateHolder& stateHolder,
                 IDeviceManager& deviceManager);
    ~SettingsTab() override;

    void resized() override;
    // The network switch: asks before the change takes effect.
    void buttonClicked (juce::Button* button) override;
    // The answer of the network switch's dialog: 1 for "Yes", anything else reverts.
    void networkToggleConfirmed (int result);

    // The editor's timer drives the two sections directly.
    HardwareSettings& getHardwareSettings() noexcept { return hardwareSettings; }
    NetworkSettings& getNetworkSettings() noexcept { return networkSettings; }
    DeviceListComponent& getDeviceList() noexcept { return deviceList; }
    juce::ToggleButton& getNetworkToggle() noexcept { return networkToggle; }
    juce::Label& getVersionLabel() noexcept { return versionLabel; }

    static constexpr const char* enablingMessage =
        "Enabling 'Network' will find all available Tolvane TK4 hardware devices connected to your LAN with an "
        "ethernet cable. This setting affects all Tolvane TK4 Control plugins in all DAW sessions on this host "
        "computer. Would you like to continue?";
    static constexpr const char* disablingMessage =
        "Disabling 'Network' will affect all Tolvane TK4 Control plugins in all DAW sessions on this host computer, "
        "you will now need to use USB cables instead of ethernet cables. Would you like to continue?";

private:
    void setupVersionLabel();

    HardwareSettings hardwareSettings;
    DeviceListComponent deviceList;
    NetworkControl* networkControl;
    DeviceStateHolder* stateHolder;
    NetworkSettings networkSettings;
    juce::ToggleButton networkToggle { "Enable Network" };
    juce::Label versionLabel { "version" };
    juce::Label computerHeading { "host computer" };
    OwnedDialogs dialogs;

    JUCE_DECLARE_NON_COPYABLE (SettingsTab)
};

#pragma once

#include "editor/lookandfeel/TextButtonLookAndFeel.h"
#include "editor/widgets/DividerLine.h"
#include "editor/widgets/MessageBoxes.h"

#include <juce_gui_basics/juce_gui_basics.h>

class IDeviceManager;
class IRemoteControl;

// The "Network" box of the settings page: the connected unit's own IP address, subnet
// mask, gateway and MAC address, each fixed or obtained by the unit ("Automatic").
// Shows what the unit reported, checks the user's entries and on Apply sends them to
// the unit over USB. Shown only while a unit is connected over USB with network use on.
// Message thread only.
class NetworkSettings : public juce::Component,
                        public juce::Button::Listener
{
public:
    // Neither is owned; both outlive the section.
    NetworkSettings (IRemoteControl& remoteControl, IDeviceManager& deviceManager);
    ~NetworkSettings() override;

    // The editor's timer, once a second: true while a unit is connected over USB and
    // network use is on, false otherwise.
    void setConnected (bool enabled);

    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::ToggleButton& getDhcpToggle() noexcept { return dhcpToggle; }
    juce::ToggleButton& getMacToggle() noexcept { return macToggle; }
    juce::TextEditor& getIpEditor() noexcept { return ipEditor; }
    juce::TextEditor& getMacEditor() noexcept { return macEditor; }
    juce::TextEditor& getSubnetEditor() noexcept { return subnetEditor; }
    juce::TextEditor& getGatewayEditor() noexcept { return gatewayEditor; }
    juce::Button& getApplyButton() noexcept { return applyButton; }

private:
    void refreshFromDevice();
    void onDhcpToggled();
    void onMacToggled();
    void showAddresses (bool automatic);
    void showMacAddress (bool automatic);

    IRemoteControl& remoteControl;
    IDeviceManager& deviceManager;
    juce::ToggleButton dhcpToggle { "Automatically Obtain IP Address" };
    juce::ToggleButton macToggle { "Automatically Obtain MAC Address" };
    juce::Label ipLabel { {}, "IP Address:" };
    juce::TextEditor ipEditor;
    juce::Label macLabel { {}, "MAC Address:" };
    juce::TextEditor macEditor;
    juce::Label subnetLabel { {}, "Subnet Mask:" };
    juce::TextEditor subnetEditor;
    juce::Label gatewayLabel { {}, "Gateway:" };
    juce::TextEditor gatewayEditor;
    juce::String lastDevice;
    juce::Label title { {}, "Network" };
    juce::TextButton applyButton { "Apply" };
    TextButtonLookAndFeel buttonLook;
    juce::String currentIp, currentMac, currentSubnet, currentGateway;
    DividerLine divider;
    bool enabledState = true;
    OwnedDialogs dialogs;

    JUCE_DECLARE_NON_COPYABLE (NetworkSettings)
};

// Apply's checks: each shows its own error box, held by dialogs, on failure.
bool validateAddresses (OwnedDialogs& dialogs, const juce::String& ipAddress, const juce::String& subnetMask,
                        const juce::String& gateway);
bool validateMacAddress (OwnedDialogs& dialogs, const juce::String& macAddress);

/*
 * Builds the settings page from the shared remote control, command queue, state holder and device
 * manager, and places its parts at fixed offsets from the left, right and bottom edges. The
 * network switch goes through a yes/no dialog. A click flips the switch at once. Only a "Yes"
 * answer passes the new state to network control, to the global settings (saved straight away) and
 * to the device list. Any other answer flips the switch back without notification.
 */
#include "editor/SettingsTab.h"

#include "link/IRemoteControl.h"
#include "processor/DeviceStateHolder.h"

SettingsTab::SettingsTab (IRemoteControl& remoteControl, CommandQueue& commandQueue, DeviceStateHolder& holder,
                          IDeviceManager& deviceManager)
    : hardwareSettings (remoteControl, commandQueue, holder, deviceManager),
      deviceList (remoteControl.getNetworkControl(), deviceManager, holder),
      networkControl (&remoteControl.getNetworkControl()),
      stateHolder (&holder),
      networkSettings (remoteControl, deviceManager)
{
    networkToggle.setName ("enable network");

    addAndMakeVisible (hardwareSettings);
    addAndMakeVisible (deviceList);
    addAndMakeVisible (networkToggle);
    networkToggle.setButtonText ("Enable Network");
    networkToggle.addListener (this);
    // Shows the saved discovery setting without sending a notification, so building the page opens
    // no dialog.
    networkToggle.setToggleState (stateHolder->isNetworkDiscoveryEnabled(), juce::dontSendNotification);

    setupVersionLabel();

    addAndMakeVisible (computerHeading);
    computerHeading.setText ("Host Computer", juce::dontSendNotification);
    computerHeading.setFont (juce::Font (16.0f, juce::Font::bold));

    addAndMakeVisible (networkSettings);
}

SettingsTab::~SettingsTab()
{
    networkToggle.removeListener (this);
}

void SettingsTab::setupVersionLabel()
{
    addAndMakeVisible (versionLabel);
    versionLabel.setText ("V" + juce::String (JucePlugin_VersionString), juce::dontSendNotification);
    versionLabel.setColour (juce::Label::textColourId, juce::Colour (0xff7f7f7f));
    versionLabel.setJustificationType (juce::Justification::left);
    versionLabel.setFont (juce::Font (20.0f, juce::Font::bold));
}

void SettingsTab::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The left column sits at fixed positions. The two unit sections are anchored 344 px from the
    // right edge: for a width of 1000 both start at x 656 and are 300 wide, which leaves a 44 px
    // margin. The version label starts 27 px above the bottom.
    computerHeading.setBounds (45, 5, 200, 30);
    networkToggle.setBounds (55, 40, 200, 25);
    deviceList.setBounds (45, 75, 580, 450);
    hardwareSettings.setBounds (w - 344, 0, 300, 150);
    networkSettings.setBounds (w - 344, 150, 300, 300);
    versionLabel.setBounds (2, h - 27, 90, 30);
}

void SettingsTab::buttonClicked (juce::Button* button)
{
    // Only the network switch has this page as a listener, but other buttons are ignored here in
    // any case.
    if (button != &networkToggle)
        return;

    // The switch has already flipped; the dialog's answer keeps or reverts it.
    const auto message = networkToggle.getToggleState() ? enablingMessage : disablingMessage;
    dialogs.showYesNo ("Network", message, [this] (int result) { networkToggleConfirmed (result); });
}

void SettingsTab::networkToggleConfirmed (int result)
{
    const auto state = networkToggle.getToggleState();
    // The dialog reports "Yes" as 1. Every other value, including a dismissed dialog, counts as
    // "No".
    if (result != 1)
    {
        // Reverting without notification keeps buttonClicked from running again, so no second
        // dialog opens.
        networkToggle.setToggleState (! state, juce::dontSendNotification);
        return;
    }

    // The change reaches network control first. It is then stored and saved, so the choice
    // outlasts this session. Finally the device list is told.
    networkControl->setDiscoveryEnabled (state);
    auto& settings = stateHolder->getGlobalSettings();
    settings.setNetworkDiscoveryEnabled (state);
    settings.save();
    deviceList.setNetworkEnabled (state);
}

/*
 * Edits and applies the connected unit's network settings. setConnected is called repeatedly; it
 * reloads the fields from the unit's reported snapshot when the selected device changes or the
 * section becomes enabled, and it disables and hides every control while the section is disabled.
 * Each automatic toggle decides whether its editors show automaticAddressText and are locked, or
 * show the stored current values. Apply trims the editors into those stored values and checks the
 * addresses, then the MAC. Only when both pass does it send them and turn discovery on.
 */
#include "editor/NetworkSettings.h"

#include "link/IDeviceManager.h"
#include "link/IRemoteControl.h"
#include "link/NetworkAddressText.h"

namespace
{
const juce::String dhcpAddress { "0.0.0.0" };
const juce::String unitChosenMac { "00:00:00:00:00:00" };
const juce::String toggleTooltip { "Enable DHCP to automatically obtain IP and MAC addresses" };

// True when there is no error; otherwise its box shows and the result is false.
bool passesOrShows (OwnedDialogs& dialogs, const std::optional<AddressError>& error)
{
    if (error)
        dialogs.showError (error->title, error->message);
    return ! error;
}
} // namespace

bool validateAddresses (OwnedDialogs& dialogs, const juce::String& ipAddress, const juce::String& subnetMask,
                        const juce::String& gateway)
{
    return passesOrShows (dialogs, checkNetworkAddresses (ipAddress, subnetMask, gateway));
}

bool validateMacAddress (OwnedDialogs& dialogs, const juce::String& macAddress)
{
    return passesOrShows (dialogs, checkMacAddress (macAddress));
}

NetworkSettings::NetworkSettings (IRemoteControl& link, IDeviceManager& manager)
    : remoteControl (link), deviceManager (manager)
{
    applyButton.addListener (this);
    applyButton.setLookAndFeel (&buttonLook);
    addAndMakeVisible (applyButton);

    dhcpToggle.setButtonText ("Automatically Obtain IP Address");
    dhcpToggle.setTooltip (toggleTooltip);
    dhcpToggle.onClick = [this] { onDhcpToggled(); };
    // Both toggles start on without notification, so neither onDhcpToggled nor onMacToggled runs
    // yet; the editors keep their initial row text and stay enabled until the first refresh.
    dhcpToggle.setToggleState (true, juce::dontSendNotification);
    addAndMakeVisible (dhcpToggle);

    macToggle.setButtonText ("Automatically Obtain MAC Address");
    macToggle.setTooltip (toggleTooltip);
    macToggle.onClick = [this] { onMacToggled(); };
    macToggle.setToggleState (true, juce::dontSendNotification);
    addAndMakeVisible (macToggle);

    struct Row
    {
        juce::Label& label;
        juce::TextEditor& editor;
        const char* initialText;
        const char* tooltip;
    };
    for (const auto& row : { Row { ipLabel, ipEditor, "0.0.0.0", "Enter the desired IP Address" },
                             Row { macLabel, macEditor, "00:00:00:00:00:00", "Enter the desired MAC Address" },
                             Row { subnetLabel, subnetEditor, "0.0.0.0", "Enter the desired Subnet Mask" },
                             Row { gatewayLabel, gatewayEditor, "0.0.0.0", "Enter the desired Gateway" } })
    {
        row.label.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 14.0f, juce::Font::bold));
        row.label.setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (row.label);

        row.editor.setText (row.initialText, true);
        row.editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff3f4040));
        row.editor.setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
        row.editor.setTooltip (row.tooltip);
        addAndMakeVisible (row.editor);
    }

    title.setFont (juce::Font (16.0f, juce::Font::bold));
    addAndMakeVisible (title);
    addAndMakeVisible (divider);

    setVisible (true);
}

NetworkSettings::~NetworkSettings()
{
    applyButton.removeListener (this);
    applyButton.setLookAndFeel (nullptr);
}

void NetworkSettings::resized()
{
    // Rows sit 39 pixels apart, starting at y 40. Editors start at x 120 and stop 20 short of the
    // right edge, so at width 500 each is 360 wide. Apply keeps a fixed x of 200.
    const auto w = getWidth();
    divider.setBounds (10, 0, w - 30, 1);
    title.setBounds (0, 10, w - 20, 30);
    dhcpToggle.setBounds (10, 40, w, 24);
    ipLabel.setBounds (10, 79, 100, 24);
    ipEditor.setBounds (120, 79, w - 140, 24);
    subnetLabel.setBounds (10, 118, 100, 24);
    subnetEditor.setBounds (120, 118, w - 140, 24);
    gatewayLabel.setBounds (10, 157, 100, 24);
    gatewayEditor.setBounds (120, 157, w - 140, 24);
    macToggle.setBounds (10, 196, w, 24);
    macLabel.setBounds (10, 235, 100, 24);
    macEditor.setBounds (120, 235, w - 140, 24);
    applyButton.setBounds (200, 274, 80, 25);
}

void NetworkSettings::setConnected (bool enabled)
{
    // The device check comes before the early return, so switching units reloads the fields even
    // when enabled has not changed, and even while the section is disabled.
    if (const auto selected = deviceManager.getSelectedDevice(); selected != lastDevice)
    {
        refreshFromDevice();
        lastDevice = selected;
    }

    // enabledState starts true, so a first call with true changes nothing here, while a first call
    // with false hides everything.
    if (enabled == enabledState)
        return;

    enabledState = enabled;
    const std::initializer_list<juce::Component*> controls { &dhcpToggle, &macToggle, &ipEditor, &macEditor,
                                                             &subnetEditor, &gatewayEditor, &ipLabel, &macLabel,
                                                             &subnetLabel, &gatewayLabel, &title, &applyButton };
    for (auto* control : controls)
        control->setEnabled (enabled);
    // The divider is only hidden; the other controls are disabled and hidden together.
    divider.setVisible (enabled);
    for (auto* control : controls)
        control->setVisible (enabled);

    // Re-enabling reloads, so settings that changed on the unit while the section was hidden show
    // when it returns.
    if (enabled)
        refreshFromDevice();
}

void NetworkSettings::refreshFromDevice()
{
    const auto reported = remoteControl.getNetworkInfoSnapshot();
    currentIp = reported.ipAddress;
    currentMac = reported.macAddress;
    currentSubnet = reported.subnetMask;
    currentGateway = reported.gateway;

    // A reported IP equal to dhcpAddress marks the unit as obtaining its addresses itself. The
    // toggle is set without notification, so showAddresses is called here directly rather than
    // through onDhcpToggled.
    const auto dhcp = currentIp == dhcpAddress;
    dhcpToggle.setToggleState (dhcp, juce::dontSendNotification);
    showAddresses (dhcp);

    const auto unitMac = currentMac == unitChosenMac;
    macToggle.setToggleState (unitMac, juce::dontSendNotification);
    showMacAddress (unitMac);
}

void NetworkSettings::showAddresses (bool automatic)
{
    for (auto [editor, current] : { std::pair { &ipEditor, &currentIp }, std::pair { &subnetEditor, &currentSubnet },
                                    std::pair { &gatewayEditor, &currentGateway } })
    {
        // Turning automatic off shows the stored current values, which are the last reported or
        // last applied ones, not text typed earlier; passing false sends no change message.
        editor->setText (automatic ? automaticAddressText : *current, false);
        editor->setEnabled (! automatic);
    }
}

void NetworkSettings::showMacAddress (bool automatic)
{
    macEditor.setText (automatic ? automaticAddressText : currentMac, false);
    macEditor.setEnabled (! automatic);
}

void NetworkSettings::onDhcpToggled()
{
    showAddresses (dhcpToggle.getToggleState());
}

void NetworkSettings::onMacToggled()
{
    showMacAddress (macToggle.getToggleState());
}

void NetworkSettings::buttonClicked (juce::Button* button)
{
    if (button != &applyButton)
        return;

    // The stored values are overwritten before the checks run, so entries that fail still show
    // after the automatic toggle is turned on and off again.
    currentIp = ipEditor.getText().trim();
    currentSubnet = subnetEditor.getText().trim();
    currentGateway = gatewayEditor.getText().trim();
    // The addresses are checked before the MAC, so one click shows at most one error box.
    if (! validateAddresses (dialogs, currentIp, currentSubnet, currentGateway))
        return;

    currentMac = macEditor.getText().trim();
    if (! validateMacAddress (dialogs, currentMac))
        return;

    auto& network = remoteControl.getNetworkControl();
    network.sendNetworkSettings (currentIp, currentMac, currentSubnet, currentGateway);
    network.setDiscoveryEnabled (true);
}

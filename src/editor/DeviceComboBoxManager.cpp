/*
 * Keeps the header strip's unit picker in step with the device manager, and turns the user's picks
 * and clicks into connect and disconnect calls. refresh reads the selected unit's entry and the
 * link state, then sets the button's toggle and the transport tag. It rebuilds the drop-down from
 * makeItems only when the result differs from shownItems, then shows the selection and the unit's
 * availability. shownItems maps each item ID back to a unit ID. comboBoxChanged and buttonClicked
 * resolve the pick through it, and fall back to a lookup by the shown text when no item is
 * selected.
 */
#include "editor/DeviceComboBoxManager.h"

#include "editor/widgets/SetUpHelpers.h"
#include "processor/DeviceStateHolder.h"

#include <BinaryData.h>

DeviceComboBoxManager::DeviceComboBoxManager (IDeviceManager& manager, DeviceStateHolder& holder)
    : deviceManager (manager), stateHolder (holder)
{
    addAndMakeVisible (deviceBox);
    deviceBox.setLookAndFeel (&deviceBoxLook);
    deviceBox.setJustificationType (juce::Justification::centred);
    deviceBox.addListener (this);
    deviceBox.setTextWhenNothingSelected ("Select Hardware");
    deviceBox.getProperties().set ("curveBottomLeft", true);
    deviceBox.getProperties().set ("curveTopLeft", true);

    const auto arrows = juce::Drawable::createFromImageData (BinaryData::connection_arrows_svg,
                                                             BinaryData::connection_arrows_svgSize);
    const auto greenArrows = juce::Drawable::createFromImageData (BinaryData::connection_arrows_green_svg,
                                                                  BinaryData::connection_arrows_green_svgSize);

    // Only refresh turns it on or off: it shows the link, not the last click.
    setUpDrawableButton (connectButton, greenArrows.get(), arrows.get(), arrows.get(), greenArrows.get(),
                         connectButtonLook, false, this, *this);
    connectButton.setConnectedEdges (juce::Button::ConnectedOnLeft);

    connectionTypeLabel.setText ("USB", juce::dontSendNotification);
    connectionTypeLabel.setFont (connectionTypeLabel.getFont().boldened());
    connectionTypeLabel.setColour (juce::Label::textColourId, juce::Colour (0xff00ff00));
    addChildComponent (connectionTypeLabel);

    addChildComponent (stateLabel);
    stateLabel.setColour (juce::Label::textColourId, juce::Colour (0xffff0000));
    stateLabel.setText ("Hardware Not Found", juce::dontSendNotification);

    // Running refresh here shows the current unit and link from the first paint, not only after
    // the first timer call.
    refresh();
}

// deviceBoxLook and connectButtonLook are declared after the widgets that use them, so they are
// destroyed first. Detaching them here keeps the box and the button from pointing at freed
// look-and-feels.
DeviceComboBoxManager::~DeviceComboBoxManager()
{
    deviceBox.removeListener (this);
    connectButton.removeListener (this);
    deviceBox.setLookAndFeel (nullptr);
    connectButton.setLookAndFeel (nullptr);
}

void DeviceComboBoxManager::resized()
{
    // The layout is fixed. The button sits at x 200, the red label at 235 to 435, and the tag at
    // 605, so the label and the tag never overlap.
    deviceBox.setBounds (0, 0, 200, 25);
    connectButton.setBounds (deviceBox.getRight(), 0, 25, 25);
    connectionTypeLabel.setBounds (connectButton.getRight() + 380, 0, 40, 25);
    stateLabel.setBounds (connectButton.getRight() + 10, 0, 200, 25);
}

void DeviceComboBoxManager::refresh()
{
    const auto entry = deviceManager.getSelectedDeviceEntry();
    // Connected means the selected unit is present on a transport that is linked. A unit seen only
    // on USB, while only the network link is up, counts as not connected.
    const auto connected = (entry.onUsb && deviceManager.isUsbConnected())
                           || (entry.onNetwork && deviceManager.isNetworkConnected());

    // The toggle is set without notification, so showing the link state never reaches
    // buttonClicked and never connects or disconnects anything.
    connectButton.setToggleState (connected, juce::dontSendNotification);
    updateConnectionTypeLabel();
    connectionTypeLabel.setVisible (connected);

    // A rebuilt list under an open pop-up would take the user's pick to another unit;
    // an unchanged one needs no rebuild.
    if (! deviceBox.isPopupActive())
    {
        auto items = makeItems (deviceManager.getDevices());
        if (items != shownItems)
        {
            // The list is cleared without notification, so emptying it does not reach
            // comboBoxChanged and send a connect.
            deviceBox.clear (juce::dontSendNotification);
            fillDeviceBox (std::move (items), deviceBox);
        }
        // This runs even when the list was not rebuilt, because the selected unit can change while
        // the list stays the same.
        showSelectedDevice();
    }
    showAvailability();

    deviceManager.takeChanged();
}

void DeviceComboBoxManager::updateConnectionTypeLabel()
{
    switch (deviceManager.getConnectionType())
    {
        case ConnectionType::network: connectionTypeLabel.setText ("NET", juce::dontSendNotification); break;
        case ConnectionType::usb: connectionTypeLabel.setText ("USB", juce::dontSendNotification); break;
        // With no link the previous text stays. Only the visibility set in refresh decides whether
        // the tag shows.
        case ConnectionType::none: break;
    }
}

juce::String DeviceComboBoxManager::shownNameOf (const juce::String& deviceId) const
{
    return stateHolder.getGlobalSettings().getAlternativeDeviceName (deviceId);
}

std::vector<DeviceComboBoxManager::ShownItem> DeviceComboBoxManager::makeItems (const DeviceList& devices) const
{
    const auto names = stateHolder.getGlobalSettings().getAlternativeDeviceNames();
    std::vector<ShownItem> items;
    items.reserve (devices.size());
    // Item IDs start at 1 because ComboBox reserves 0 for "nothing selected", and itemIdOf and
    // getDeviceIdForShownName rely on that. With three units where the second has no shown name,
    // the items get IDs 1 and 3.
    int itemId = 1;
    for (const auto& [id, entry] : devices)
    {
        const auto deviceId = juce::String (id);
        const auto shown = names.getAlternativeDeviceName (deviceId);
        // An item ID is used up even by a unit that gets no item.
        if (shown.isNotEmpty())
            items.push_back ({ itemId, shown, deviceId, ! entry.onUsb && ! entry.onNetwork });
        ++itemId;
    }
    return items;
}

void DeviceComboBoxManager::fillDeviceBox (std::vector<ShownItem> items, juce::ComboBox& box)
{
    // shownItems is replaced before the menu is filled, so the record and the menu hold the same
    // items.
    shownItems = std::move (items);
    // Dimmed items use white darkened by dimmingAmount (0.6), the same shade that showAvailability
    // gives the box text.
    const auto dimmed = normalTextColour.darker (dimmingAmount);
    auto& menu = *box.getRootMenu();
    for (const auto& item : shownItems)
    {
        if (item.dimmed)
            menu.addColouredItem (item.itemId, item.text, dimmed);
        else
            menu.addItem (item.itemId, item.text);
    }
}

int DeviceComboBoxManager::itemIdOf (const juce::String& deviceId) const
{
    for (const auto& item : shownItems)
        if (item.deviceId == deviceId)
            return item.itemId;
    // 0 means the unit has no item, which matches ComboBox's "nothing selected" ID.
    return 0;
}

void DeviceComboBoxManager::showSelectedDevice()
{
    const auto selected = deviceManager.getSelectedDevice();
    const auto shown = shownNameOf (selected);

    if (shown.isEmpty())
    {
        // A unit without a shown name leaves the box on ID 0, so "Select Hardware" shows.
        deviceBox.setSelectedId (0, juce::dontSendNotification);
    }
    else if (const auto itemId = itemIdOf (selected); itemId != 0)
    {
        // The selection is set without notification, so showing it never reaches comboBoxChanged
        // and never reconnects.
        deviceBox.setSelectedId (itemId, juce::dontSendNotification);
    }
    else
    {
        deviceBox.setText (shown, juce::dontSendNotification);
        if (deviceBox.getSelectedId() == 0)
            deviceBox.setSelectedId (1, juce::dontSendNotification);
    }
}

void DeviceComboBoxManager::showAvailability()
{
    const auto available = deviceManager.isSelectedDeviceAvailable();
    // An unavailable selected unit is shown in the dimmed shade, and only then does the red label
    // appear.
    deviceBox.setColour (juce::ComboBox::textColourId, available ? normalTextColour : normalTextColour.darker (dimmingAmount));
    stateLabel.setVisible (! available);
}

juce::String DeviceComboBoxManager::getDeviceIdForShownName()
{
    // The item ID is tried first, so two units with the same shown text still resolve to their own
    // IDs. Only when no item is selected is the box's text matched through
    // findSerialForDeviceName.
    if (const auto selectedItem = deviceBox.getSelectedId(); selectedItem != 0)
        for (const auto& item : shownItems)
            if (item.itemId == selectedItem)
                return item.deviceId;

    return stateHolder.getGlobalSettings().findSerialForDeviceName (deviceBox.getText());
}

void DeviceComboBoxManager::comboBoxChanged (juce::ComboBox* comboBox)
{
    // Every update this class makes itself passes dontSendNotification, so this runs on the user's
    // own pick.
    if (comboBox == &deviceBox)
        deviceManager.connectDevice (getDeviceIdForShownName());
}

void DeviceComboBoxManager::buttonClicked (juce::Button* button)
{
    if (button != &connectButton)
        return;

    // The action follows the connection type, not the button's toggle, which only refresh sets.
    // Any USB or network link means a click disconnects.
    const auto type = deviceManager.getConnectionType();
    if (type == ConnectionType::usb || type == ConnectionType::network)
        deviceManager.disconnect();
    else
        deviceManager.connectDevice (getDeviceIdForShownName());
}

/*
 * Builds the settings page's device table from the device manager's list and the global custom
 * names, and swaps the Discover button for a progress bar while NetworkControl runs a discovery. A
 * one-second timer rebuilds the rows with makeRows and updates the table only when they differ
 * from the stored rows. It then reads the discovery state. The table-model methods read only the
 * stored rows, so painting never queries the device manager. setNetworkEnabled hides the network
 * columns, and resized shrinks the table by their widths while networkEnabled is false.
 */
#include "editor/DeviceListComponent.h"

#include "link/NetworkControl.h"
#include "processor/DeviceStateHolder.h"

DeviceListComponent::DeviceListComponent (NetworkControl& network, IDeviceManager& manager, DeviceStateHolder& holder)
    : networkControl (&network), deviceManager (&manager), deviceStateHolder (&holder)
{
    addAndMakeVisible (table);
    table.setModel (this);
    table.setHeader (std::make_unique<CustomizedTableHeaderComponent>());
    auto& header = table.getHeader();
    header.addColumn ("Device ID", deviceIdColumn, 150, 50);
    header.addColumn ("Hardware Name", nameColumn, 170, 50);
    header.addColumn ("USB", usbColumn, 50, 50);
    header.addColumn ("NET", netColumn, netColumnWidth, 50);
    header.addColumn ("IP Address", ipAddressColumn, ipColumnWidth, 50);

    header.setColour (juce::TableHeaderComponent::backgroundColourId, juce::Colour (0xff3f4040));
    header.setColour (juce::TableHeaderComponent::textColourId, juce::Colour (0xffffffff));
    table.setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff2b2b2b));

    titleLabel.setText ("Hardware Devices", juce::dontSendNotification);
    titleLabel.setFont (juce::Font (16.0f, juce::Font::bold));
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    addAndMakeVisible (titleLabel);

    addAndMakeVisible (discoverButton);
    discoverButton.setButtonText ("Discover");
    discoverButton.addListener (this);
    discoverButton.setLookAndFeel (&buttonLookAndFeel);

    // Added hidden before the network state is applied, so that it never shows over
    // the Discover button until the first tick.
    addChildComponent (progressBar);
    progressBar.setTextToDisplay ("Discovering...");
    progressBar.setLookAndFeel (&progressBarLookAndFeel);
    for (const auto& [id, colour] : { std::pair { juce::ProgressBar::backgroundColourId, 0xff3f4040u },
                                      std::pair { juce::ProgressBar::foregroundColourId, 0xff7f7f7fu } })
    {
        progressBarLookAndFeel.setColour (id, juce::Colour (colour));
        progressBar.setColour (id, juce::Colour (colour));
    }

    addAndMakeVisible (divider);

    // Rows are filled before the first paint instead of a second later. setNetworkEnabled then
    // applies the stored network choice and lays the page out once, and the timer starts last.
    refreshRows();
    setNetworkEnabled (deviceStateHolder->isNetworkDiscoveryEnabled());
    startTimer (1000);
}

// progressBarLookAndFeel and buttonLookAndFeel are declared after the widgets that use them, so
// they are destroyed first. Detaching them here keeps the widgets from pointing at freed
// look-and-feels.
DeviceListComponent::~DeviceListComponent()
{
    discoverButton.removeListener (this);
    discoverButton.setLookAndFeel (nullptr);
    progressBar.setLookAndFeel (nullptr);
    stopTimer();
}

std::vector<DeviceListRow> DeviceListComponent::makeRows() const
{
    const auto devices = deviceManager->getDevices();
    const auto names = deviceStateHolder->getGlobalSettings().getAlternativeDeviceNames();

    std::vector<DeviceListRow> made;
    made.reserve (devices.size());
    for (const auto& [id, entry] : devices)
    {
        // Units with an empty ID get no row.
        if (id.empty())
            continue;

        DeviceListRow row;
        row.deviceId = juce::String (id);
        const auto name = names.getAlternativeDeviceName (row.deviceId);
        // The name is kept only when it differs from the ID, ignoring case. A unit "AB12" named
        // "ab12" shows an empty name cell.
        if (! name.equalsIgnoreCase (row.deviceId))
            row.name = name;
        row.onNetwork = entry.onNetwork;
        // The address and the unconfirmed state are copied only for network units. A USB-only row
        // keeps the defaults and compares equal from tick to tick.
        if (entry.onNetwork)
        {
            row.ipAddress = entry.ipAddress;
            row.unconfirmed = entry.unconfirmed;
        }
        row.onUsb = entry.onUsb;
        made.push_back (std::move (row));
    }
    return made;
}

void DeviceListComponent::refreshRows()
{
    // An unchanged table is not repainted: the list is read every second.
    auto made = makeRows();
    // The vectors are compared element by element in order. The same units in a different order
    // count as a change and trigger an update.
    if (made == rows)
        return;

    rows = std::move (made);
    table.updateContent();
    repaint();
}

void DeviceListComponent::timerCallback()
{
    refreshRows();

    if (networkControl->isDiscovering())
    {
        discoverButton.setEnabled (false);
        discoverButton.setVisible (false);
        // The bar holds a reference to progress, so copying the value into the member is what
        // moves the bar.
        progress = networkControl->getDiscoveryProgress();
        progressBar.setVisible (true);
    }
    else
    {
        // Outside a discovery, the button shows and works only while discovery is enabled.
        const auto enabled = networkControl->isDiscoveryEnabled();
        discoverButton.setEnabled (enabled);
        discoverButton.setVisible (enabled);
        progressBar.setVisible (false);
    }
}

void DeviceListComponent::setNetworkEnabled (bool enabled)
{
    discoverButton.setVisible (enabled);
    discoverButton.setEnabled (enabled);
    // The bar shows only when network use is on and a discovery is already running. Otherwise the
    // timer shows it within a second.
    progressBar.setVisible (enabled && networkControl->isDiscovering());

    auto& header = table.getHeader();
    header.setColumnVisible (netColumn, enabled);
    header.setColumnVisible (ipAddressColumn, enabled);
    table.updateContent();

    networkEnabled = enabled;
    // resized is called directly because the table width depends on networkEnabled, while the
    // component's own size does not change.
    resized();
}

void DeviceListComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // For a width of 600 the table is 580 wide with network use on. With it off the table is 390,
    // narrower by exactly the NET (50) and IP (140) column widths.
    const auto tableWidth = w - 20 - (networkEnabled ? 0 : netColumnWidth + ipColumnWidth);

    divider.setBounds (0, 0, tableWidth, 1);
    titleLabel.setBounds (0, 10, w - 20, 25);
    // The button and the bar share one rectangle, and timerCallback shows only one of them at a
    // time.
    discoverButton.setBounds (w - 110, 10, 90, 25);
    progressBar.setBounds (w - 110, 10, 90, 25);
    table.setBounds (0, 40, tableWidth, h - 40);
}

int DeviceListComponent::getNumRows()
{
    return static_cast<int> (rows.size());
}

juce::String DeviceListComponent::getCellText (int rowNumber, int columnId) const
{
    // Out-of-range rows give empty text, and paintCell draws nothing for them.
    if (rowNumber < 0 || rowNumber >= static_cast<int> (rows.size()))
        return {};

    const auto& row = rows[static_cast<size_t> (rowNumber)];
    switch (columnId)
    {
        case deviceIdColumn: return row.deviceId;
        case nameColumn: return row.name;
        case usbColumn: return row.onUsb ? "Yes" : "No";
        // A network unit not yet heard in this cycle shows "?", and its address cell stays empty.
        case netColumn: return ! row.onNetwork ? "No" : (row.unconfirmed ? "?" : "Yes");
        case ipAddressColumn: return row.unconfirmed ? juce::String() : row.ipAddress;
        default: return {};
    }
}

void DeviceListComponent::paintCell (juce::Graphics& g, int rowNumber, int columnId, int width, int height, bool)
{
    if (rowNumber < 0 || rowNumber >= static_cast<int> (rows.size()))
        return;

    g.setColour (juce::Colour (0xff555555).withAlpha ((juce::uint8) 0x40));
    g.fillRect (0, 0, width, height);

    g.setColour (juce::Colour (0xff000000));
    // The half-pixel offsets put the 1-pixel right and bottom borders on the cell's last column
    // and last row.
    g.drawLine ((float) width - 0.5f, 0.0f, (float) width - 0.5f, (float) height, 1.0f);
    g.drawLine (0.0f, (float) height - 0.5f, (float) width, (float) height - 0.5f, 1.0f);

    const auto& row = rows[static_cast<size_t> (rowNumber)];
    // Units present on neither transport are drawn in grey.
    g.setColour (juce::Colour (row.onUsb || row.onNetwork ? 0xffffffff : 0xff808080));
    g.setFont (14.0f);
    g.drawText (getCellText (rowNumber, columnId), 2, 0, width - 4, height, juce::Justification::centredLeft, true);
}

void DeviceListComponent::buttonClicked (juce::Button* button)
{
    if (button == &discoverButton)
        networkControl->setDiscoveryEnabled (true);
}

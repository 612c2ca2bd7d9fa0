#include "link/DeviceManager.h"

#include <algorithm>

DeviceManager::DeviceManager (IRemoteControl& link, int retryMs)
    : remoteControl (&link),
      connectRetryMs (static_cast<juce::uint32> (juce::jmax (0, retryMs)))
{
}

// Posts nothing: the processor queues the USB close itself.
DeviceManager::~DeviceManager() = default;

void DeviceManager::selectDevice (const juce::String& deviceId, bool shouldAutoConnect)
{
    const juce::ScopedLock sl (managerLock);

    if (deviceId == "None" || deviceId.isEmpty())
    {
        disconnect();
        setSelectedDevice ({});
        return;
    }

    // Choosing the unit whose connect is still under way keeps that connect rather than
    // doubling it.
    const auto sameUnitUnderWay = lastConnect.has_value() && lastConnect->deviceId == deviceId;
    setPendingDevice (deviceId, shouldAutoConnect);
    disconnectLinks (! sameUnitUnderWay);
    refreshUsbList();
    refreshNetworkDevices();
    rebuildDeviceList();

    // A unit that is not attached or discovered yet stays pending.
    if (shouldAutoConnect)
        connectDevice (deviceId);
}

void DeviceManager::update()
{
    const juce::ScopedLock sl (managerLock);

    // A unit that the link lost (a failed transfer, as after a quick unplug and replug
    // that no list in between shows) counts as the unplug it is.
    const auto usbLost = remoteControl->takeUsbDeviceLost();
    if (usbLost)
        lastConnect.reset(); // that connection is over; a new one may be posted at once
    const auto usbChanged = refreshUsbList() || usbLost;
    const auto netChanged = refreshNetworkDevices();
    fallBackFromFailedUsbOpen();

    if (! usbChanged && ! netChanged && ! changed.load())
        return;

    rebuildDeviceList();
    connectPendingDevice (netChanged);
    changed = true;

    if (! usbChanged)
        return;

    // Follow the selected unit between the transports, whatever autoConnect says.
    const auto entry = getSelectedDeviceEntry();
    const auto usbOpen = remoteControl->isUsbConnected();

    if (entry.onUsb && ! usbOpen && ! remoteControl->hasUsbOpenFailed (selectedDevice))
    {
        connectUsb (selectedDevice);
    }
    else if (! entry.onUsb && (usbOpen || usbLost))
    {
        if (entry.onNetwork)
        {
            // The worker closes USB after this connect attempt.
            connectNetwork (selectedDevice);
        }
        else
        {
            remoteControl->getCommandQueue().postDisconnectUsb();
            lastConnect.reset();
        }
    }
}

DeviceList DeviceManager::getDevices()
{
    const juce::ScopedLock sl (managerLock);
    return devices;
}

bool DeviceManager::connectDevice (const juce::String& deviceId)
{
    const juce::ScopedLock sl (managerLock);

    const auto found = devices.find (deviceId.toStdString());
    if (found == devices.end())
        return false;

    selectedDevice = deviceId;
    const auto entry = found->second;

    // USB wins when the unit is attached both ways and can be opened.
    if (isUsbUsable (deviceId, entry))
        connectUsb (deviceId);
    else if (entry.onNetwork)
        connectNetwork (deviceId);
    else
        return false;

    const auto pending = pendingDevice.get();
    if (pending.isNotEmpty() && pending == selectedDevice)
        pendingDevice.clear();
    return true;
}

void DeviceManager::disconnect()
{
    disconnectLinks (true);
}

void DeviceManager::disconnectLinks (bool alsoConnectsUnderWay)
{
    const juce::ScopedLock sl (managerLock);

    // A connect still queued or under way (a network connect takes up to 10 s) would
    // otherwise connect the unit just deselected.
    auto posted = false;
    if (remoteControl->isUsbConnected() || (alsoConnectsUnderWay && isConnectPosted (ConnectionType::usb)))
    {
        remoteControl->getCommandQueue().postDisconnectUsb();
        posted = true;
    }

    auto& network = remoteControl->getNetworkControl();
    if (network.isConnected() || (alsoConnectsUnderWay && (! network.isDisconnected() || isConnectPosted (ConnectionType::network))))
    {
        network.disconnect();
        posted = true;
    }

    // A connect posted after a disconnect is a new one; without a posted disconnect an
    // earlier connect may still be on its way and is not doubled.
    if (posted)
        lastConnect.reset();
}

ConnectionType DeviceManager::getConnectionType()
{
    const juce::ScopedLock sl (managerLock);
    if (remoteControl->isUsbConnected())
        return ConnectionType::usb;
    if (remoteControl->getNetworkControl().isConnected())
        return ConnectionType::network;
    return ConnectionType::none;
}

void DeviceManager::setSelectedDevice (const juce::String& deviceId)
{
    const juce::ScopedLock sl (managerLock);
    selectedDevice = deviceId;
    changed = true;
}

juce::String DeviceManager::getSelectedDevice()
{
    const juce::ScopedLock sl (managerLock);
    return selectedDevice;
}

bool DeviceManager::isSelectedDeviceAvailable()
{
    const juce::ScopedLock sl (managerLock);
    if (selectedDevice.isEmpty())
        return true;

    const auto found = devices.find (selectedDevice.toStdString());
    return found != devices.end() && (found->second.onUsb || found->second.onNetwork);
}

bool DeviceManager::isUsbConnected()
{
    const juce::ScopedLock sl (managerLock);
    return remoteControl->isUsbConnected();
}

bool DeviceManager::isNetworkConnected()
{
    const juce::ScopedLock sl (managerLock);
    return remoteControl->getNetworkControl().isConnected();
}

juce::String DeviceManager::getNetworkAddress()
{
    const juce::ScopedLock sl (managerLock);
    return remoteControl->getNetworkControl().getHostAddress();
}

bool DeviceManager::takeChanged()
{
    const juce::ScopedLock sl (managerLock);
    return changed.exchange (false);
}

bool DeviceManager::isChanged()
{
    const juce::ScopedLock sl (managerLock);
    return changed.load();
}

void DeviceManager::setPendingDevice (const juce::String& deviceId, bool shouldAutoConnect)
{
    const juce::ScopedLock sl (managerLock);

    selectedDevice = deviceId;
    autoConnect = shouldAutoConnect;
    pendingDevice.set (deviceId);

    // The selected unit always has an entry, shown as absent until it is found.
    const auto key = deviceId.toStdString();
    usbDevices[key] = false;
    networkDevices.set (key, { "", key, missingDevice });
    changed = true;
}

void DeviceManager::enableNetworkDiscovery()
{
    const juce::ScopedLock sl (managerLock);
    remoteControl->getNetworkControl().setDiscoveryEnabled (true);
}

DeviceEntry DeviceManager::getSelectedDeviceEntry()
{
    const juce::ScopedLock sl (managerLock);
    const auto found = devices.find (selectedDevice.toStdString());
    return found != devices.end() ? found->second : DeviceEntry {};
}

void DeviceManager::clearPendingDevice()
{
    const juce::ScopedLock sl (managerLock);
    pendingDevice.clear();
    autoConnect = false;
}

bool DeviceManager::refreshUsbList()
{
    // The serials of the list just stored: a second enumeration would cost another turn
    // under the process-wide hidapi lock every second, and could disagree with the first.
    return updateUsbDevices (remoteControl->refreshUsbDevices());
}

bool DeviceManager::updateUsbDevices (const juce::StringArray& serials)
{
    const auto before = usbDevices;

    for (auto& device : usbDevices)
        device.second = false;
    for (const auto& serial : serials)
        usbDevices[serial.toStdString()] = true;

    // Without a change of its own, the result follows the changed flag, so that a
    // selection made since the editor last looked is still followed.
    return usbDevices != before ? true : changed.load();
}

bool DeviceManager::refreshNetworkDevices()
{
    std::map<std::string, DiscoveredDevice> fresh;
    remoteControl->getNetworkControl().getDiscoveredDevices (fresh);

    // A unit without an ID can be neither shown nor connected.
    fresh.erase ("");

    const auto current = networkDevices.copy();
    // Addresses are not compared: only the units and their states.
    const auto sameUnit = [] (const auto& a, const auto& b) { return a.first == b.first && a.second.state == b.second.state; };
    const auto netChanged = ! std::equal (fresh.begin(), fresh.end(), current.begin(), current.end(), sameUnit);

    networkDevices.replace (std::move (fresh));
    return netChanged;
}

void DeviceManager::rebuildDeviceList()
{
    for (auto& device : devices)
        device.second = DeviceEntry { "", false, false, device.second.unconfirmed };

    for (const auto& [serial, attached] : usbDevices)
        if (! serial.empty())
            devices[serial].onUsb = attached;

    auto& network = remoteControl->getNetworkControl();
    for (const auto& [id, unit] : networkDevices.copy())
    {
        if (id.empty())
            continue;
        auto& entry = devices[id];
        entry.onNetwork = unit.state == unconfirmedDevice || unit.state == seenDevice;
        entry.unconfirmed = unit.state == unconfirmedDevice;
        // Follows the table even while the unit is marked missing.
        entry.ipAddress = network.getIpAddressForDevice (juce::String (id));
    }
}

void DeviceManager::connectPendingDevice (bool netChanged)
{
    if (! autoConnect || ! netChanged)
        return;

    const auto pending = pendingDevice.get();
    if (pending.isEmpty() || pending != selectedDevice)
        return;

    if (connectDevice (pending))
    {
        pendingDevice.clear();
        autoConnect = false;
    }
    changed = true;
}

bool DeviceManager::isUsbUsable (const juce::String& serialNumber, const DeviceEntry& entry)
{
    // A unit that failed to open over USB (no access rights, say) is tried again over
    // USB only when there is no other road to it.
    return entry.onUsb && (! entry.onNetwork || ! remoteControl->hasUsbOpenFailed (serialNumber));
}

void DeviceManager::fallBackFromFailedUsbOpen()
{
    if (! isConnectPosted (ConnectionType::usb) || lastConnect->deviceId != selectedDevice)
        return;
    if (remoteControl->isUsbConnected() || ! remoteControl->hasUsbOpenFailed (selectedDevice))
        return;

    rebuildDeviceList();
    if (getSelectedDeviceEntry().onNetwork)
    {
        connectNetwork (selectedDevice);
        changed = true;
    }
}

bool DeviceManager::isConnectPosted (ConnectionType transport) const
{
    return lastConnect.has_value() && lastConnect->transport == transport;
}

void DeviceManager::connectUsb (const juce::String& serialNumber)
{
    if (! mayPostConnect (serialNumber, ConnectionType::usb))
        return;

    auto& queue = remoteControl->getCommandQueue();
    if (remoteControl->isUsbConnected())
        queue.postDisconnectUsb();
    queue.postConnectUsb (serialNumber);
    notePostedConnect (serialNumber, ConnectionType::usb);
}

void DeviceManager::connectNetwork (const juce::String& deviceId)
{
    if (! mayPostConnect (deviceId, ConnectionType::network))
        return;

    auto& network = remoteControl->getNetworkControl();
    if (network.isConnected())
        network.disconnect();

    auto& queue = remoteControl->getCommandQueue();
    queue.postConnectNetworkDevice (deviceId);
    queue.post ({ CommandType::SendFullState, 0, 0.0f, 0, {} });
    notePostedConnect (deviceId, ConnectionType::network);
}

bool DeviceManager::mayPostConnect (const juce::String& deviceId, ConnectionType transport) const
{
    if (! lastConnect.has_value() || lastConnect->deviceId != deviceId || lastConnect->transport != transport)
        return true;

    // The worker keeps a command in the queue until it has carried it out, so an empty
    // queue means the earlier connect has run (a network connect can take 10 s).
    if (remoteControl->getCommandQueue().getDeque().size() == 0)
        return true;

    return juce::Time::getMillisecondCounter() - lastConnect->postedAtMs >= connectRetryMs;
}

void DeviceManager::notePostedConnect (const juce::String& deviceId, ConnectionType transport)
{
    lastConnect = PostedConnect { deviceId, transport, juce::Time::getMillisecondCounter() };
}

#pragma once

#include "link/CommandQueue.h"
#include "link/FirmwareVersion.h"
#include "link/NetworkControl.h"
#include "link/NetworkInfo.h"

#include <juce_core/juce_core.h>

// The hardware link of one processor, as the processor, the device manager, the
// notifier and the editor reach it.
class IRemoteControl
{
public:
    virtual ~IRemoteControl() = default;

    // Any thread, the host's audio thread included: converts and posts SetParameter.
    // Takes no lock and allocates nothing.
    virtual void setParameter (const juce::String& parameterId, float value) = 0;
    // Any thread; takes the version lock.
    virtual FirmwareVersion getFirmwareVersion() = 0;
    // Any thread.
    virtual CommandQueue& getCommandQueue() = 0;
    virtual NetworkControl& getNetworkControl() = 0;
    // Message thread: serials of a fresh USB enumeration.
    virtual juce::StringArray getUsbDeviceSerials() = 0;
    // Any thread; takes the HID lock.
    virtual bool isUsbConnected() = 0;
    // Any thread: true once after the link closed the unit because a read or a write
    // failed, as when it is unplugged: the device manager then connects it anew.
    virtual bool takeUsbDeviceLost() = 0;
    // Any thread: the last USB open of this attached unit failed; forgotten once the
    // unit is no longer attached.
    virtual bool hasUsbOpenFailed (const juce::String& serialNumber) = 0;
    // Message thread: replaces the list that a USB connect searches and returns its
    // serials, in enumeration order.
    virtual juce::StringArray refreshUsbDevices() = 0;
    // Worker thread: posts the unit's state captured at connect onto the parameters; the
    // parameter state is read and changed on the message thread only.
    virtual void restorePreviousDeviceState() = 0;
    // Any thread; the caller holds NetworkInfo::lock while it reads.
    virtual NetworkInfo& getNetworkInfo() = 0;
    // Any thread: a copy of the unit's reported settings, taken under NetworkInfo::lock,
    // so that the caller holds no lock while it uses them.
    NetworkInfoSnapshot getNetworkInfoSnapshot() { return getNetworkInfo().snapshot(); }
    virtual void run() = 0;
    virtual void handleAsyncUpdate() = 0;
};

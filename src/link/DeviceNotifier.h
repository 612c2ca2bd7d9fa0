#pragma once

#include "link/IRemoteControl.h"

#include <juce_core/juce_core.h>

// Every two seconds, tells the connected unit that a host is there: one pair of control
// messages while USB is open, another while the network link is up. Posts only.
class DeviceNotifier : public juce::Thread
{
public:
    static constexpr int periodMs = 2000;

    DeviceNotifier (const juce::String& name, IRemoteControl* remoteControl);
    ~DeviceNotifier() override; // stops the thread, waiting at most 1000 ms

    void run() override;

private:
    IRemoteControl* remoteControl;

    JUCE_DECLARE_NON_COPYABLE (DeviceNotifier)
};

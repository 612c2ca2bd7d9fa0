/*
 * Runs the notifier loop: each period it checks both links and posts the matching control pair to
 * the command queue, never waiting for the unit.
 */
#include "link/DeviceNotifier.h"

DeviceNotifier::DeviceNotifier (const juce::String& name, IRemoteControl* control)
    : juce::Thread (name), remoteControl (control)
{
}

DeviceNotifier::~DeviceNotifier()
{
    stopThread (1000);
}

void DeviceNotifier::run()
{
    while (! threadShouldExit())
    {
        auto& queue = remoteControl->getCommandQueue();
        // Each link is tested on its own, so both pairs go out when both are up.
        if (remoteControl->isUsbConnected())
        {
            queue.post ({ CommandType::SetControl, 38, 1.0f });
            queue.post ({ CommandType::SetControl, 40, 1.0f });
        }
        if (remoteControl->getNetworkControl().isConnected())
        {
            queue.post ({ CommandType::SetControl, 39, 0.0f });
            queue.post ({ CommandType::SetControl, 41, 0.0f });
        }
        wait (periodMs); // a stop request ends it at once
    }
}

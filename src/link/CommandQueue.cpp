#include "link/CommandQueue.h"

void CommandDeque::push (const Command& command)
{
    const std::lock_guard<std::mutex> sl (lock);
    commands.push_back (command);
}

Command CommandDeque::front() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return commands.empty() ? Command {} : commands.front();
}

void CommandDeque::pop()
{
    const std::lock_guard<std::mutex> sl (lock);
    if (! commands.empty())
        commands.pop_front();
}

size_t CommandDeque::size() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return commands.size();
}

void CommandQueue::post (const Command& command)
{
    pending.push (command);
}

void CommandQueue::postDisconnectUsb()
{
    post ({ CommandType::DisconnectUsb });
}

void CommandQueue::postConnectUsb (const juce::String& serialNumber)
{
    post ({ CommandType::ConnectUsb, 0, 0.0f, 0, serialNumber });
    post ({ CommandType::SendFullState });
}

void CommandQueue::postConnectNetworkDevice (const juce::String& deviceId)
{
    post ({ CommandType::ConnectNetworkDevice, 0, 0.0f, 0, deviceId });
}

void CommandQueue::postNetworkSettings (const juce::String& ip, const juce::String& mac, const juce::String& subnet, const juce::String& gateway)
{
    post ({ CommandType::SendNetworkSettings, 0, 0.0f, 0, ip + " " + subnet + " " + gateway + " " + mac });
}

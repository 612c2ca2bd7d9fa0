#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <deque>
#include <mutex>

// The numbers are the link's own; 1, 2 and 5 are not used.
enum class CommandType : std::int32_t
{
    SetControl = 0,
    DisconnectUsb = 3,
    ConnectUsb = 4,
    ConnectNetworkDevice = 6,
    DisconnectNetwork = 7,
    SetBrightness = 8,
    RestoreDeviceState = 9,
    SendFullState = 10,
    SetParameter = 11,
    SendNetworkSettings = 12
};

// A request to the hardware link, or a control message from the unit on its way to
// the message thread.
struct Command
{
    Command (CommandType commandType = CommandType::SetControl, std::int32_t index = 0, float stepValue = 0.0f,
             std::int32_t delay = 0, juce::String commandText = {})
        : type (commandType), controlIndex (index), value (stepValue), delayMs (delay), text (std::move (commandText))
    {
    }

    CommandType type = CommandType::SetControl;
    std::int32_t controlIndex = 0;
    float value = 0.0f;     // the unit's step; sent as the low byte of its truncation
    std::int32_t delayMs = 0;
    juce::String text;      // serial number, unit ID or network-settings text
};

// A first-in, first-out deque of commands with a lock of its own, held only for one
// operation at a time. Any thread.
class CommandDeque
{
public:
    void push (const Command& command);
    Command front() const; // only when not empty
    void pop();            // nothing when empty
    size_t size() const;

private:
    std::deque<Command> commands;
    mutable std::mutex lock;
};

// The link's outgoing queue. Any thread may post; only the worker thread consumes.
class CommandQueue
{
public:
    void post (const Command& command);
    void postDisconnectUsb();
    void postConnectUsb (const juce::String& serialNumber); // then SendFullState
    void postConnectNetworkDevice (const juce::String& deviceId);
    // The text's order is the order of the fields in the unit's network-settings report.
    void postNetworkSettings (const juce::String& ip, const juce::String& mac, const juce::String& subnet, const juce::String& gateway);

    CommandDeque& getDeque() noexcept { return pending; }

private:
    CommandDeque pending;
};

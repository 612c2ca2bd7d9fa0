#pragma once

#include "link/WakeEvent.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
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
    // A SetParameter made by applying the unit's own report to the parameter: the link
    // need not send it while the unit still holds what it last reported.
    bool fromUnitReport = false;
};

// A first-in, first-out deque of commands with a lock of its own, held only for one
// operation at a time. Any thread.
class CommandDeque
{
public:
    void push (const Command& command);
    // Stamps the command with the next number of sequence, taken under the lock, so
    // that the deque's order and the numbers agree.
    void push (const Command& command, std::atomic<std::uint64_t>& sequence);
    Command front() const; // only when not empty
    // The front command and its number; false when empty.
    bool front (Command& command, std::uint64_t& number) const;
    void pop();            // nothing when empty
    size_t size() const;

private:
    struct Entry
    {
        Command command;
        std::uint64_t number = 0;
    };

    std::deque<Entry> commands;
    mutable std::mutex lock;
};

// The link's outgoing queue. Any thread may post; only the worker thread consumes.
//
// Parameter changes do not go through the locked deque: each control has one slot that
// holds its latest step, so a change from the audio thread takes no lock, allocates
// nothing, and a burst of changes of one control is sent as its last value. Every post
// draws a number from one counter; the worker takes the slots and the deque in the
// order of these numbers, so a command posted after a change (a full state, a
// connect) never overtakes it, and changes of different controls (the mode included)
// reach the unit in the order they were made. A control changed again before the worker
// took it moves to the position of its latest change. One more slot asks for the whole
// state in the same way, so that the audio thread can ask for it too.
class CommandQueue
{
public:
    static constexpr int parameterSlotCount = 35; // control indices 0..34

    // Any thread. Takes the deque's lock; wakes the worker.
    void post (const Command& command);
    void postDisconnectUsb();
    void postConnectUsb (const juce::String& serialNumber); // then SendFullState
    void postConnectNetworkDevice (const juce::String& deviceId);
    // The text's order is the order of the fields in the unit's network-settings report.
    void postNetworkSettings (const juce::String& ip, const juce::String& mac, const juce::String& subnet, const juce::String& gateway);

    // Any thread, the audio thread included: no lock, no allocation, no wait. Queues
    // SetParameter {controlIndex, step}, replacing a change of the same control that
    // the worker has not taken yet. An index outside 0..34 is ignored. fromUnitReport
    // marks the change that applying the unit's own report made.
    void postParameterChange (int controlIndex, std::uint8_t step, bool fromUnitReport = false) noexcept;
    // Any thread, as postParameterChange: queues SendFullState once, after every change
    // posted before it.
    void postFullStateRequest() noexcept;

    // Worker thread: a copy of the next command in posting order, left in the queue
    // until popNext(); false when nothing is queued.
    bool peekNext (Command& command);
    // Worker thread: removes what peekNext() returned; a change of the same control
    // posted since then stays queued.
    void popNext();

    // Any thread: no command and no parameter change is waiting.
    bool isEmpty() const;
    // Any thread: the number of controls with a change waiting (at most 35).
    int getPendingParameterChanges() const noexcept;

    // Worker thread: sleeps until something is posted or wake() is called, or, with
    // timeoutMs >= 0, until the time has passed.
    void waitForWork (int timeoutMs) noexcept { wakeEvent.wait (timeoutMs); }
    // Any thread: ends the worker's waitForWork() (for a stop request).
    void wake() noexcept { wakeEvent.signal(); }

    CommandDeque& getDeque() noexcept { return pending; }

private:
    CommandDeque pending;
    std::atomic<std::uint64_t> sequence { 1 };
    // Per control, then the whole-state request: number << 16 | report flag << 9 |
    // pending flag << 8 | step.
    static constexpr int fullStateSlot = parameterSlotCount;
    std::array<std::atomic<std::uint64_t>, parameterSlotCount + 1> slots {};
    void postToSlot (int slot, std::uint64_t flagsAndStep) noexcept;
    WakeEvent wakeEvent;
    // What peekNext() returned: a slot index and its word, or the deque's front (-1).
    int peekedSlot = -1;
    std::uint64_t peekedWord = 0;
};

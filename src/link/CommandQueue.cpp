/*
 * Ordinary commands go into a mutex-guarded deque stamped from the shared sequence counter.
 * Parameter changes and full-state requests are packed into one atomic word per slot. The worker
 * calls peekNext, which picks whichever of the deque's front and the pending slots holds the
 * lowest number, then popNext to retire it. peekNext records its choice in peekedSlot and
 * peekedWord, so the two calls must alternate on the worker thread.
 */
#include "link/CommandQueue.h"

#include <limits>

namespace
{
// Word layout: step in bits 0 to 7, pending in bit 8, report in bit 9, number from bit 16 up.
// Example: number 5, step 42, pending gives (5 << 16) | 256 | 42 = 327978.
constexpr std::uint64_t pendingFlag = 1u << 8;
constexpr std::uint64_t unitReportFlag = 1u << 9;
constexpr int numberShift = 16;

std::uint64_t numberOf (std::uint64_t word) noexcept { return word >> numberShift; }
bool isPending (std::uint64_t word) noexcept { return (word & pendingFlag) != 0; }
bool isFromUnitReport (std::uint64_t word) noexcept { return (word & unitReportFlag) != 0; }
std::uint8_t stepOf (std::uint64_t word) noexcept { return static_cast<std::uint8_t> (word & 0xffu); }
} // namespace

void CommandDeque::push (const Command& command)
{
    const std::lock_guard<std::mutex> sl (lock);
    // Number 0: peekNext takes such a front before any slot, since no slot number is below 0.
    commands.push_back ({ command, 0 });
}

void CommandDeque::push (const Command& command, std::atomic<std::uint64_t>& sequence)
{
    const std::lock_guard<std::mutex> sl (lock);
    // The number is drawn under the deque's lock, so the numbers ascend along the deque.
    commands.push_back ({ command, sequence.fetch_add (1) });
}

Command CommandDeque::front() const
{
    const std::lock_guard<std::mutex> sl (lock);
    // An empty deque yields a default Command (SetControl, index 0).
    return commands.empty() ? Command {} : commands.front().command;
}

bool CommandDeque::front (Command& command, std::uint64_t& number) const
{
    const std::lock_guard<std::mutex> sl (lock);
    if (commands.empty())
        return false;
    command = commands.front().command;
    number = commands.front().number;
    return true;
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
    pending.push (command, sequence);
    wakeEvent.signal();
}

void CommandQueue::postParameterChange (int controlIndex, std::uint8_t step, bool fromUnitReport) noexcept
{
    // The full-state slot, index 35, cannot be reached from here.
    if (controlIndex < 0 || controlIndex >= parameterSlotCount)
        return;
    postToSlot (controlIndex, (fromUnitReport ? unitReportFlag : 0) | step);
}

void CommandQueue::postFullStateRequest() noexcept
{
    postToSlot (fullStateSlot, 0);
}

void CommandQueue::postToSlot (int slotIndex, std::uint64_t flagsAndStep) noexcept
{
    const auto number = sequence.fetch_add (1);
    const auto word = (number << numberShift) | pendingFlag | flagsAndStep;
    auto& slot = slots[static_cast<size_t> (slotIndex)];
    // Two threads changing one control at once: the later number wins, so the slot
    // never goes back to an older value.
    auto current = slot.load();
    // A failed weak exchange reloads current. The loop stops once the exchange succeeds or the
    // slot already holds a number at least ours. Example: if number 8 is stored first, a racing
    // post with number 7 sees 8 and gives up.
    while (numberOf (current) < number && ! slot.compare_exchange_weak (current, word))
    {
    }
    wakeEvent.signal();
}

bool CommandQueue::peekNext (Command& command)
{
    // The deque first: a command seen there was posted after every change that its
    // poster made before it, and those are visible in the slots by now.
    std::uint64_t frontNumber = std::numeric_limits<std::uint64_t>::max();
    Command front;
    // frontNumber stays at the maximum when the deque is empty, so every pending slot qualifies.
    const auto haveFront = pending.front (front, frontNumber);

    peekedSlot = -1;
    for (int i = 0; i < static_cast<int> (slots.size()); ++i)
    {
        const auto word = slots[static_cast<size_t> (i)].load();
        // Only slot numbers strictly below the front's number compete, and the lowest among them
        // wins.
        if (isPending (word) && numberOf (word) < frontNumber
            && (peekedSlot < 0 || numberOf (word) < numberOf (peekedWord)))
        {
            peekedSlot = i;
            peekedWord = word;
        }
    }

    // The extra slot becomes SendFullState rather than a SetParameter.
    if (peekedSlot == fullStateSlot)
    {
        command = { CommandType::SendFullState };
        return true;
    }
    if (peekedSlot >= 0)
    {
        // The slot index is the control index; the step goes out as a float.
        command = { CommandType::SetParameter, peekedSlot, static_cast<float> (stepOf (peekedWord)) };
        command.fromUnitReport = isFromUnitReport (peekedWord);
        return true;
    }
    // The deque's front is returned only when no pending slot is older.
    if (haveFront)
        command = front;
    return haveFront;
}

void CommandQueue::popNext()
{
    // -1 means the front was returned. After a false peek this pops an empty deque, which does
    // nothing.
    if (peekedSlot < 0)
    {
        pending.pop();
        return;
    }

    // Clears the flag only when no newer change came in meanwhile.
    auto expected = peekedWord;
    // If a newer change replaced the word since the peek, the exchange fails and that change stays
    // pending. Otherwise only the pending bit is cleared and the number is kept, so any later post
    // still carries a higher number.
    slots[static_cast<size_t> (peekedSlot)].compare_exchange_strong (expected, peekedWord & ~pendingFlag);
    peekedSlot = -1;
}

bool CommandQueue::isEmpty() const
{
    return getPendingParameterChanges() == 0 && ! isPending (slots[fullStateSlot].load()) && pending.size() == 0;
}

int CommandQueue::getPendingParameterChanges() const noexcept
{
    int count = 0;
    // Counts controls 0 to 34 only, leaving out the full-state slot.
    for (int i = 0; i < parameterSlotCount; ++i)
        count += isPending (slots[static_cast<size_t> (i)].load()) ? 1 : 0;
    return count;
}

void CommandQueue::postDisconnectUsb()
{
    post ({ CommandType::DisconnectUsb });
}

void CommandQueue::postConnectUsb (const juce::String& serialNumber)
{
    // Two posts with two numbers, so SendFullState is taken after the connect.
    post ({ CommandType::ConnectUsb, 0, 0.0f, 0, serialNumber });
    post ({ CommandType::SendFullState });
}

void CommandQueue::postConnectNetworkDevice (const juce::String& deviceId)
{
    post ({ CommandType::ConnectNetworkDevice, 0, 0.0f, 0, deviceId });
}

void CommandQueue::postNetworkSettings (const juce::String& ip, const juce::String& mac, const juce::String& subnet, const juce::String& gateway)
{
    // The fields are joined by single spaces in the order ip, subnet, gateway, mac, which differs
    // from the argument order.
    post ({ CommandType::SendNetworkSettings, 0, 0.0f, 0, ip + " " + subnet + " " + gateway + " " + mac });
}

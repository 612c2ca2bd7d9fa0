/*
 * Drives JUCE's Linux message queue directly from the test's main thread. pumpMessages drains
 * pending messages in slices, and pumpUntil and runPostedCalls build on it to wait for a result.
 * runMessageLoopFor blocks on the queue until its own timer fires.
 */
#include "support/MessagePump.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace juce
{
// JUCE's Linux message loop step, which its own plug-in clients use.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace testing_support
{
void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    do
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
        // With zero milliseconds the queue is drained once and the loop ends without sleeping;
        // otherwise the 1 ms sleep keeps the wait from spinning.
        if (milliseconds > 0)
            juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounterHiRes() < end);
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        pumpMessages (1);
    }
    return true;
}

bool runPostedCalls (int timeoutMilliseconds)
{
    auto ran = std::make_shared<bool> (false);
    // The flag is shared so that a call running after pumpUntil has timed out still writes to live
    // memory.
    juce::MessageManager::callAsync ([ran] { *ran = true; });
    return pumpUntil ([ran] { return *ran; }, timeoutMilliseconds);
}

void runMessageLoopFor (int milliseconds)
{
    struct Stop : juce::Timer
    {
        bool due = false;
        void timerCallback() override
        {
            due = true;
            stopTimer();
        }
    } stop;
    stop.startTimer (milliseconds);
    while (! stop.due)
        juce::dispatchNextMessageOnSystemQueue (false);
}
} // namespace testing_support

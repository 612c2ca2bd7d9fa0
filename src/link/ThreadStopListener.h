#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <utility>

// Runs a function when its thread is asked to stop, for the waits that the thread's own
// event does not end (a futex, a poll on sockets). Built after what the function uses.
class ThreadStopListener : private juce::Thread::Listener
{
public:
    ThreadStopListener (juce::Thread& listenedThread, std::function<void()> function)
        : thread (listenedThread), onStopRequest (std::move (function))
    {
        thread.addListener (this);
    }

    ~ThreadStopListener() override { thread.removeListener (this); }

private:
    void exitSignalSent() override { onStopRequest(); }

    juce::Thread& thread;
    std::function<void()> onStopRequest;

    JUCE_DECLARE_NON_COPYABLE (ThreadStopListener)
};

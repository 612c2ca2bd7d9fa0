#pragma once

#include <atomic>
#include <cstdint>

// A wake-up for one waiting thread that the signalling side can use from the audio
// thread: signal() takes no lock and allocates nothing, and makes a system call only
// when the waiter is actually asleep.
class WakeEvent
{
public:
    // Any thread, the audio thread included.
    void signal() noexcept;

    // The one waiting thread. Returns at once when signalled since the last wait,
    // otherwise sleeps until signalled or, when timeoutMs >= 0, until it has passed.
    void wait (int timeoutMs) noexcept;

private:
    enum : std::uint32_t { idle = 0, signalled = 1, sleeping = 2 };
    std::atomic<std::uint32_t> state { idle };
};

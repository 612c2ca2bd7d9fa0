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

// A file descriptor that signal() makes readable, to end a poll() on sockets from
// another thread. Any thread may signal; the polling thread clears.
class PollWakeEvent
{
public:
    PollWakeEvent();
    ~PollWakeEvent();
    PollWakeEvent (const PollWakeEvent&) = delete;
    PollWakeEvent& operator= (const PollWakeEvent&) = delete;

    int getFd() const noexcept { return fd; } // -1 when it could not be made
    void signal() noexcept;
    void clear() noexcept;

private:
    int fd;
};

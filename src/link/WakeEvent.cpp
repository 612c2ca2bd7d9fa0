/*
 * Two cross-thread wake-ups. WakeEvent keeps one atomic word (idle, signalled, sleeping) and
 * enters the kernel's futex call only while the waiter is marked sleeping. PollWakeEvent wraps a
 * non-blocking eventfd whose counter keeps the descriptor readable until it is cleared.
 */
#include "link/WakeEvent.h"

#include <linux/futex.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

static_assert (sizeof (std::atomic<std::uint32_t>) == sizeof (std::uint32_t), "the futex word is the atomic itself");

namespace
{
std::uint32_t* futexWord (std::atomic<std::uint32_t>& word) noexcept
{
    return reinterpret_cast<std::uint32_t*> (&word);
}
} // namespace

void WakeEvent::signal() noexcept
{
    // Only the sleeping value means a futex wait may be under way. From idle, the waiter sees
    // signalled at its next compare-exchange, so no system call is needed.
    if (state.exchange (signalled, std::memory_order_acq_rel) == sleeping)
        syscall (SYS_futex, futexWord (state), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

void WakeEvent::wait (int timeoutMs) noexcept
{
    auto expected = static_cast<std::uint32_t> (idle);
    if (! state.compare_exchange_strong (expected, sleeping, std::memory_order_acq_rel))
    {
        state.store (idle, std::memory_order_release); // consume the signal that came first
        return;
    }

    // For 1500 ms this gives 1 s and 500000000 ns. The struct is passed only when timeoutMs is not
    // negative; otherwise a null pointer waits without limit.
    timespec timeout { timeoutMs / 1000, static_cast<long> (timeoutMs % 1000) * 1000000L };
    // Returns at once when a signal replaced "sleeping" before the call; spurious
    // returns are harmless, the caller looks at its work again either way.
    syscall (SYS_futex, futexWord (state), FUTEX_WAIT_PRIVATE, static_cast<std::uint32_t> (sleeping),
             timeoutMs >= 0 ? &timeout : nullptr, nullptr, 0);
    state.exchange (idle, std::memory_order_acq_rel);
}

PollWakeEvent::PollWakeEvent() : fd (::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

PollWakeEvent::~PollWakeEvent()
{
    if (fd >= 0)
        ::close (fd);
}

void PollWakeEvent::signal() noexcept
{
    const std::uint64_t one = 1;
    if (fd >= 0)
        [[maybe_unused]] const auto written = ::write (fd, &one, sizeof (one));
}

// A read returns the eventfd's counter and resets it to zero, so one read clears any number of
// signals. With nothing signalled, the non-blocking read simply fails.
void PollWakeEvent::clear() noexcept
{
    std::uint64_t count = 0;
    if (fd >= 0)
        [[maybe_unused]] const auto read = ::read (fd, &count, sizeof (count));
}

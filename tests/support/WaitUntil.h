#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testing_support
{
// A bounded poll from a thread that does not run the message loop: true as soon as the
// condition holds, false once the time-out has passed.
inline bool waitUntil (const std::function<bool()>& condition, int timeoutMs, int pollMs = 20)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (pollMs));
    }
    return true;
}
} // namespace testing_support

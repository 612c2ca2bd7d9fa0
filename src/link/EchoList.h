#pragma once

#include <chrono>
#include <cstdint>
#include <list>

// The unit's control messages of the last 200 ms, so that the parameter changes they
// cause are not sent back to it. Worker thread only. Times come from a monotonic
// clock: a wall-clock step must neither keep an echo alive nor let one through.
class EchoList
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds lifetime { 200 };

    void add (std::uint8_t controlIndex, std::uint8_t value, Clock::time_point now = Clock::now());

    // Drops entries older than the lifetime, then looks for the same index and value.
    bool contains (int controlIndex, std::uint8_t value, Clock::time_point now = Clock::now());

    size_t size() const noexcept { return entries.size(); }

private:
    struct EchoEntry
    {
        std::uint8_t controlIndex;
        std::uint8_t value;
        Clock::time_point time;
    };

    std::list<EchoEntry> entries;
};

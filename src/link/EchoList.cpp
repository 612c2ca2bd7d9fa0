/*
 * Records the unit's control messages with their time and matches later parameter changes against
 * them.
 */
#include "link/EchoList.h"

void EchoList::add (std::uint8_t controlIndex, std::uint8_t value, Clock::time_point now)
{
    entries.push_back ({ controlIndex, value, now });
}

bool EchoList::contains (int controlIndex, std::uint8_t value, Clock::time_point now)
{
    // Old entries are pruned only on lookup; add never prunes.
    entries.remove_if ([now] (const EchoEntry& e) { return now - e.time > lifetime; });
    for (const auto& e : entries)
        if (e.controlIndex == controlIndex && e.value == value)
            return true;
    return false;
}

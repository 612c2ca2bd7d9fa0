#pragma once

#include "support/SimulatedNetworkUnit.h"
#include "support/SimulatedUsbUnit.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// What crossed between the host and a simulated unit, on either transport, in one form:
// the steps the host wrote to each control, and the turns of the unit's panel.
namespace testing_support
{
using SteadyTime = std::chrono::steady_clock::time_point;

// One control's step in something the host wrote: a single control or a whole state.
struct ControlWrite
{
    SteadyTime time;
    int control = 0;
    int step = 0;
};

// A panel turn, with the control whose setting it changed; reportLeft false while held.
struct KnobTurn
{
    int control = 0;
    int step = 0;
    bool reportLeft = false;
    SteadyTime reportLeftAt;
};

inline SteadyTime fromSteadyNs (long long ns)
{
    return SteadyTime (std::chrono::duration_cast<SteadyTime::duration> (std::chrono::nanoseconds (ns)));
}

constexpr int writableControls = 35; // both channels and the mode

// Control reports {0x02, index, step} and the control block of full-state reports
// {0x04, 0x01, ...}, as the unit applies them.
inline std::vector<ControlWrite> controlWritesTo (int usbUnit)
{
    std::vector<ControlWrite> writes;
    for (int i = 0; i < tk4sim_report_count (usbUnit); ++i)
    {
        std::uint8_t report[64] {};
        const auto length = tk4sim_get_report (usbUnit, i, report, 64);
        const auto time = fromSteadyNs (tk4sim_get_report_time_ns (usbUnit, i));
        if (report[0] == 0x02 && length >= 3 && report[1] < writableControls)
            writes.push_back ({ time, report[1], report[2] });
        else if (report[0] == 0x04 && length >= 2 && report[1] == 0x01)
            for (int control = 0; control < writableControls && control + 2 < length; ++control)
                writes.push_back ({ time, control, report[control + 2] });
    }
    return writes;
}

// Two-byte control datagrams and the whole-state datagram, as they reached the unit's socket.
inline std::vector<ControlWrite> controlWritesTo (const SimulatedNetworkUnit& unit)
{
    constexpr std::size_t fullStateSize = 78;
    std::vector<ControlWrite> writes;
    for (const auto& datagram : unit.getDatagrams())
    {
        const auto& bytes = datagram.bytes;
        if (bytes.size() == 2 && bytes[0] < writableControls)
            writes.push_back ({ datagram.arrivedAt, bytes[0], bytes[1] });
        else if (bytes.size() == fullStateSize)
            for (int control = 0; control < writableControls; ++control)
                writes.push_back ({ datagram.arrivedAt, control, bytes[static_cast<std::size_t> (control)] });
    }
    return writes;
}

inline std::vector<KnobTurn> knobTurnsOf (int usbUnit)
{
    std::vector<KnobTurn> turns;
    for (int i = 0; i < tk4sim_turn_count (usbUnit); ++i)
    {
        int control = 0, step = 0;
        long long leftNs = -1;
        tk4sim_get_turn (usbUnit, i, &control, &step, &leftNs);
        turns.push_back ({ control, step, leftNs >= 0, leftNs >= 0 ? fromSteadyNs (leftNs) : SteadyTime {} });
    }
    return turns;
}

inline std::vector<KnobTurn> knobTurnsOf (const SimulatedNetworkUnit& unit)
{
    std::vector<KnobTurn> turns;
    for (const auto& turn : unit.getTurns())
        turns.push_back ({ turn.control, turn.value, turn.reportLeft, turn.reportLeftAt });
    return turns;
}

// Writes that carried a step the knob had already left: a later turn of the control, whose
// report had left at least `slack` before the write, moved it elsewhere, and it has not
// come back since. The host cannot know of a turn whose report has not reached it, so
// only turns reported `slack` ago count. The caller keeps the host's own steps apart
// from the knob's (odd steps on the knob, even ones from the host, say), since a host's
// change wins over the knob.
inline std::vector<std::string> staleWrites (const std::vector<ControlWrite>& writes, const std::vector<KnobTurn>& turns,
                                             const std::vector<int>& controls, std::chrono::milliseconds slack)
{
    std::vector<std::string> found;
    for (const auto& write : writes)
    {
        if (std::find (controls.begin(), controls.end(), write.control) == controls.end())
            continue;

        // The control's latest turn that the host could know of by the write.
        int known = -1;
        for (int i = 0; i < static_cast<int> (turns.size()); ++i)
            if (turns[static_cast<size_t> (i)].control == write.control && turns[static_cast<size_t> (i)].reportLeft
                && turns[static_cast<size_t> (i)].reportLeftAt + slack <= write.time)
                known = i;
        if (known < 0)
            continue;

        bool heldBefore = false, heldSince = false;
        for (int i = 0; i < static_cast<int> (turns.size()); ++i)
        {
            const auto& turn = turns[static_cast<size_t> (i)];
            if (turn.control != write.control || turn.step != write.step)
                continue;
            (i < known ? heldBefore : heldSince) = true;
        }
        if (heldBefore && ! heldSince)
            found.push_back ("control " + std::to_string (write.control) + ": wrote " + std::to_string (write.step) + ", knob at "
                             + std::to_string (turns[static_cast<size_t> (known)].step));
    }
    return found;
}
} // namespace testing_support

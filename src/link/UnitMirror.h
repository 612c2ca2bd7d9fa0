#pragma once

#include <array>
#include <chrono>
#include <cstdint>

// What the link knows of the values the connected unit holds, from what it sent the unit
// and what the unit reported. It decides which parameter changes need not go out: only
// those that repeat what the unit already holds. Worker thread only.
//
// When a report and a change of the host cross, the unit's report wins: the host applies
// it to the parameter, and the change that this makes goes back to the unit unless the
// unit is known to hold it. A report that may have left the unit before a change we sent
// arrived there leaves the unit's value unknown, so that change goes back too.
class UnitMirror
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int controlCount = 35; // control indices 0..34; 34 is the mode
    static constexpr int modeControl = controlCount - 1;
    // The longest a change we sent and a report of the unit can be under way at once.
    static constexpr std::chrono::milliseconds crossingWindow { 200 };

    // Nothing is known of a unit just connected.
    void reset();

    // A poll found nothing waiting from the unit: what is read later left it after now.
    void noteNothingWaiting (Clock::time_point now) noexcept { nothingWaitingAt = now; }

    // The unit reported step for index (right-channel reports already moved to the left
    // in Stereo). dependsOnMode: which control it names depends on the unit's mode, so a
    // mode change we sent may have crossed it too.
    void noteReport (int index, std::uint8_t step, bool dependsOnMode);

    // We sent step for index as part of a whole state: a change of the control when the
    // unit was known to hold another step.
    void noteSent (int index, std::uint8_t step, Clock::time_point now);
    // We sent a change of this control.
    void noteChangeSent (int index, std::uint8_t step, Clock::time_point now);

    // A change of index to step need not go out: the unit holds that step, or the change
    // came from applying one of the unit's reports while the unit still holds the last
    // one it reported (an older report's change is followed by the newer one's).
    bool isEcho (int index, std::uint8_t step, bool fromUnitReport) const;

    // The unit's last report of index; -1 when none since the last reset.
    int getReported (int index) const noexcept { return isControl (index) ? controls[static_cast<size_t> (index)].reported : unknown; }

    // The mode the unit is in as last reported or sent; -1 while unknown.
    int getUnitMode() const noexcept { return unitMode; }

private:
    static constexpr int unknown = -1;

    struct Control
    {
        int holds = unknown;           // what the unit holds
        int reported = unknown;        // the unit's last report
        int changeSent = unknown;      // our last change of this control
        Clock::time_point changeSentAt {};
    };

    bool mayHaveCrossed (const Control& control) const;
    void hold (int index, std::uint8_t step);
    static bool isControl (int index) noexcept { return index >= 0 && index < controlCount; }

    std::array<Control, controlCount> controls {};
    int unitMode = unknown;
    Clock::time_point nothingWaitingAt {};
};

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
// unit is known to hold the unit's latest report. A report that may have left the unit
// before a change we sent arrived there leaves the unit's value unknown; a whole state
// is a change of every control it carries. The report goes back only once no report in
// flight can cross a change we sent any more, and only when none read since has told
// what the unit holds: a knob still turning then tells it by itself. What goes back is
// the unit's latest report, once; it answers every crossing of the changes sent before
// it and opens no new one, so a turn is never sent back step by step.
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

    // We sent a change of this control, alone or in a whole state: it supersedes a
    // report waiting to go back.
    void noteChangeSent (int index, std::uint8_t step, Clock::time_point now);
    // We sent the unit its own latest report of this control back.
    void noteSentBack (int index, std::uint8_t step);

    // A change of index to step need not go out: the unit holds that step, or, for a
    // change made by applying one of the unit's reports, the unit's latest report.
    bool isEcho (int index, std::uint8_t step, bool fromUnitReport) const;

    // Applying a report of index made a change that is not an echo: the unit's report
    // goes back once it is due.
    void noteSendBackWanted (int index);
    // Call once a poll has read everything waiting. A control whose report is due to go
    // back, or -1; step is the unit's latest report of it. The control is no longer
    // waiting; one whose value a later report has told is passed over.
    int takeDueSendBack (std::uint8_t& step);
    // How many controls wait for their report to go back.
    int countSendBacksWaiting() const noexcept;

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
        std::uint64_t changeNumber = 0;   // of that change, among all we sent
        std::uint64_t answeredNumber = 0; // crossings of changes up to this one are answered
        bool sendBackWaiting = false;
    };

    bool mayHaveCrossed (const Control& changed, const Control& reported) const;
    bool mayStillBeCrossed (const Control& changed) const;
    void hold (int index, std::uint8_t step);
    static bool isControl (int index) noexcept { return index >= 0 && index < controlCount; }

    std::array<Control, controlCount> controls {};
    int unitMode = unknown;
    Clock::time_point nothingWaitingAt {};
    std::uint64_t changesSent = 0;
};

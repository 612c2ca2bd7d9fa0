/*
 * Checks UnitMirror, which tracks the control steps the link has reported or sent to a unit. Each
 * case builds a fresh mirror and replays a history of calls, timed from one start point.
 * noteReport records the unit's reports, noteChangeSent the host's changes, noteNothingWaiting the
 * moments when no report was pending, and noteSentBack the values returned to the unit. The tests
 * then ask isEcho whether a step only repeats what the unit holds, getUnitMode what mode the unit
 * is in, and takeDueSendBack which crossed report should now go back.
 */
#include "link/UnitMirror.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using Clock = UnitMirror::Clock;

// One isEcho question and the answer expected for it.
struct Query
{
    int index;
    std::uint8_t step;
    bool fromUnitReport;
    // True when the step only repeats what the unit already holds.
    bool echo; // expected
};

// What the link told the mirror, then what is asked of it.
template <typename Check>
struct HistoryCase
{
    const char* name;
    // Given the mirror and a shared start time, so the timings of a case are offsets from one
    // clock reading.
    std::function<void (UnitMirror&, Clock::time_point start)> history;
    std::vector<Check> checks;
};
using Case = HistoryCase<Query>;
} // namespace

// Which parameter changes the link may keep from the unit: only those that repeat what
// the unit holds.
TEST (UnitMirror, AChangeIsAnEchoOnlyWhileTheUnitHoldsIt)
{
    // Each case names a history and the isEcho answers that must follow; the names say why.
    const Case cases[] {
        { "nothing known of a new unit",
          [] (UnitMirror&, Clock::time_point) {},
          { { 3, 20, true, false }, { 3, 20, false, false } } },
        { "the unit's report, repeated by the host or applied to the parameter",
          [] (UnitMirror& m, Clock::time_point) { m.noteReport (3, 30, false); },
          { { 3, 30, true, true }, { 3, 30, false, true }, { 3, 31, false, false }, { 4, 30, true, false } } },
        { "a whole state to a new unit changes every control it carries: a report may cross it",
          [] (UnitMirror& m, Clock::time_point t) {
              // Two changes sent at the same moment, as a whole state does; the report for index 3
              // differs from what was sent and is not an echo, while the report for index 4
              // matches what was sent and is one.
              m.noteChangeSent (3, 20, t);
              m.noteChangeSent (4, 20, t);
              m.noteReport (3, 30, false);
              m.noteReport (4, 20, false);
          },
          { { 3, 30, true, false }, { 4, 20, true, true } } },
        { "a whole state changes even the controls whose held step it repeats",
          [] (UnitMirror& m, Clock::time_point t) {
              m.noteReport (3, 30, false);
              // Marks a moment with nothing waiting just before the changes, so reports read right
              // after them may have crossed.
              m.noteNothingWaiting (t);
              m.noteChangeSent (3, 30, t + 1ms);
              m.noteChangeSent (4, 20, t + 1ms);
              m.noteReport (3, 31, false);
              m.noteReport (4, 25, false);
          },
          { { 3, 31, true, false }, { 4, 25, true, false } } },
        { "the host went elsewhere after the report: both the return and the report's change go out",
          [] (UnitMirror& m, Clock::time_point t) { m.noteReport (3, 30, false); m.noteChangeSent (3, 10, t); },
          { { 3, 30, false, false }, { 3, 30, true, false }, { 3, 10, false, true } } },
        { "a knob turned in steps: the changes of older reports are followed by the newest's",
          [] (UnitMirror& m, Clock::time_point) { m.noteReport (3, 30, false); m.noteReport (3, 31, false); m.noteReport (3, 32, false); },
          { { 3, 30, true, true }, { 3, 31, true, true }, { 3, 32, true, true }, { 3, 30, false, false } } },
        { "a report read right after a different change was sent may have crossed it",
          [] (UnitMirror& m, Clock::time_point t) { m.noteNothingWaiting (t); m.noteChangeSent (3, 10, t + 1ms); m.noteReport (3, 30, false); },
          { { 3, 30, true, false }, { 3, 30, false, false }, { 3, 10, false, false } } },
        { "a report of the value just sent crosses nothing",
          [] (UnitMirror& m, Clock::time_point t) { m.noteNothingWaiting (t); m.noteChangeSent (3, 30, t + 1ms); m.noteReport (3, 30, false); },
          { { 3, 30, true, true } } },
        { "a report that left the unit after the window followed the change",
          [] (UnitMirror& m, Clock::time_point t) { m.noteChangeSent (3, 10, t); m.noteNothingWaiting (t + UnitMirror::crossingWindow); m.noteReport (3, 30, false); },
          { { 3, 30, true, true } } },
        { "a right-channel report while a mode change is under way",
          [] (UnitMirror& m, Clock::time_point t) { m.noteNothingWaiting (t); m.noteChangeSent (34, 1, t + 1ms); m.noteReport (3, 30, true); m.noteReport (4, 30, false); },
          { { 3, 30, true, false }, { 4, 30, true, true } } },
        { "a crossed knob turned in steps: none of its steps is known to be on the unit",
          [] (UnitMirror& m, Clock::time_point t) {
              m.noteNothingWaiting (t);
              m.noteChangeSent (3, 10, t + 1ms);
              m.noteReport (3, 11, false);
              m.noteReport (3, 12, false);
          },
          { { 3, 11, true, false }, { 3, 12, true, false }, { 3, 11, false, false } } },
        { "what went back answers the crossing: the turn's later reports stay the unit's",
          [] (UnitMirror& m, Clock::time_point t) {
              m.noteNothingWaiting (t);
              m.noteChangeSent (3, 10, t + 1ms);
              m.noteReport (3, 11, false);
              // Sending 11 back settles the crossing, so the later steps 12 and 13 count as the
              // unit's again.
              m.noteSentBack (3, 11);
              m.noteReport (3, 12, false);
              m.noteReport (3, 13, false);
          },
          { { 3, 12, true, true }, { 3, 13, true, true } } },
        { "what went back answers a mode change under way too",
          [] (UnitMirror& m, Clock::time_point t) {
              m.noteNothingWaiting (t);
              m.noteChangeSent (34, 1, t + 1ms);
              m.noteReport (3, 30, true);
              m.noteSentBack (3, 30);
              m.noteReport (3, 31, true);
          },
          { { 3, 31, true, true } } },
        { "a change sent after what went back may cross again",
          [] (UnitMirror& m, Clock::time_point t) {
              m.noteNothingWaiting (t);
              m.noteChangeSent (3, 10, t + 1ms);
              m.noteReport (3, 11, false);
              m.noteSentBack (3, 11);
              // A new change reopens the crossing, so step 21 is not an echo even after the
              // earlier send-back.
              m.noteChangeSent (3, 20, t + 2ms);
              m.noteReport (3, 21, false);
          },
          { { 3, 21, true, false } } },
        { "controls beyond the mode are never echoes",
          [] (UnitMirror& m, Clock::time_point t) { m.noteReport (37, 9, false); m.noteChangeSent (37, 9, t); },
          { { 37, 9, false, false } } },
        { "a reset forgets the unit",
          [] (UnitMirror& m, Clock::time_point) { m.noteReport (3, 30, false); m.reset(); },
          { { 3, 30, true, false } } },
    };

    for (const auto& c : cases)
    {
        // A fresh mirror per case keeps one history from leaking into the next.
        UnitMirror mirror;
        // Clock::now() is taken once and passed in, so every offset in the history is measured
        // from the same point.
        c.history (mirror, Clock::now());
        for (const auto& q : c.checks)
        {
            const auto what = std::string (c.name) + ": index " + std::to_string (q.index) + " step " + std::to_string (q.step)
                              + (q.fromUnitReport ? " from the unit's report" : " from the host");
            EXPECT_EQ (mirror.isEcho (q.index, q.step, q.fromUnitReport), q.echo) << what;
        }
    }
}

TEST (UnitMirror, TheUnitsModeIsWhatItLastReportedOrWasSent)
{
    UnitMirror mirror;
    // -1 means no mode is known yet.
    EXPECT_EQ (mirror.getUnitMode(), -1);
    mirror.noteReport (34, 1, false);
    EXPECT_EQ (mirror.getUnitMode(), 1);
    mirror.noteChangeSent (34, 2, Clock::now());
    EXPECT_EQ (mirror.getUnitMode(), 2);
    // A value sent back sets the mode just as a report or a sent change does.
    mirror.noteSentBack (34, 1);
    EXPECT_EQ (mirror.getUnitMode(), 1);
    mirror.noteChangeSent (34, 0, Clock::now());
    EXPECT_EQ (mirror.getUnitMode(), 0);
    mirror.reset();
    EXPECT_EQ (mirror.getUnitMode(), -1);
}

namespace
{
struct DuePoll
{
    // Offset from the history's start at which the poll marks that nothing is waiting.
    std::chrono::milliseconds nothingWaitingAfter; // since the history began
    // Expected result of takeDueSendBack at that poll: -1 for none, otherwise the control index.
    int index;                                     // the send-back due then; -1 for none
    // Checked only when a send-back is both expected and given.
    int step = 0;
};

using DueCase = HistoryCase<DuePoll>;
} // namespace

// A report that a change may have crossed goes back to the unit only once no report in
// flight can cross that change any more, as the unit's latest report, and only once.
TEST (UnitMirror, AReportGoesBackOnceWhenNoLaterReportToldWhatTheUnitHolds)
{
    // 2 ms past the window, so a poll here is past it even for changes sent 1 ms after the start.
    const auto afterWindow = UnitMirror::crossingWindow + 2ms;
    const DueCase cases[] {
        { "a crossed turn goes back once the window is over, as its last step",
          [] (UnitMirror& m, Clock::time_point t) {
              m.noteNothingWaiting (t);
              m.noteChangeSent (3, 10, t + 1ms);
              m.noteReport (3, 11, false);
              m.noteReport (3, 12, false);
              m.noteSendBackWanted (3);
          },
          { { 100ms, -1 }, { afterWindow, 3, 12 }, { afterWindow + 1ms, -1 } } },
        { "a report read after the window tells what the unit holds: nothing goes back",
          [afterWindow] (UnitMirror& m, Clock::time_point t) {
              m.noteNothingWaiting (t);
              m.noteChangeSent (3, 10, t + 1ms);
              m.noteReport (3, 11, false);
              m.noteSendBackWanted (3);
              m.noteNothingWaiting (t + afterWindow);
              // Step 13 was read after the window, so it tells what the unit holds and nothing is
              // left to send back.
              m.noteReport (3, 13, false);
          },
          { { afterWindow + 1ms, -1 } } },
        { "the host's own change after the report wins",
          [] (UnitMirror& m, Clock::time_point t) {
              m.noteNothingWaiting (t);
              m.noteChangeSent (3, 10, t + 1ms);
              m.noteReport (3, 11, false);
              m.noteSendBackWanted (3);
              // The host's own later change replaces the report, so nothing goes back even after
              // the window.
              m.noteChangeSent (3, 20, t + 2ms);
          },
          { { afterWindow + 2ms, -1 } } },
        { "a report applied after the host changed the control goes back once the change cannot cross",
          [] (UnitMirror& m, Clock::time_point t) {
              m.noteReport (3, 30, false);
              m.noteChangeSent (3, 10, t);
              m.noteSendBackWanted (3);
          },
          { { 100ms, -1 }, { afterWindow, 3, 30 } } },
        { "a mode change under way holds back a second-channel report",
          [] (UnitMirror& m, Clock::time_point t) {
              m.noteNothingWaiting (t);
              m.noteChangeSent (34, 1, t + 1ms);
              m.noteReport (20, 30, true);
              m.noteSendBackWanted (20);
          },
          { { 100ms, -1 }, { afterWindow, 20, 30 } } },
        { "a reset forgets what waited",
          [] (UnitMirror& m, Clock::time_point t) {
              m.noteReport (3, 30, false);
              m.noteChangeSent (3, 10, t);
              m.noteSendBackWanted (3);
              m.reset();
          },
          { { afterWindow, -1 } } },
    };

    for (const auto& c : cases)
    {
        UnitMirror mirror;
        const auto start = Clock::now();
        c.history (mirror, start);
        for (const auto& poll : c.checks)
        {
            // Each poll first marks nothing waiting at its offset; the offsets in every list rise,
            // so time only moves forward.
            mirror.noteNothingWaiting (start + poll.nothingWaitingAfter);
            std::uint8_t step = 0;
            const auto index = mirror.takeDueSendBack (step);
            EXPECT_EQ (index, poll.index) << c.name << ", " << poll.nothingWaitingAfter.count() << " ms on";
            // A step is compared only when a send-back was both expected and returned, so a wrong
            // index is not reported twice.
            if (index >= 0 && poll.index >= 0)
                EXPECT_EQ (step, poll.step) << c.name;
        }
    }
}

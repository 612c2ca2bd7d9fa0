#include "link/UnitMirror.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using Clock = UnitMirror::Clock;

struct Query
{
    int index;
    std::uint8_t step;
    bool fromUnitReport;
    bool echo; // expected
};

struct Case
{
    const char* name;
    std::function<void (UnitMirror&, Clock::time_point start)> history;
    std::vector<Query> queries;
};
} // namespace

// Which parameter changes the link may keep from the unit: only those that repeat what
// the unit holds.
TEST (UnitMirror, AChangeIsAnEchoOnlyWhileTheUnitHoldsIt)
{
    const Case cases[] {
        { "nothing known of a new unit",
          [] (UnitMirror&, Clock::time_point) {},
          { { 3, 20, true, false }, { 3, 20, false, false } } },
        { "the unit's report, repeated by the host or applied to the parameter",
          [] (UnitMirror& m, Clock::time_point) { m.noteReport (3, 30, false); },
          { { 3, 30, true, true }, { 3, 30, false, true }, { 3, 31, false, false }, { 4, 30, true, false } } },
        { "a whole state to a new unit changes no control known to it: nothing crosses",
          [] (UnitMirror& m, Clock::time_point t) { m.noteSent (3, 20, t); m.noteReport (3, 30, false); },
          { { 3, 30, true, true } } },
        { "a whole state that changed a known control may cross a report of it",
          [] (UnitMirror& m, Clock::time_point t) {
              m.noteReport (3, 30, false);
              m.noteNothingWaiting (t);
              m.noteSent (3, 10, t + 1ms);
              m.noteSent (4, 20, t + 1ms);
              m.noteReport (3, 31, false);
              m.noteReport (4, 25, false);
          },
          { { 3, 31, true, false }, { 4, 25, true, true } } },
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
        { "controls beyond the mode are never echoes",
          [] (UnitMirror& m, Clock::time_point t) { m.noteReport (37, 9, false); m.noteSent (37, 9, t); },
          { { 37, 9, false, false } } },
        { "a reset forgets the unit",
          [] (UnitMirror& m, Clock::time_point) { m.noteReport (3, 30, false); m.reset(); },
          { { 3, 30, true, false } } },
    };

    for (const auto& c : cases)
    {
        UnitMirror mirror;
        c.history (mirror, Clock::now());
        for (const auto& q : c.queries)
            EXPECT_EQ (mirror.isEcho (q.index, q.step, q.fromUnitReport), q.echo)
                << c.name << ": index " << q.index << " step " << int (q.step) << (q.fromUnitReport ? " from the unit's report" : " from the host");
    }
}

TEST (UnitMirror, TheUnitsModeIsWhatItLastReportedOrWasSent)
{
    UnitMirror mirror;
    EXPECT_EQ (mirror.getUnitMode(), -1);
    mirror.noteReport (34, 1, false);
    EXPECT_EQ (mirror.getUnitMode(), 1);
    mirror.noteSent (34, 2, Clock::now());
    EXPECT_EQ (mirror.getUnitMode(), 2);
    mirror.noteChangeSent (34, 0, Clock::now());
    EXPECT_EQ (mirror.getUnitMode(), 0);
    mirror.reset();
    EXPECT_EQ (mirror.getUnitMode(), -1);
}

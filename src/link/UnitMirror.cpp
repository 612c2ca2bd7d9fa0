#include "link/UnitMirror.h"

void UnitMirror::reset()
{
    controls = {};
    unitMode = unknown;
    nothingWaitingAt = {};
}

bool UnitMirror::mayHaveCrossed (const Control& changed, const Control& reported) const
{
    // A report read now reached us after the last poll that found nothing; a change we
    // sent less than the window before that poll may have reached the unit after it sent
    // the report. A change sent before the reported control last went back is answered.
    return changed.changeNumber > reported.answeredNumber && mayStillBeCrossed (changed);
}

bool UnitMirror::mayStillBeCrossed (const Control& changed) const
{
    return changed.changeSent != unknown && changed.changeSentAt + crossingWindow > nothingWaitingAt;
}

void UnitMirror::noteReport (int index, std::uint8_t step, bool dependsOnMode)
{
    if (! isControl (index))
        return;

    auto& control = controls[static_cast<size_t> (index)];
    // Changes we send in order arrive in order, so only the last one can cross.
    const auto crossed = (mayHaveCrossed (control, control) && control.changeSent != step)
                         || (dependsOnMode && mayHaveCrossed (controls[modeControl], control));
    control.reported = step;
    control.holds = crossed ? unknown : step;
    if (index == modeControl)
        unitMode = step;
}

void UnitMirror::noteChangeSent (int index, std::uint8_t step, Clock::time_point now)
{
    if (! isControl (index))
        return;
    hold (index, step);
    auto& control = controls[static_cast<size_t> (index)];
    control.changeSent = step;
    control.changeSentAt = now;
    control.changeNumber = ++changesSent;
    control.sendBackWaiting = false;
}

void UnitMirror::noteSentBack (int index, std::uint8_t step)
{
    if (! isControl (index))
        return;
    hold (index, step);
    controls[static_cast<size_t> (index)].answeredNumber = changesSent;
}

void UnitMirror::hold (int index, std::uint8_t step)
{
    controls[static_cast<size_t> (index)].holds = step;
    if (index == modeControl)
        unitMode = step;
}

bool UnitMirror::isEcho (int index, std::uint8_t step, bool fromUnitReport) const
{
    if (! isControl (index))
        return false;
    const auto& control = controls[static_cast<size_t> (index)];
    if (control.holds == unknown)
        return false;
    return control.holds == (fromUnitReport && control.reported != unknown ? control.reported : step);
}

void UnitMirror::noteSendBackWanted (int index)
{
    if (isControl (index))
        controls[static_cast<size_t> (index)].sendBackWaiting = true;
}

int UnitMirror::takeDueSendBack (std::uint8_t& step)
{
    // Which control a second-channel report named depends on the mode, and in Stereo it
    // is noted under the first channel's: a mode change still under way keeps them all
    // waiting.
    const auto modeMayBeCrossed = mayStillBeCrossed (controls[modeControl]);
    for (int index = 0; index < controlCount; ++index)
    {
        auto& control = controls[static_cast<size_t> (index)];
        if (! control.sendBackWaiting || mayStillBeCrossed (control) || modeMayBeCrossed)
            continue;
        control.sendBackWaiting = false;
        if (control.reported == unknown || control.holds == control.reported)
            continue;
        step = static_cast<std::uint8_t> (control.reported);
        return index;
    }
    return -1;
}

int UnitMirror::countSendBacksWaiting() const noexcept
{
    int count = 0;
    for (const auto& control : controls)
        count += control.sendBackWaiting ? 1 : 0;
    return count;
}

#include "link/UnitMirror.h"

void UnitMirror::reset()
{
    controls = {};
    unitMode = unknown;
    nothingWaitingAt = {};
}

bool UnitMirror::mayHaveCrossed (const Control& control) const
{
    // A report read now reached us after the last poll that found nothing; a change we
    // sent less than the window before that poll may have reached the unit after it sent
    // the report.
    return control.changeSent != unknown && control.changeSentAt + crossingWindow > nothingWaitingAt;
}

void UnitMirror::noteReport (int index, std::uint8_t step, bool dependsOnMode)
{
    if (! isControl (index))
        return;

    auto& control = controls[static_cast<size_t> (index)];
    // Changes we send in order arrive in order, so only the last one can cross.
    const auto crossed = (mayHaveCrossed (control) && control.changeSent != step)
                         || (dependsOnMode && mayHaveCrossed (controls[modeControl]));
    control.reported = step;
    control.holds = crossed ? unknown : step;
    if (index == modeControl)
        unitMode = step;
}

void UnitMirror::noteSent (int index, std::uint8_t step, Clock::time_point now)
{
    if (! isControl (index))
        return;
    const auto& control = controls[static_cast<size_t> (index)];
    if (control.holds != unknown && control.holds != step)
        noteChangeSent (index, step, now);
    else
        hold (index, step);
}

void UnitMirror::noteChangeSent (int index, std::uint8_t step, Clock::time_point now)
{
    if (! isControl (index))
        return;
    hold (index, step);
    auto& control = controls[static_cast<size_t> (index)];
    control.changeSent = step;
    control.changeSentAt = now;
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
    return control.holds == step || (fromUnitReport && control.holds == control.reported);
}

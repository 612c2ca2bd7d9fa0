#pragma once

#include <functional>

// Runs the message thread's queue from a test that owns the message thread (the
// test's main thread), without modal loops.
namespace testing_support
{
// Dispatches whatever is pending, for at least the given time.
void pumpMessages (int milliseconds = 0);

// Dispatches until the condition holds or the time-out passes; returns the condition.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 5000);

// Dispatches until a call posted now has run, so every call posted before it has run
// too; returns false if it did not run within the time-out.
bool runPostedCalls (int timeoutMilliseconds = 5000);

// Runs the message loop as a host's does, asleep until something arrives (a timer's
// message, an X event), until a timer of the given length fires: only the work of the
// components costs CPU time.
void runMessageLoopFor (int milliseconds);
} // namespace testing_support

#pragma once

#include <juce_core/juce_core.h>

// The program cannot do anything without a display; these turn a missing or lost X
// connection into a message and a non-zero exit instead of a crash.
namespace DisplayConnection
{
// Why no window can be shown, or empty when a display is open. Message thread.
juce::String findProblem();

// From now on a broken X connection ends the program at once with a message on standard
// error and exit status 1. The framework's own handler would let Xlib run the process's
// exit handlers while the link's threads still run. Message thread, after findProblem.
void exitWhenLost();
} // namespace DisplayConnection

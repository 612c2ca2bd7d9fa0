/*
 * Checks that an X display can be opened before any window is made. Once one is open, it replaces
 * Xlib's handler for a broken connection with one that prints a fixed line and ends the process.
 */
#include "standalone/DisplayConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>

namespace DisplayConnection
{
namespace
{
// Uses only write and _exit, so no stdio buffer or exit handler runs. The int return satisfies the
// handler signature Xlib expects, but the function never returns.
extern "C" int onConnectionLost (Display*)
{
    static constexpr char message[] = "Tolvane TK4 Control: the connection to the display was lost.\n";
    [[maybe_unused]] const auto written = ::write (STDERR_FILENO, message, sizeof (message) - 1);
    ::_exit (1);
}
} // namespace

juce::String findProblem()
{
    const char* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == '\0')
        return "no display: DISPLAY is not set";

    // The framework opens the display on first use; without one it finds no screens.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return "cannot open the display \"" + juce::String (name) + "\"";

    return {};
}

void exitWhenLost()
{
    ::XSetIOErrorHandler (onConnectionLost);
}
} // namespace DisplayConnection

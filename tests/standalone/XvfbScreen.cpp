/*
 * Starts an X server of its own for the program tests on a display number it looks for, then
 * points DISPLAY at it and starts a settings daemon and, when asked, Openbox. Each step waits
 * until its process answers on the display before the next one starts, and ready stays false as
 * soon as any step fails. The destructor stops the processes in the reverse order. The free
 * functions use xdotool to find visible windows by their exact title, read a window's geometry and
 * click at a screen point.
 */
#include "standalone/XvfbScreen.h"

#include "support/WaitUntil.h"

#include <signal.h>
#include <unistd.h>

#include <sstream>

namespace standalone_testing
{
using testing_support::BackgroundProcess;
using testing_support::runCommand;

// Deriving the first number from the pid keeps test processes that run at the same time apart: a
// pid of 1234 starts at 200 + 234 = 434. Up to 40 numbers are tried, and those whose lock file
// exists are skipped.
XvfbScreen::XvfbScreen (bool withWindowManager, const std::string& logFolder)
{
    // A free number: Xvfb refuses one that is taken, so try the next.
    const int first = 200 + static_cast<int> (::getpid() % 500);
    for (int number = first; number < first + 40 && ! ready; ++number)
    {
        name = ":" + std::to_string (number);
        if (::access (("/tmp/.X" + std::to_string (number) + "-lock").c_str(), F_OK) == 0)
            continue;

        server = std::make_unique<BackgroundProcess> (
            std::vector<std::string> { "Xvfb", name, "-screen", "0",
                                       std::to_string (width) + "x" + std::to_string (height) + "x24",
                                       "-nolisten", "tcp", "-noreset" },
            logFolder + "/xvfb.log");
        // A number counts only if xdpyinfo connects within 10 s and the server is still running
        // afterwards; otherwise the loop goes on to the next number.
        ready = testing_support::waitUntil ([this]
        {
            return server->isRunning() && runCommand ({ "xdpyinfo", "-display", name }, nullptr, 5000) == 0;
        }, 10000, 50) && server->isRunning();
    }
    if (! ready)
        return;

    // DISPLAY is set only once a server has answered.
    display.emplace ("DISPLAY", name);

    // A settings manager, as a desktop session has: JUCE reads the theme name and the
    // scale from it instead of forking gsettings from a process whose threads already
    // run (see tests/support/with-xsettings.sh).
    settingsManager = std::make_unique<BackgroundProcess> (std::vector<std::string> { "xsettingsd", "--config", TK4_XSETTINGS_CONF },
                                                           logFolder + "/xsettingsd.log");
    // The daemon is up once its settings property can be read.
    ready = testing_support::waitUntil ([]
    {
        return runCommand ({ "xprop", "-name", "xsettingsd", "_XSETTINGS_SETTINGS" }, nullptr) == 0;
    }, 10000, 50);

    if (ready && withWindowManager)
    {
        windowManager = std::make_unique<BackgroundProcess> (std::vector<std::string> { "openbox", "--sm-disable" },
                                                        logFolder + "/openbox.log");
        // The window manager is up once it has announced itself on the root window.
        ready = testing_support::waitUntil ([]
        {
            std::string output;
            return runCommand ({ "xprop", "-root", "_NET_SUPPORTING_WM_CHECK" }, &output) == 0
                && output.find ("window id") != std::string::npos;
        }, 10000, 50);
    }
}

// Clients are stopped before the server, so none of them sees its display vanish first.
XvfbScreen::~XvfbScreen()
{
    windowManager.reset();
    settingsManager.reset();
    server.reset();
}

void XvfbScreen::kill()
{
    if (server != nullptr)
    {
        // SIGKILL gives the server no chance to close its clients' connections in order, and the
        // wait makes sure the server is gone before the test goes on.
        server->signal (SIGKILL);
        server->waitForExit (10000);
    }
}

std::vector<std::string> findWindows (const std::string& title)
{
    std::string output;
    std::vector<std::string> ids;
    // Anchoring the title with ^ and $ matches only that exact name, not titles that merely
    // contain it.
    if (runCommand ({ "xdotool", "search", "--onlyvisible", "--name", "^" + title + "$" }, &output) != 0)
        return ids;
    std::istringstream lines (output);
    for (std::string line; std::getline (lines, line);)
        if (! line.empty() && line.find_first_not_of ("0123456789") == std::string::npos)
            ids.push_back (line);
    return ids;
}

std::optional<WindowGeometry> getGeometry (const std::string& windowId)
{
    std::string output;
    if (runCommand ({ "xdotool", "getwindowgeometry", "--shell", windowId }, &output) != 0)
        return std::nullopt;

    WindowGeometry geometry;
    int found = 0;
    std::istringstream lines (output);
    for (std::string line; std::getline (lines, line);)
    {
        const auto equals = line.find ('=');
        if (equals == std::string::npos)
            continue;
        const auto key = line.substr (0, equals);
        const int value = std::atoi (line.c_str() + equals + 1);
        if (key == "X") { geometry.x = value; ++found; }
        if (key == "Y") { geometry.y = value; ++found; }
        if (key == "WIDTH") { geometry.width = value; ++found; }
        if (key == "HEIGHT") { geometry.height = value; ++found; }
    }
    // All four of X, Y, WIDTH and HEIGHT must be present; partial output gives no geometry.
    if (found != 4)
        return std::nullopt;
    return geometry;
}

void clickAt (int x, int y)
{
    // --sync waits until the pointer has reached the point before the click is sent.
    runCommand ({ "xdotool", "mousemove", "--sync", std::to_string (x), std::to_string (y), "click", "1" });
}
} // namespace standalone_testing

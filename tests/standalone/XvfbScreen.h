#pragma once

#include "support/ScopedHome.h"
#include "support/TestProcess.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace standalone_testing
{
// An Xvfb server of its own on a free display number with a settings manager, optionally
// with the openbox window manager; DISPLAY points at it for the fixture's lifetime.
class XvfbScreen
{
public:
    static constexpr int width = 1600;
    static constexpr int height = 1000;

    XvfbScreen (bool withWindowManager, const std::string& logFolder);
    ~XvfbScreen();

    bool isReady() const noexcept { return ready; }
    const std::string& displayName() const noexcept { return name; }
    // Ends the X server, which breaks every client's connection.
    void kill();

private:
    std::string name;
    std::unique_ptr<testing_support::BackgroundProcess> server;
    std::unique_ptr<testing_support::BackgroundProcess> settingsManager;
    std::unique_ptr<testing_support::BackgroundProcess> windowManager;
    std::optional<testing_support::ScopedEnvironmentVariable> display;
    bool ready = false;
};

struct WindowGeometry
{
    int x = 0, y = 0, width = 0, height = 0;
};

// The visible top-level windows with exactly this title.
std::vector<std::string> findWindows (const std::string& title);
std::optional<WindowGeometry> getGeometry (const std::string& windowId);
void clickAt (int x, int y);
} // namespace standalone_testing

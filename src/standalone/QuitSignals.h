#pragma once

#include <functional>

// On Linux the system asks a program to quit with a signal (SIGTERM at log-out or from
// a service manager, SIGINT from a terminal, SIGHUP when the terminal goes). Each is
// turned into a call on the message thread, so a quit goes through the program's own
// quit request: dialogs closed, state saved.
class QuitSignals
{
public:
    // Message thread. `onQuitRequest` runs on the message thread, once per signal.
    explicit QuitSignals (std::function<void()> onQuitRequest);
    ~QuitSignals();

private:
    std::function<void()> onQuitRequest;
    int pipeFds[2] = { -1, -1 };
};

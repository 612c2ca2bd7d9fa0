#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// Child processes for fixtures that drive system tools (ip, avahi-daemon, ...). Every
// child gets SIGKILL when the test process dies, so a crashed test leaves no daemon.
namespace testing_support
{
// Runs argv to its end, at most timeoutMs; returns its exit status, or -1 when it could
// not start, was killed or ran out of time. Its stdout and stderr go to `output`.
int runCommand (const std::vector<std::string>& argv, std::string* output = nullptr,
                int timeoutMs = 30000, const std::vector<std::string>& extraEnvironment = {});

// A child that runs in the background with its output in a log file.
class BackgroundProcess
{
public:
    BackgroundProcess (const std::vector<std::string>& argv, const std::string& logFile,
                       const std::vector<std::string>& extraEnvironment = {});
    ~BackgroundProcess();
    BackgroundProcess (const BackgroundProcess&) = delete;
    BackgroundProcess& operator= (const BackgroundProcess&) = delete;

    bool isRunning();
    void signal (int signalNumber);
    // The child's wait status once it has ended within the time, else nothing.
    std::optional<int> waitForExit (int timeoutMs);
    // SIGTERM, up to timeoutMs for it to end, then SIGKILL; always reaps the child.
    void stop (int timeoutMs = 3000);
    pid_t pid() const noexcept { return child; }

private:
    pid_t child = -1;
    std::optional<int> exitStatus;
};

// The whole content of a text file ("" when it cannot be read).
std::string readTextFile (const std::string& path);
} // namespace testing_support

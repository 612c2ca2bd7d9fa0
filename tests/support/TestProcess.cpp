/*
 * Runs external programs for tests. runCommand forks and execs a command, collects its stdout and
 * stderr through a pipe until end of file or a timeout, and returns its exit code.
 * BackgroundProcess starts a child whose output goes to a log file, then reaps, signals or stops
 * it. Both build argv and envp in ExecImage before forking, and spawn gives every child /dev/null
 * as stdin and asks the kernel to kill it if the parent dies.
 */
#include "support/TestProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace testing_support
{
namespace
{
// argv and envp are built before fork: the child of a threaded process may only make
// async-signal-safe calls until it execs.
struct ExecImage
{
    // argv and envp point into the strings of args and env, so those vectors must not change after
    // construction.
    std::vector<std::string> args, env;
    std::vector<char*> argv, envp;

    // The child's environment is this process's environ followed by the extra entries.
    ExecImage (const std::vector<std::string>& arguments, const std::vector<std::string>& extra)
        : args (arguments)
    {
        for (char** e = environ; e != nullptr && *e != nullptr; ++e)
            env.emplace_back (*e);
        env.insert (env.end(), extra.begin(), extra.end());
        for (auto& a : args)
            argv.push_back (a.data());
        argv.push_back (nullptr);
        for (auto& e : env)
            envp.push_back (e.data());
        envp.push_back (nullptr);
    }
};

// The parent gets the child's pid, or -1 when fork fails. In the child, getppid catches a parent
// that died before PR_SET_PDEATHSIG took effect. dup2 clears close-on-exec on fds 1 and 2, so the
// output stays open across exec while the original fd closes. A failed exec exits with 127.
pid_t spawn (const ExecImage& image, int outputFd)
{
    if (image.args.empty())
        return -1;

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;

    ::prctl (PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit (127);
    const int devNull = ::open ("/dev/null", O_RDONLY);
    if (devNull >= 0)
        ::dup2 (devNull, 0);
    if (outputFd >= 0)
    {
        ::dup2 (outputFd, 1);
        ::dup2 (outputFd, 2);
    }
    ::execvpe (image.argv[0], image.argv.data(), image.envp.data());
    ::_exit (127);
}

// Polls every 10 ms. Returns true once the child is reaped, or when waitpid fails with anything
// but EINTR, such as ECHILD; returns false at the deadline. status holds a result only in the
// reaped case.
bool waitFor (pid_t pid, int timeoutMs, int& status)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    for (;;)
    {
        const auto r = ::waitpid (pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}
} // namespace

int runCommand (const std::vector<std::string>& argv, std::string* output, int timeoutMs,
                const std::vector<std::string>& extraEnvironment)
{
    const ExecImage image (argv, extraEnvironment);

    int fds[2];
    if (::pipe2 (fds, O_CLOEXEC) != 0)
        return -1;

    // The parent closes its write end at once. Otherwise read would never see end of file, which
    // comes only when the child and every process that inherited the pipe have closed it.
    const pid_t pid = spawn (image, fds[1]);
    ::close (fds[1]);
    if (pid < 0)
    {
        ::close (fds[0]);
        return -1;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    bool timedOut = false;
    char buffer[4096];
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
        {
            timedOut = true;
            break;
        }
        pollfd p { fds[0], POLLIN, 0 };
        const int ready = ::poll (&p, 1, static_cast<int> (left));
        if (ready < 0 && errno == EINTR)
            continue;
        // On a poll timeout the loop recomputes the time left, finds it at or below 0 and marks
        // the run as timed out. A read result of 0 means end of file.
        if (ready <= 0)
            continue;
        const auto n = ::read (fds[0], buffer, sizeof (buffer));
        if (n <= 0)
            break;
        if (output != nullptr)
            output->append (buffer, static_cast<size_t> (n));
    }
    ::close (fds[0]);

    int status = 0;
    // The wait gets a fresh timeoutMs, so one call can last up to twice the timeout. A killed or
    // timed-out child yields -1, which no normal exit status (0 to 255) can equal.
    if (timedOut || ! waitFor (pid, timeoutMs, status))
    {
        ::kill (pid, SIGKILL);
        ::waitpid (pid, &status, 0);
        return -1;
    }
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

BackgroundProcess::BackgroundProcess (const std::vector<std::string>& argv, const std::string& logFile,
                                      const std::vector<std::string>& extraEnvironment)
{
    const ExecImage image (argv, extraEnvironment);
    // If the log file cannot be opened, the child keeps this process's stdout and stderr. The
    // child has its own copy of the log fd, so the parent closes its copy.
    const int log = ::open (logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    child = spawn (image, log);
    if (log >= 0)
        ::close (log);
}

BackgroundProcess::~BackgroundProcess()
{
    stop();
}

// Reaps without blocking. After an exit it stores the raw waitpid status, not the exit code, and
// sets child to -1, so later signal and stop calls do nothing.
bool BackgroundProcess::isRunning()
{
    if (child <= 0)
        return false;
    int status = 0;
    if (::waitpid (child, &status, WNOHANG) == child)
    {
        child = -1;
        exitStatus = status;
        return false;
    }
    return true;
}

// Polls every 5 ms until the child is reaped or the deadline passes, then returns whatever status
// isRunning has recorded.
std::optional<int> BackgroundProcess::waitForExit (int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (isRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    return exitStatus;
}

void BackgroundProcess::signal (int signalNumber)
{
    if (child > 0)
        ::kill (child, signalNumber);
}

// Sends SIGTERM, then SIGKILL if the child has not exited within timeoutMs, and always reaps it.
// exitStatus is not updated here.
void BackgroundProcess::stop (int timeoutMs)
{
    if (child <= 0)
        return;
    int status = 0;
    ::kill (child, SIGTERM);
    if (! waitFor (child, timeoutMs, status))
    {
        ::kill (child, SIGKILL);
        ::waitpid (child, &status, 0);
    }
    child = -1;
}

// Binary mode keeps the bytes unchanged; a file that cannot be opened gives an empty string.
std::string readTextFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}
} // namespace testing_support

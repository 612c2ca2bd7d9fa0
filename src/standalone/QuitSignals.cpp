/*
 * Turns quit signals into a callback on the message thread through a pipe. The signal handler
 * writes one byte, and the event loop's callback on the read end drains the pipe and runs the
 * callback. The write end reaches the handler through an atomic. The destructor restores default
 * handling and clears that atomic before closing the pipe.
 */
#include "standalone/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>

namespace
{
constexpr std::array<int, 3> quitSignals { SIGTERM, SIGINT, SIGHUP };
std::atomic<int> signalPipe { -1 };

extern "C" void onQuitSignal (int)
{
    // Only an async-signal-safe write here; the message thread does the rest.
    const int fd = signalPipe.load();
    const char byte = 1;
    // The pipe is non-blocking, so a full pipe drops the byte instead of stalling the handler.
    // Bytes already waiting still cause a callback.
    if (fd >= 0)
        [[maybe_unused]] const auto written = ::write (fd, &byte, 1);
}
} // namespace

QuitSignals::QuitSignals (std::function<void()> callback)
    : onQuitRequest (std::move (callback))
{
    // If no pipe can be made, no handler is installed and the signals keep their earlier
    // behaviour.
    if (::pipe2 (pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    signalPipe = pipeFds[1];
    juce::LinuxEventLoop::registerFdCallback (pipeFds[0], [this] (int fd)
    {
        char buffer[16];
        bool requested = false;
        // Drains every waiting byte, so signals arriving before the loop runs give a single
        // callback.
        while (::read (fd, buffer, sizeof (buffer)) > 0)
            requested = true;
        if (requested && onQuitRequest)
            onQuitRequest();
    });

    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset (&action.sa_mask);
    // SA_RESTART restarts system calls that the signal interrupts, instead of letting them fail
    // with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : quitSignals)
        ::sigaction (signalNumber, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    if (pipeFds[0] < 0)
        return;

    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset (&action.sa_mask);
    for (const int signalNumber : quitSignals)
        ::sigaction (signalNumber, &action, nullptr);

    signalPipe = -1;
    juce::LinuxEventLoop::unregisterFdCallback (pipeFds[0]);
    ::close (pipeFds[0]);
    ::close (pipeFds[1]);
}

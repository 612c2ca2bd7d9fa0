#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace testing_support
{
// A named pipe (FIFO) at a path where the program expects a file, for the fixture's
// lifetime. Whoever opens it for reading waits for a writer, so every call that might
// open it runs under a PipeWatchdog.
class NamedPipe
{
public:
    // Makes the pipe, and the folders above it when missing.
    explicit NamedPipe (const juce::File& path);
    // Removes the path only while it is still a pipe: what the program put there stays.
    ~NamedPipe();

    bool isValid() const noexcept { return made; }
    const juce::File& getFile() const noexcept { return file; }

private:
    juce::File file;
    bool made = false;

    JUCE_DECLARE_NON_COPYABLE (NamedPipe)
};

// Whether the path names a named pipe (not following a symbolic link).
bool isNamedPipe (const juce::File& path);

// Opens the pipe at the path for writing and closes it again, without waiting: a reader
// that is blocked opening it then goes on and reads an empty file.
void releasePipeReader (const juce::File& path);

// Watches a call, made on the calling thread, that may block opening named pipes. When
// the call has not returned within the bound, the watchdog releases the pipes' readers
// again and again until it does, so that the test ends with a failure instead of
// hanging. The bound is a liveness limit, far above any real read.
class PipeWatchdog
{
public:
    explicit PipeWatchdog (std::vector<juce::File> pipes, std::chrono::milliseconds bound = std::chrono::seconds (10));
    ~PipeWatchdog();

    // Ends the watch once the call has returned: true when it returned within the bound
    // without the pipes being released for it.
    bool finish();

private:
    void watch (std::chrono::milliseconds bound);

    std::vector<juce::File> pipes;
    std::atomic<bool> done { false };
    std::atomic<bool> timedOut { false };
    std::thread watcher;

    JUCE_DECLARE_NON_COPYABLE (PipeWatchdog)
};
} // namespace testing_support

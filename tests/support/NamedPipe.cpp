#include "support/NamedPipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support
{
NamedPipe::NamedPipe (const juce::File& path)
    : file (path)
{
    file.getParentDirectory().createDirectory();
    made = ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
}

NamedPipe::~NamedPipe()
{
    if (made && isNamedPipe (file))
        ::unlink (file.getFullPathName().toRawUTF8());
}

bool isNamedPipe (const juce::File& path)
{
    struct stat info {};
    return ::lstat (path.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode);
}

void releasePipeReader (const juce::File& path)
{
    // Fails at once (ENXIO) when nobody is reading, which is just as good.
    const int fd = ::open (path.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close (fd);
}

PipeWatchdog::PipeWatchdog (std::vector<juce::File> pipesToRelease, std::chrono::milliseconds bound)
    : pipes (std::move (pipesToRelease)),
      watcher ([this, bound] { watch (bound); })
{
}

PipeWatchdog::~PipeWatchdog()
{
    finish();
}

void PipeWatchdog::watch (std::chrono::milliseconds bound)
{
    std::unique_lock<std::mutex> lock (mutex);
    if (finished.wait_for (lock, bound, [this] { return done; }))
        return;

    timedOut = true;
    // A call may open the pipe more than once (the framework reads some files twice).
    while (! finished.wait_for (lock, std::chrono::milliseconds (20), [this] { return done; }))
        for (const auto& pipe : pipes)
            releasePipeReader (pipe);
}

bool PipeWatchdog::finish()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        done = true;
    }
    finished.notify_all();
    if (watcher.joinable())
        watcher.join();
    return ! timedOut;
}
} // namespace testing_support

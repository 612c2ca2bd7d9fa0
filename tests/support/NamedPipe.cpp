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
    // A plain poll: short enough for finish() not to wait long, and nothing for a
    // sanitizer to doubt.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (! done)
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            timedOut = true;
            // Again and again: a call may open the pipe more than once.
            for (const auto& pipe : pipes)
                releasePipeReader (pipe);
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}

bool PipeWatchdog::finish()
{
    done = true;
    if (watcher.joinable())
        watcher.join();
    return ! timedOut;
}
} // namespace testing_support

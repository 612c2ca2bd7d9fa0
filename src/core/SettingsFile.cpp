#include "core/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace settings_file
{
namespace
{
std::mutex& processWriteLock()
{
    static std::mutex lock;
    return lock;
}

// Polls rather than std::timed_mutex's timed wait, which takes the lock through
// pthread_mutex_clocklock: ThreadSanitizer's runtime does not know that call, so it would
// miss the lock and report its release as a bug.
bool lockProcessWriteLock (std::chrono::steady_clock::time_point deadline)
{
    while (! processWriteLock().try_lock())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}

bool startsWithAt (const std::string& text, size_t position, const char* prefix)
{
    return text.compare (position, std::char_traits<char>::length (prefix), prefix) == 0;
}

bool hasDocumentType (const juce::String& text)
{
    return text.containsIgnoreCase ("<!DOCTYPE");
}

// The framework's parser loops for ever on a processing instruction inside an element;
// only the XML declaration at the very start is ours.
bool hasInnerProcessingInstruction (const juce::String& text)
{
    auto rest = text.trimStart();
    if (rest.startsWith ("<?xml"))
        rest = rest.fromFirstOccurrenceOf ("?>", false, false);
    return rest.contains ("<?");
}
} // namespace

juce::File makeProgramFolder (const juce::File& base)
{
    if (base == juce::File())
        return {};

    const auto folder = base.getChildFile ("Halvorine_Audio").getChildFile ("Tolvane_TK4_Control");
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder;
}

bool hasHomeFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory) != juce::File();
}

juce::File userConfigFolder()
{
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    if (xdg.startsWithChar ('/'))
        return juce::File (xdg);

    if (! hasHomeFolder())
        return {};

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

bool isNestingWithin (const std::string& text, int maxDepth)
{
    int depth = 0;
    size_t i = 0;
    const auto n = text.size();

    // Skips to just past the terminator; false when the text ends first.
    const auto skipPast = [&] (const char* terminator) {
        const auto end = text.find (terminator, i);
        if (end == std::string::npos)
            return false;
        i = end + std::char_traits<char>::length (terminator);
        return true;
    };

    while (i < n)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        if (i + 1 >= n)
            return true;

        if (text[i + 1] == '/')
        {
            depth = depth > 0 ? depth - 1 : 0;
            i += 2;
            continue;
        }

        if (startsWithAt (text, i, "<!--"))
        {
            i += 4;
            if (! skipPast ("-->"))
                return true;
            continue;
        }

        if (startsWithAt (text, i, "<![CDATA["))
        {
            i += 9;
            if (! skipPast ("]]>"))
                return true;
            continue;
        }

        if (text[i + 1] == '?' || text[i + 1] == '!')
        {
            if (! skipPast (">"))
                return true;
            continue;
        }

        // An opening tag: find its end outside quoted attribute values.
        char quote = 0;
        size_t j = i + 1;
        for (; j < n; ++j)
        {
            const auto c = text[j];
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
            {
                quote = c;
            }
            else if (c == '>')
            {
                break;
            }
        }

        if (j >= n)
            return true;

        if (text[j - 1] != '/' && ++depth > maxDepth)
            return false;

        i = j + 1;
    }

    return true;
}

bool isRegularFile (const juce::File& file)
{
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

std::optional<juce::MemoryBlock> readBytes (const juce::File& file, juce::int64 maxSize)
{
    if (file == juce::File())
        return std::nullopt;

    // Opened without waiting and checked before any read: a named pipe at the path would
    // otherwise hold the caller (a host loading the plug-in) until someone writes to it.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;

    struct stat info {};
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        ::close (fd);
        return std::nullopt;
    }

    // Read one byte past the limit, so that a file that grew since its size was asked
    // is still caught.
    juce::MemoryBlock bytes;
    const auto limit = static_cast<size_t> (maxSize) + 1;
    char buffer[8192];
    bool failed = false;
    while (bytes.getSize() < limit)
    {
        const auto wanted = std::min (sizeof (buffer), limit - bytes.getSize());
        const auto got = ::read (fd, buffer, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failed = true;
        if (got <= 0)
            break;
        bytes.append (buffer, static_cast<size_t> (got));
    }
    ::close (fd);

    if (failed || bytes.getSize() > static_cast<size_t> (maxSize))
        return std::nullopt;
    return bytes;
}

std::unique_ptr<juce::XmlElement> readXml (const juce::File& file)
{
    const auto bytes = readBytes (file, maxFileSize);
    if (! bytes)
        return nullptr;

    return parseXml (juce::String::createStringFromData (bytes->getData(), (int) bytes->getSize()));
}

std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text)
{
    if (text.isEmpty() || text.getNumBytesAsUTF8() > (size_t) maxFileSize || hasDocumentType (text)
        || hasInnerProcessingInstruction (text) || ! isNestingWithin (text.toStdString(), maxNestingDepth))
        return nullptr;

    return juce::XmlDocument::parse (text);
}

ScopedWriteLock::ScopedWriteLock (const juce::File& lockFile, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    ownsProcessLock = lockProcessWriteLock (deadline);

    fd = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;

    while (::flock (fd, LOCK_EX | LOCK_NB) != 0)
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            ::close (fd);
            fd = -1;
            return;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}

ScopedWriteLock::~ScopedWriteLock()
{
    if (fd >= 0)
    {
        ::flock (fd, LOCK_UN);
        ::close (fd);
    }

    if (ownsProcessLock)
        processWriteLock().unlock();
}
} // namespace settings_file

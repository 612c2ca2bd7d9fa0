#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// Safe reading and exclusive writing of a small XML file that several instances and
// processes share (settings.xml; preset files are read the same way).
namespace settings_file
{
// Larger files are not settings of ours.
constexpr juce::int64 maxFileSize = 1024 * 1024;
// The parser recurses per element; a deeper document is refused before it is parsed.
constexpr int maxNestingDepth = 32;

// The file's root element, or nullptr when the file is missing, unreadable, too large,
// too deeply nested, carries a document type declaration (whose entities the parser
// would expand) or is not well-formed XML.
std::unique_ptr<juce::XmlElement> readXml (const juce::File& file);

// The file's bytes, or nothing when it is not a readable regular file or holds more than
// maxSize bytes. Never reads more than one byte past maxSize, however large the file, and
// never waits: a named pipe or a device at the path is refused without being read.
std::optional<juce::MemoryBlock> readBytes (const juce::File& file, juce::int64 maxSize);

// Whether the path names a regular file (a symbolic link counts as what it points to).
// Only those are ours to read or copy: opening a named pipe waits for a writer.
bool isRegularFile (const juce::File& file);

// The program's folder under a per-user base folder (base / Halvorine_Audio /
// Tolvane_TK4_Control), made with its parents when missing; invalid when base is.
juce::File makeProgramFolder (const juce::File& base);

// Whether the system names a home folder; without one "~/..." names nothing.
bool hasHomeFolder();
// The per-user configuration folder, for the settings and the standalone program's
// properties alike: $XDG_CONFIG_HOME when it names an absolute path (the desktop's own
// rule, which the framework does not follow), else ~/.config; invalid without a home.
juce::File userConfigFolder();

// The text's root element, or nullptr when the text is too long, too deeply nested,
// carries a document type declaration or a processing instruction after the XML
// declaration, or is not well-formed XML. For any XML that comes
// from outside (settings, the host's saved state), before the recursive parser sees it.
std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text);

// Whether the XML text nests its elements no deeper than maxDepth. Approximate for
// malformed text, which the parser rejects anyway.
bool isNestingWithin (const std::string& text, int maxDepth);

// Held by every writer of one file while it re-reads, merges and replaces it: a lock
// within the process (POSIX file locks alone do not order two threads reliably) and an
// flock on a lock file beside the target (other processes). Waits at most timeoutMs for
// each; when the wait runs out the write goes ahead unlocked, so that a stuck writer
// never costs the user's change.
class ScopedWriteLock
{
public:
    ScopedWriteLock (const juce::File& lockFile, int timeoutMs);
    ~ScopedWriteLock();

    bool isLocked() const noexcept { return ownsProcessLock && fd >= 0; }

private:
    bool ownsProcessLock = false;
    int fd = -1;

    JUCE_DECLARE_NON_COPYABLE (ScopedWriteLock)
};
} // namespace settings_file

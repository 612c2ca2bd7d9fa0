/*
 * Tests for how GlobalSettings loads, edits and saves its XML settings file. Each test runs under
 * its own ScopedHome, so it starts with an empty configuration folder. A test builds one or more
 * GlobalSettings instances and changes the network discovery switch or the alternative names
 * stored per serial number. It then calls save() and checks the result, either by parsing the file
 * or by loading a new instance. Files that cannot be read, are too large or deep, are a named pipe
 * or have another root element are planted first with writeFile. Concurrency is tested with writer
 * threads and with child copies of this program, which find their role through two environment
 * variables.
 */
#include "core/GlobalSettings.h"
#include "core/SettingsFile.h"
#include "support/NamedPipe.h"
#include "support/ScopedHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using testing_support::NamedPipe;
using testing_support::PipeWatchdog;
using testing_support::ScopedEnvironmentVariable;
using testing_support::ScopedHome;

namespace
{
// Set in the environment of a child copy of this program, which then runs only the
// writer case below: the names it stores start with the prefix, and it writes into the
// parent's configuration folder (each test program runs under a fresh home of its own).
constexpr const char* writerPrefixVariable = "TK4_SETTINGS_WRITER_PREFIX";
constexpr const char* writerConfigVariable = "TK4_SETTINGS_WRITER_CONFIG";
// Each writer stores this many names and saves after every one, so 15 saves from each writer
// interleave with the saves of the others.
constexpr int namesPerWriter = 15;

// Fixture for tests that must plant or inspect the settings file directly, beside the
// GlobalSettings instances they create.
class GlobalSettingsTest : public ::testing::Test
{
protected:
    void writeFile (const juce::String& text)
    {
        // The folder is created here so a file can be planted before any GlobalSettings instance
        // exists.
        home.getSettingsFolder().createDirectory();
        // Written as 8-bit text with no byte-order mark and with line endings left unchanged, so
        // the file holds exactly the bytes of the test's text.
        ASSERT_TRUE (home.getSettingsFile().replaceWithText (text, false, false, nullptr));
    }

    // Returns null when the file is missing or does not parse, which is why callers assert
    // non-null first.
    std::unique_ptr<juce::XmlElement> readFile() const { return juce::parseXML (home.getSettingsFile()); }

    ScopedHome home;
};

// Example: prefix "A" and i = 3 store serial "A3" with the name "name A3". Calling save after
// every name gives concurrent writers as many chances as possible to overwrite each other's
// entries.
void storeNumberedNames (const juce::String& prefix, int count)
{
    GlobalSettings settings;
    for (int i = 0; i < count; ++i)
    {
        settings.setAlternativeDeviceName (prefix + juce::String (i), "name " + prefix + juce::String (i));
        settings.save();
    }
}
} // namespace

TEST_F (GlobalSettingsTest, WithoutAFileTheSwitchIsOffAndLookUpsEchoTheirText)
{
    GlobalSettings settings;

    // The constructor has already created the folder, even though no file exists yet.
    EXPECT_TRUE (home.getSettingsFolder().isDirectory());
    EXPECT_FALSE (home.getSettingsFile().exists()); // first written at the first change
    EXPECT_FALSE (settings.isNetworkDiscoveryEnabled());
    EXPECT_EQ (settings.getSettingsTree().getType().toString(), "globalSettings");
    // With no stored entry, each lookup returns its own argument, and any name counts as unique.
    EXPECT_EQ (settings.getAlternativeDeviceName ("SN-1"), "SN-1");
    EXPECT_EQ (settings.findSerialForDeviceName ("Studio"), "Studio");
    EXPECT_TRUE (settings.isDeviceNameUnique ("Studio"));
}

TEST_F (GlobalSettingsTest, SavedSwitchIsWrittenAsOneAndReadBackByANewInstance)
{
    {
        GlobalSettings settings;
        settings.setNetworkDiscoveryEnabled (true);
        settings.save();
    }

    const auto xml = readFile();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "globalSettings");
    // The switch is stored as the text "1", not "true".
    EXPECT_EQ (xml->getStringAttribute ("enableNetworkDiscovery"), "1");

    const auto text = home.getSettingsFile().loadFileAsString();
    // Pins the exact header bytes that the save writes, including the CRLF after the declaration.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

    GlobalSettings again;
    EXPECT_TRUE (again.isNetworkDiscoveryEnabled());
}

TEST_F (GlobalSettingsTest, HandWrittenSwitchValuesFollowTheBooleanReadingRules)
{
    const struct
    {
        const char* value;
        bool on;
    } cases[] = { { "1", true }, { "true", true }, { "yes", true }, { "YES", true }, { "2 units", true },
                  { "0", false }, { "", false }, { "banana", false }, { "false", false }, { "no", false } };

    // Each value is written into a fresh file and read by a fresh instance, so no case sees state
    // left by an earlier one. The failure message names the value.
    for (const auto& c : cases)
    {
        writeFile (juce::String ("<globalSettings enableNetworkDiscovery=\"") + c.value + "\"/>");
        GlobalSettings settings;
        EXPECT_EQ (settings.isNetworkDiscoveryEnabled(), c.on) << "value \"" << c.value << "\"";
    }
}

TEST_F (GlobalSettingsTest, ForeignRootAndUnknownContentAreCarriedAlong)
{
    writeFile ("<otherRoot colour=\"blue\"><keep a=\"b\"/></otherRoot>");
    GlobalSettings settings;
    // The root tag in the file is kept as the tree's type rather than being replaced by
    // "globalSettings".
    EXPECT_EQ (settings.getSettingsTree().getType().toString(), "otherRoot");
    EXPECT_FALSE (settings.isNetworkDiscoveryEnabled());

    settings.setAlternativeDeviceName ("SN-1", "Studio");
    settings.save();

    const auto xml = readFile();
    ASSERT_NE (xml, nullptr);
    // The save keeps the foreign root, its attribute and its unknown child, and adds the name list
    // beside them.
    EXPECT_EQ (xml->getTagName(), "otherRoot");
    EXPECT_EQ (xml->getStringAttribute ("colour"), "blue");
    EXPECT_NE (xml->getChildByName ("keep"), nullptr);
    const auto* names = xml->getChildByName ("alternativeDeviceNames");
    ASSERT_NE (names, nullptr);
    ASSERT_NE (names->getChildByName ("device"), nullptr);
    EXPECT_EQ (names->getChildByName ("device")->getStringAttribute ("deviceName"), "Studio");
}

TEST_F (GlobalSettingsTest, NameOperationsFollowTheStoredOrderAndExactText)
{
    GlobalSettings settings;
    settings.setAlternativeDeviceName ("SN-1", "Studio");
    settings.setAlternativeDeviceName ("SN-2", "Booth");
    settings.setAlternativeDeviceName ("SN-1", "Live room"); // replaced in place

    const auto names = settings.getSettingsTree().getChildWithName ("alternativeDeviceNames");
    // Replacing SN-1 keeps it at index 0 instead of appending a second entry.
    ASSERT_EQ (names.getNumChildren(), 2);
    EXPECT_EQ (names.getChild (0)["serialNumber"].toString(), "SN-1");
    EXPECT_EQ (names.getChild (0)["deviceName"].toString(), "Live room");
    EXPECT_EQ (names.getChild (1)["serialNumber"].toString(), "SN-2");

    EXPECT_EQ (settings.getAlternativeDeviceName ("SN-1"), "Live room");
    EXPECT_EQ (settings.getAlternativeDeviceName ("sn-1"), "sn-1"); // case counts
    EXPECT_EQ (settings.findSerialForDeviceName ("Booth"), "SN-2");
    EXPECT_EQ (settings.findSerialForDeviceName ("SN-3"), "SN-3"); // an ID maps to itself
    EXPECT_FALSE (settings.isDeviceNameUnique ("Live room")); // also for its own unit
    EXPECT_TRUE (settings.isDeviceNameUnique ("live room"));

    settings.removeAlternativeDeviceName ("SN-9"); // has none: nothing changes
    // names is a ValueTree handle that shares the instance's tree, so it sees the removal without
    // being fetched again.
    EXPECT_EQ (names.getNumChildren(), 2);
    settings.removeAlternativeDeviceName ("SN-1");
    EXPECT_EQ (settings.getAlternativeDeviceName ("SN-1"), "SN-1");
    EXPECT_EQ (names.getNumChildren(), 1);

    settings.save();
    GlobalSettings again;
    EXPECT_EQ (again.getAlternativeDeviceName ("SN-1"), "SN-1");
    EXPECT_EQ (again.getAlternativeDeviceName ("SN-2"), "Booth");
}

TEST_F (GlobalSettingsTest, HandEditedDuplicateNameFindsTheFirstUnit)
{
    writeFile ("<globalSettings><alternativeDeviceNames>"
               "<device serialNumber=\"SN-1\" deviceName=\"Twin\"/>"
               "<device serialNumber=\"SN-2\" deviceName=\"Twin\"/>"
               "</alternativeDeviceNames></globalSettings>");
    GlobalSettings settings;
    // Lookup by name walks the entries in stored order and returns the first match, while lookup
    // by serial still finds SN-2's own entry.
    EXPECT_EQ (settings.findSerialForDeviceName ("Twin"), "SN-1");
    EXPECT_EQ (settings.getAlternativeDeviceName ("SN-2"), "Twin");
}

TEST_F (GlobalSettingsTest, SaveWithoutAChangeStillWritesTheFile)
{
    GlobalSettings settings;
    // Removing an entry that does not exist changes nothing, yet the save that follows still
    // writes the file.
    settings.removeAlternativeDeviceName ("SN-1");
    settings.save();
    EXPECT_TRUE (home.getSettingsFile().existsAsFile());
}

TEST_F (GlobalSettingsTest, ASaveDoesNotCreateTheFolderAgain)
{
    GlobalSettings settings;
    // The folder is deleted after construction, so the save must not bring it back and no file
    // appears.
    ASSERT_TRUE (home.getSettingsFolder().deleteRecursively());
    settings.setNetworkDiscoveryEnabled (true);
    settings.save();
    EXPECT_FALSE (home.getSettingsFolder().exists());
}

TEST_F (GlobalSettingsTest, UnreadableFilesLoadTheDefaults)
{
    // 5000 nested "<a>" openings with no closing tags.
    const juce::String deep = juce::String::repeatedString ("<a>", 5000);
    const struct
    {
        const char* what;
        juce::String text;
    } cases[] = {
        { "empty", "" },
        { "truncated", "<globalSettings enableNetworkDiscovery=\"1\"><alternativeDeviceNames><dev" },
        { "not XML", "enableNetworkDiscovery=1\n" },
        { "nested deeper than any settings file", "<globalSettings enableNetworkDiscovery=\"1\">" + deep },
        { "entities from a document type",
          "<?xml version=\"1.0\"?><!DOCTYPE g [<!ENTITY x \"&x;&x;\">]><globalSettings enableNetworkDiscovery=\"1\" n=\"&x;\"/>" },
    };

    // Every case must give the default tree: switch off, root "globalSettings", no children.
    for (const auto& c : cases)
    {
        writeFile (c.text);
        GlobalSettings settings;
        EXPECT_FALSE (settings.isNetworkDiscoveryEnabled()) << c.what;
        EXPECT_EQ (settings.getSettingsTree().getType().toString(), "globalSettings") << c.what;
        EXPECT_EQ (settings.getSettingsTree().getNumChildren(), 0) << c.what;
    }
}

TEST_F (GlobalSettingsTest, OversizedFileLoadsTheDefaults)
{
    // The padding alone is maxFileSize bytes, so with the tag and attribute around it the file is
    // over the limit.
    writeFile ("<globalSettings enableNetworkDiscovery=\"1\" pad=\""
               + juce::String::repeatedString ("x", (int) settings_file::maxFileSize) + "\"/>");
    GlobalSettings settings;
    EXPECT_FALSE (settings.isNetworkDiscoveryEnabled());
}

TEST_F (GlobalSettingsTest, SavingOverAnUnreadableFileKeepsItsCopyBeside)
{
    // The text is cut off inside an attribute, so it cannot be parsed.
    const juce::String garbage = "<globalSettings><alternativeDeviceNames><device serialNumber=\"SN-1\" deviceN";
    writeFile (garbage);
    GlobalSettings settings;
    settings.setAlternativeDeviceName ("SN-2", "Booth");
    settings.save();

    // The unreadable file is kept beside the new one, byte for byte, and the new file holds the
    // fresh settings.
    const auto backup = home.getSettingsFolder().getChildFile ("settings.xml.bak");
    ASSERT_TRUE (backup.existsAsFile());
    EXPECT_EQ (backup.loadFileAsString(), garbage);

    GlobalSettings again;
    EXPECT_EQ (again.getAlternativeDeviceName ("SN-2"), "Booth");
}

TEST_F (GlobalSettingsTest, SavingOverAnEmptyFileKeepsNoCopy)
{
    // An empty file has nothing to keep, so no backup is written.
    writeFile ("");
    GlobalSettings settings;
    settings.setNetworkDiscoveryEnabled (true);
    settings.save();
    EXPECT_FALSE (home.getSettingsFolder().getChildFile ("settings.xml.bak").exists());
    EXPECT_TRUE (GlobalSettings().isNetworkDiscoveryEnabled());
}

TEST_F (GlobalSettingsTest, NamedPipeAtTheFileLoadsTheDefaultsAndASaveReplacesIt)
{
    const NamedPipe pipe (home.getSettingsFile());
    ASSERT_TRUE (pipe.isValid());

    // The watchdog is started before each step that touches the pipe; finish() reports whether
    // that step got through without blocking.
    PipeWatchdog loading ({ pipe.getFile() });
    GlobalSettings settings;
    EXPECT_TRUE (loading.finish()) << "loading waited for a writer of the pipe";
    EXPECT_FALSE (settings.isNetworkDiscoveryEnabled());
    EXPECT_EQ (settings.getSettingsTree().getType().toString(), "globalSettings");
    EXPECT_EQ (settings.getSettingsTree().getNumChildren(), 0);

    // A save re-reads the file before it writes: the pipe counts as unreadable there too.
    settings.setNetworkDiscoveryEnabled (true);
    PipeWatchdog saving ({ pipe.getFile() });
    settings.save();
    EXPECT_TRUE (saving.finish()) << "saving waited for a writer of the pipe";
    // After the save the path holds a regular file in place of the pipe. No backup is made,
    // because nothing was read from the pipe.
    EXPECT_FALSE (testing_support::isNamedPipe (home.getSettingsFile()));
    EXPECT_FALSE (home.getSettingsFolder().getChildFile ("settings.xml.bak").exists());
    EXPECT_TRUE (GlobalSettings().isNetworkDiscoveryEnabled());
}

TEST_F (GlobalSettingsTest, TwoInstancesKeepEachOthersChanges)
{
    // Both instances load before either one writes, so each save must merge with what the other
    // has saved.
    GlobalSettings first;
    GlobalSettings second;

    first.setAlternativeDeviceName ("SN-1", "Studio");
    first.save();
    second.setNetworkDiscoveryEnabled (true);
    second.save();
    second.setAlternativeDeviceName ("SN-2", "Booth");
    second.save();
    first.removeAlternativeDeviceName ("SN-3"); // none anywhere; the file is rewritten
    first.save();

    // A fresh reader sees all three changes, including SN-1, which was saved before second's saves
    // and must survive them.
    GlobalSettings reader;
    EXPECT_TRUE (reader.isNetworkDiscoveryEnabled());
    EXPECT_EQ (reader.getAlternativeDeviceName ("SN-1"), "Studio");
    EXPECT_EQ (reader.getAlternativeDeviceName ("SN-2"), "Booth");

    // A save also brings the other instance's saved state into this one.
    EXPECT_EQ (first.getAlternativeDeviceName ("SN-2"), "Booth");
    EXPECT_TRUE (first.isNetworkDiscoveryEnabled());

    // A removal removes only the named unit's entry from the file.
    second.removeAlternativeDeviceName ("SN-1");
    second.save();
    GlobalSettings afterRemoval;
    EXPECT_EQ (afterRemoval.getAlternativeDeviceName ("SN-1"), "SN-1");
    EXPECT_EQ (afterRemoval.getAlternativeDeviceName ("SN-2"), "Booth");
}

TEST_F (GlobalSettingsTest, SwitchWrittenIntoTheTreeDirectlyIsSavedAsAChange)
{
    GlobalSettings settings;
    // getSettingsTree gives a handle to the instance's own tree, so a property set on it is a
    // change that save writes.
    auto tree = settings.getSettingsTree();
    tree.setProperty ("enableNetworkDiscovery", true, nullptr);
    settings.save();
    EXPECT_TRUE (GlobalSettings().isNetworkDiscoveryEnabled());
}

TEST_F (GlobalSettingsTest, ConcurrentWritersInThreadsLoseNoName)
{
    // Each thread uses its own GlobalSettings instance on the same file; all 30 names must
    // survive.
    std::thread a ([] { storeNumberedNames ("A", namesPerWriter); });
    std::thread b ([] { storeNumberedNames ("B", namesPerWriter); });
    a.join();
    b.join();

    GlobalSettings reader;
    for (int i = 0; i < namesPerWriter; ++i)
    {
        EXPECT_EQ (reader.getAlternativeDeviceName ("A" + juce::String (i)), "name A" + juce::String (i));
        EXPECT_EQ (reader.getAlternativeDeviceName ("B" + juce::String (i)), "name B" + juce::String (i));
    }
}

TEST_F (GlobalSettingsTest, ConcurrentWriterProcessesLoseNoName)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    // The filter makes each child run only the writer case, which does nothing without the two
    // environment variables.
    const juce::StringArray command { self, "--gtest_filter=GlobalSettingsWriter.StoresNamesWhenAskedTo" };

    // The child processes inherit the environment at start. The config variable stays set for both
    // children, while the prefix variable is set only around each start, so each child gets its
    // own prefix.
    const ScopedEnvironmentVariable config (writerConfigVariable, home.getConfig().getFullPathName().toStdString());
    std::vector<std::unique_ptr<juce::ChildProcess>> writers;
    for (const auto* prefix : { "P", "Q" })
    {
        const ScopedEnvironmentVariable role (writerPrefixVariable, std::string (prefix));
        writers.push_back (std::make_unique<juce::ChildProcess>());
        // Flags of 0 mean the child's output is not captured.
        ASSERT_TRUE (writers.back()->start (command, 0));
    }
    // The parent writes its own "T" names while the children run, which gives three concurrent
    // writers.
    storeNumberedNames ("T", namesPerWriter);

    for (auto& writer : writers)
    {
        // Each child gets up to 120000 ms; an exit code of 0 means its writer case passed.
        ASSERT_TRUE (writer->waitForProcessToFinish (120000));
        EXPECT_EQ (writer->getExitCode(), 0u);
    }

    GlobalSettings reader;
    // 3 prefixes × 15 names = 45 entries must all be present.
    for (const auto* prefix : { "P", "Q", "T" })
        for (int i = 0; i < namesPerWriter; ++i)
            EXPECT_EQ (reader.getAlternativeDeviceName (prefix + juce::String (i)), "name " + juce::String (prefix) + juce::String (i));
}

// Runs only in the child copies started above.
TEST (GlobalSettingsWriter, StoresNamesWhenAskedTo)
{
    const char* prefix = std::getenv (writerPrefixVariable);
    const char* config = std::getenv (writerConfigVariable);
    if (prefix == nullptr || config == nullptr)
        GTEST_SKIP() << "runs only as a child of ConcurrentWriterProcessesLoseNoName";
    // Points this child's GlobalSettings at the parent's configuration folder, so all writers
    // share one file.
    const ScopedEnvironmentVariable xdg ("XDG_CONFIG_HOME", std::string (config));
    storeNumberedNames (prefix, namesPerWriter);
}

TEST (GlobalSettingsFolder, FollowsXdgConfigHomeElseHomeConfig)
{
    ScopedHome home;
    const auto elsewhere = home.getHome().getChildFile ("xdg");
    {
        const ScopedEnvironmentVariable xdg ("XDG_CONFIG_HOME", elsewhere.getFullPathName().toStdString());
        GlobalSettings settings;
        EXPECT_EQ (settings.getSettingsFile(), elsewhere.getChildFile ("Halvorine_Audio/Tolvane_TK4_Control/settings.xml"));
        // The constructor creates the whole folder chain under XDG_CONFIG_HOME.
        EXPECT_TRUE (settings.getSettingsFile().getParentDirectory().isDirectory());
    }
    {
        // Without the variable, the file falls back to the config folder under home.
        const ScopedEnvironmentVariable xdg ("XDG_CONFIG_HOME", std::nullopt);
        GlobalSettings settings;
        EXPECT_EQ (settings.getSettingsFile(), home.getSettingsFile());
    }
    {
        // A relative XDG_CONFIG_HOME is ignored and the same fallback applies.
        const ScopedEnvironmentVariable xdg ("XDG_CONFIG_HOME", std::string ("relative/path"));
        GlobalSettings settings;
        EXPECT_EQ (settings.getSettingsFile(), home.getSettingsFile());
    }
}

TEST (SettingsFileNesting, CountsOpenElementsOnly)
{
    // Depth here is 3 (a, c, d). The self-closed b adds nothing, and the "/>" inside c's attribute
    // value is not taken as a close.
    EXPECT_TRUE (settings_file::isNestingWithin ("<a><b/><c x=\"/>\"><d></d></c></a>", 3));
    // Four levels open at once exceed the limit of 2.
    EXPECT_FALSE (settings_file::isNestingWithin ("<a><b><c><d/></c></b></a>", 2));
    // Tags inside the comment and the CDATA section are not counted, so only a is open.
    EXPECT_TRUE (settings_file::isNestingWithin ("<a><!-- <b><c><d> --><![CDATA[<e><f>]]></a>", 1));
    EXPECT_TRUE (settings_file::isNestingWithin ("<a><b", 1)); // left to the parser
}

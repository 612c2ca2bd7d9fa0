/*
 * Checks the preset store against a real processor's parameter state, with the preset folder under
 * the fixture's own home folder. The fixture's helpers read and set plain or normalised values,
 * take a snapshot of every parameter, plant raw files the store would never write and list the
 * folder, hidden names included. Each test then drives the store through save, load, list, step or
 * reload and checks the files on disk, the parameter values and the current preset name. The cases
 * cover the folder's place and file layout, loading across channels, sorting, wrapping steps,
 * refused names, failed writes, hostile or foreign files, a named pipe, value parsing and two
 * concurrent writers.
 */
#include "core/ParameterModel.h"
#include "core/PresetStore.h"
#include "core/SettingsFile.h"
#include "processor/PluginProcessor.h"
#include "support/NamedPipe.h"
#include "support/ScopedHome.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>

using testing_support::ScopedHome;

namespace
{
using Values = std::map<std::string, float>;

// A processor with the real parameter model and a store on it, under a home of its own.
class PresetStoreTest : public ::testing::Test
{
protected:
    // The same state object the store was built on, so values set here are what the store saves
    // and what its loads overwrite.
    juce::AudioProcessorValueTreeState& state() { return processor.getParameterState(); }

    // Reads the plain value in the parameter's own units, such as dB or Hz, not the 0 to 1
    // position.
    float plain (const std::string& id) { return state().getRawParameterValue (id)->load(); }

    void setPlain (const std::string& id, float value)
    {
        // Converts through the parameter's own range, so callers can write values such as -7 dB
        // without knowing how the range is skewed.
        auto* parameter = state().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Takes a 0 to 1 position directly, which lets one value such as 0.8 be set on every control
    // whatever its range.
    void setNormalised (const std::string& id, float value) { state().getParameter (id)->setValueNotifyingHost (value); }

    Values allValues()
    {
        // Keyed by full parameter ID across both channels, so two snapshots compare entry by entry
        // whatever the order of the parameters.
        Values values;
        for (const auto* parameter : processor.getParameters())
            if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
                values[ranged->getParameterID().toStdString()] = plain (ranged->getParameterID().toStdString());
        return values;
    }

    // Every parameter except the listed ones has its value of `before`.
    void expectOnlyChanged (const Values& before, const std::vector<std::string>& changed)
    {
        const auto after = allValues();
        // Checked first so that a parameter that appears or vanishes fails here, before the at()
        // below could throw on an ID missing from after.
        ASSERT_EQ (after.size(), before.size());
        for (const auto& [id, value] : before)
            if (std::find (changed.begin(), changed.end(), id) == changed.end())
                EXPECT_EQ (after.at (id), value) << id;
    }

    // Taken from the store rather than rebuilt here, so every helper follows wherever the store
    // puts its presets; the first test pins that place.
    juce::File folder() const { return store.getPresetFolder(); }
    // Not getChildFile, which reads a name that starts with "~" as a home folder.
    juce::File fileFor (const juce::String& name) const { return juce::File (folder().getFullPathName() + "/" + name + ".preset"); }

    void writeRaw (const juce::String& name, const juce::String& text)
    {
        // Bypasses the store, so a test can plant broken, foreign or oversized text; the ASSERT
        // ends the test if the file cannot be written.
        ASSERT_TRUE (fileFor (name).replaceWithText (text, false, false, "\n"));
    }

    // Saves a preset from the left channel whose gain_lo marks it.
    void savePresetMarked (const juce::String& name, float gainLo)
    {
        // Each preset gets a distinct gain_lo value, so a later load shows by gain_lo_right which
        // file it read.
        setPlain ("gain_lo_left", gainLo);
        ASSERT_TRUE (store.savePreset (name, "left").wasOk());
    }

    juce::StringArray filesInFolder() const
    {
        juce::StringArray names;
        // The first pass skips hidden files, so a leftover temporary file whose name starts with a
        // dot would not show there.
        for (const auto& file : folder().findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false))
            names.add (file.getFileName());
        // The ".*" pattern picks up the names starting with a dot that the first pass skipped, so
        // a temporary file left behind makes the list differ.
        for (const auto& file : folder().findChildFiles (juce::File::findFilesAndDirectories, false, ".*"))
            names.add (file.getFileName());
        // A sort that heeds letter case, which keeps the expected lists in the tests fixed.
        names.sort (false);
        return names;
    }

    // Members are built in declaration order, so the home is in place before the store makes its
    // folder, and the processor exists before the store takes its state.
    ScopedHome home;
    AudioPluginAudioProcessor processor;
    PresetStore store { processor.getParameterState() };
};

// Builds one channel's full IDs, for example "gain_lo" with suffix "left" gives "gain_lo_left".
std::vector<std::string> channelIds (const std::string& suffix)
{
    std::vector<std::string> ids;
    for (const auto& base : eqParameterIds)
        ids.push_back (base + "_" + suffix);
    return ids;
}
} // namespace

TEST_F (PresetStoreTest, FolderIsMadeUnderTheUsersDocuments)
{
    // A fresh store has already made its folder under the fixture's home and has neither presets
    // nor a current name.
    EXPECT_EQ (folder(), home.getHome().getChildFile ("Documents/Halvorine_Audio/Tolvane_TK4_Control"));
    EXPECT_TRUE (folder().isDirectory());
    EXPECT_TRUE (store.getPresetList().isEmpty());
    EXPECT_TRUE (store.getCurrentPresetName().isEmpty());
}

TEST_F (PresetStoreTest, SavedFileHoldsEveryKeyOnceAndTheVersionLast)
{
    setPlain ("gain_lo_left", 5.0f);
    setPlain ("gain_lo_right", -7.0f);
    ASSERT_TRUE (store.savePreset ("Vocal", "left").wasOk());
    EXPECT_EQ (store.getCurrentPresetName(), "Vocal");

    const auto xml = juce::parseXML (fileFor ("Vocal"));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "HarmonicEqualizer");
    // 35 PARAM entries plus one VERSION entry, which must come last.
    ASSERT_EQ (xml->getNumChildElements(), 36);
    EXPECT_EQ (xml->getChildElement (35)->getTagName(), "VERSION");
    EXPECT_EQ (xml->getChildElement (35)->getStringAttribute ("value"), "1");
    EXPECT_TRUE (fileFor ("Vocal").loadFileAsString().contains ("\r\n")); // the framework's XML writer

    std::map<juce::String, juce::String> written;
    for (int i = 0; i < 35; ++i)
    {
        const auto* child = xml->getChildElement (i);
        EXPECT_EQ (child->getTagName(), "PARAM");
        // emplace returns false for an ID already seen, so a key written twice fails here.
        EXPECT_TRUE (written.emplace (child->getStringAttribute ("id"), child->getStringAttribute ("value")).second);
    }
    for (const auto& base : eqParameterIds)
        ASSERT_TRUE (written.count (base)) << base;
    for (const auto& base : dynamicsParameterIds)
        EXPECT_EQ (written.at (base), "") << base;
    // The right channel was set to -7, so 5 shows that only the named channel was saved.
    EXPECT_EQ (written.at ("gain_lo").getFloatValue(), 5.0f); // the left channel, not the right
    EXPECT_EQ (written.at ("lo").getFloatValue(), plain ("lo_left"));

    // Saving again under the same name replaces the file; the list does not grow.
    setPlain ("gain_lo_left", 3.0f);
    ASSERT_TRUE (store.savePreset ("Vocal", "left").wasOk());
    EXPECT_EQ (store.getPresetList(), juce::StringArray ("Vocal"));
    EXPECT_EQ (juce::parseXML (fileFor ("Vocal"))->getChildByAttribute ("id", "gain_lo")->getStringAttribute ("value").getFloatValue(), 3.0f);
    EXPECT_EQ (filesInFolder(), juce::StringArray ("Vocal.preset")); // no temporary file left behind
}

TEST_F (PresetStoreTest, PresetSavedFromTheLeftLoadsIntoTheRightOnly)
{
    // Every left control is moved to 0.8 so that saved values differ from the right channel's
    // current ones.
    for (const auto& id : channelIds ("left"))
        setNormalised (id, 0.8f);
    ASSERT_TRUE (store.savePreset ("Bright", "left").wasOk());

    const auto before = allValues();
    // Cleared so the name check afterwards shows that the load itself set it.
    store.getCurrentPresetNameValue() = juce::String();
    ASSERT_TRUE (store.loadPreset ("Bright", "right"));

    const auto right = channelIds ("right");
    // Only the right channel's IDs may differ; the left channel and all other parameters must keep
    // their values.
    expectOnlyChanged (before, right);
    for (const auto& base : eqParameterIds)
        EXPECT_EQ (plain (base + "_right"), before.at (base + "_left")) << base;
    EXPECT_EQ (store.getCurrentPresetName(), "Bright");
}

TEST_F (PresetStoreTest, ListIsSortedIgnoringCaseAndHoldsOnlyPresetsOfTheFolder)
{
    for (const auto* name : { "delta", "Charlie", "alpha.v2", "bravo", "Alpha" })
        writeRaw (name, "<HarmonicEqualizer/>");
    // A file named only ".preset" has no preset name and must not be listed.
    writeRaw ("", "<HarmonicEqualizer/>");        // ".preset": no name
    folder().getChildFile ("notes.txt").create(); // not a preset
    // A directory whose name ends in ".preset" and a file inside it: neither is listed, and the
    // folder is not searched below its top level.
    folder().getChildFile ("sub.preset").createDirectory();
    folder().getChildFile ("sub.preset/inner.preset").create();

    // Letter case is ignored in sorting, so "Alpha" comes before "alpha.v2", and "bravo" before
    // "Charlie".
    const juce::StringArray expected { "Alpha", "alpha.v2", "bravo", "Charlie", "delta" };
    EXPECT_EQ (store.getPresetList().joinIntoString ("|"), expected.joinIntoString ("|"));
}

TEST_F (PresetStoreTest, StepsThroughTheFolderWrappingAtBothEnds)
{
    struct Case
    {
        int presets;
        const char* current;
        const char* step;
        int expectedPosition;
        // expectedPosition is -1 whenever nothing loads.
        const char* expectedLoaded; // nullptr: nothing loaded
    };
    // The folder lists as alpha, Bravo, charlie (letter case ignored).
    const Case cases[] {
        { 0, "", "previous", -1, nullptr },       { 0, "", "next", -1, nullptr },
        { 0, "", "reload", -1, nullptr },         { 1, "", "previous", 0, "alpha" },
        { 1, "", "next", 0, "alpha" },            { 1, "alpha", "previous", 0, "alpha" },
        { 1, "alpha", "next", 0, "alpha" },       { 1, "alpha", "reload", 0, "alpha" },
        { 3, "alpha", "previous", 2, "charlie" }, { 3, "alpha", "next", 1, "Bravo" },
        { 3, "alpha", "reload", 0, "alpha" },     { 3, "charlie", "next", 0, "alpha" },
        { 3, "Bravo", "previous", 0, "alpha" },   { 3, "", "previous", 2, "charlie" },
        { 3, "", "next", 0, "alpha" },            { 3, "", "reload", -1, nullptr },
        { 3, "bravo", "next", 0, "alpha" }, // letter case counts: not found
        { 3, "bravo", "reload", -1, nullptr },
    };
    // Each preset's distinct gain_lo value, read back from gain_lo_right after a step.
    const std::map<juce::String, float> markers { { "alpha", 1.0f }, { "Bravo", 2.0f }, { "charlie", 3.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.presets) + " presets, current '" + c.current + "', " + c.step);
        // Presets from the previous case are removed so each case starts with exactly its own
        // files.
        for (const auto& file : folder().findChildFiles (juce::File::findFiles, false))
            file.deleteFile();
        // Saved in unsorted order, so the stepping order can only come from the store's
        // case-ignoring sort.
        const char* names[] { "charlie", "alpha", "Bravo" };
        for (const auto* name : names)
            if (c.presets == 3 || (c.presets == 1 && juce::String (name) == "alpha"))
                savePresetMarked (name, markers.at (name));

        // A value no preset holds, so it surviving shows that nothing was loaded.
        setPlain ("gain_lo_right", -9.0f);
        store.getCurrentPresetNameValue() = juce::String (c.current);

        const juce::String step (c.step);
        // For example, with three presets and "alpha" current at position 0, previous wraps to
        // position 2, "charlie"; with no current name, next gives 0 and previous gives the last,
        // while reload loads nothing and returns -1.
        const auto position = step == "previous" ? store.loadPreviousPreset ("right")
                              : step == "next"   ? store.loadNextPreset ("right")
                                                 : store.reloadCurrentPreset ("right");
        EXPECT_EQ (position, c.expectedPosition);
        if (c.expectedLoaded == nullptr)
        {
            EXPECT_EQ (plain ("gain_lo_right"), -9.0f);
            EXPECT_EQ (store.getCurrentPresetName(), juce::String (c.current));
        }
        else
        {
            EXPECT_EQ (plain ("gain_lo_right"), markers.at (c.expectedLoaded));
            EXPECT_EQ (store.getCurrentPresetName(), juce::String (c.expectedLoaded));
            // The returned position indexes the sorted list and names the preset that was loaded.
            EXPECT_EQ (store.getPresetList()[position], juce::String (c.expectedLoaded));
        }
    }
}

TEST_F (PresetStoreTest, NamesThatLeaveTheFolderOrHoldControlCharactersAreRefused)
{
    const char* refused[] { "", "   ", ".", "..", "../escape", "a/b", "/tmp/abs", "a\\b", "two\nlines", "tab\there", "del\x7f" };
    // A file one level above the preset folder, where "../escape" would resolve; it must stay
    // empty.
    home.getHome().getChildFile ("Documents/Halvorine_Audio/escape.preset").create();
    const auto before = allValues();
    // Set directly so that each refused call can be seen to leave the current name alone.
    store.getCurrentPresetNameValue() = juce::String ("Kept");

    for (const auto* name : refused)
    {
        SCOPED_TRACE (juce::String ("name '") + name + "'");
        const auto result = store.savePreset (name, "left");
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
        EXPECT_FALSE (store.loadPreset (name, "right"));
        EXPECT_EQ (store.getCurrentPresetName(), "Kept");
    }
    // No refused name may have created anything in the folder.
    EXPECT_TRUE (filesInFolder().isEmpty());
    EXPECT_FALSE (home.getHome().getChildFile ("Documents/Halvorine_Audio/escape.preset").getSize() > 0);
    expectOnlyChanged (before, {});

    // Names the file system takes as they are stay inside the folder, as typed.
    for (const juce::String name : { juce::String ("~root"), juce::String (" padded "), juce::String ("a..b"),
                                     juce::String (juce::CharPointer_UTF8 ("\xc3\x9cn\xc3\xaf" "code")) })
    {
        // "~root" is why fileFor avoids getChildFile; these names must be saved and loaded exactly
        // as typed.
        ASSERT_TRUE (store.savePreset (name, "left").wasOk()) << name;
        EXPECT_TRUE (fileFor (name).existsAsFile()) << name;
        EXPECT_TRUE (store.loadPreset (name, "right")) << name;
    }
    EXPECT_EQ (store.getPresetList().size(), 4);
}

TEST_F (PresetStoreTest, FailedWriteIsReportedAndKeepsTheCurrentName)
{
    savePresetMarked ("Old", 4.0f);

    // A folder in place of the file: the rename over it fails.
    fileFor ("Blocked").createDirectory();
    const auto blocked = store.savePreset ("Blocked", "left");
    EXPECT_TRUE (blocked.failed());
    EXPECT_TRUE (blocked.getErrorMessage().isNotEmpty());
    EXPECT_EQ (store.getCurrentPresetName(), "Old");
    EXPECT_TRUE (fileFor ("Blocked").isDirectory());
    EXPECT_EQ (filesInFolder(), juce::StringArray ({ "Blocked.preset", "Old.preset" }));

    // A name the file system cannot hold.
    const auto tooLong = store.savePreset (juce::String::repeatedString ("n", 300), "left");
    EXPECT_TRUE (tooLong.failed());
    EXPECT_EQ (store.getCurrentPresetName(), "Old");

    // The folder gone: a save does not make it again.
    ASSERT_TRUE (folder().deleteRecursively());
    // The store does not recreate a missing folder, and its error message names the folder's path.
    const auto noFolder = store.savePreset ("New", "left");
    EXPECT_TRUE (noFolder.failed());
    EXPECT_TRUE (noFolder.getErrorMessage().contains (folder().getFullPathName()));
    EXPECT_EQ (store.getCurrentPresetName(), "Old");
    EXPECT_FALSE (folder().exists());
}

TEST_F (PresetStoreTest, UnreadableOrForeignFilesChangeNothing)
{
    const auto validParams = juce::String ("<PARAM id=\"gain_lo\" value=\"6\"/>");
    juce::String deep;
    // One level more than the reader's nesting limit.
    for (int i = 0; i < settings_file::maxNestingDepth + 1; ++i)
        deep << "<PARAM>";
    juce::String large ("<HarmonicEqualizer>" + validParams);
    // The padding comment is 16 characters, so maxFileSize / 16 + 1 copies push the file past
    // maxFileSize.
    large << juce::String::repeatedString ("<!-- padding -->", (int) (settings_file::maxFileSize / 16) + 1) << "</HarmonicEqualizer>";

    // Each file carries a well-formed gain_lo entry of 6, so any load that accepted the file would
    // change gain_lo_right.
    const std::pair<const char*, juce::String> files[] {
        { "not xml", "HarmonicEqualizer gain_lo=6" },
        { "truncated", "<HarmonicEqualizer>" + validParams },
        { "empty", "" },
        { "doctype", "<?xml version=\"1.0\"?><!DOCTYPE HarmonicEqualizer [<!ENTITY six \"6\">]>"
                     "<HarmonicEqualizer><PARAM id=\"gain_lo\" value=\"&six;\"/></HarmonicEqualizer>" },
        { "external entity", "<!DOCTYPE HarmonicEqualizer SYSTEM \"file:///etc/passwd\"><HarmonicEqualizer>" + validParams + "</HarmonicEqualizer>" },
        { "too deep", "<HarmonicEqualizer>" + deep },
        { "too large", large },
        { "foreign root", "<globalSettings>" + validParams + "</globalSettings>" },
    };

    store.getCurrentPresetNameValue() = juce::String ("Kept");
    const auto before = allValues();
    for (const auto& [name, text] : files)
    {
        SCOPED_TRACE (name);
        writeRaw (name, text);
        EXPECT_FALSE (store.loadPreset (name, "right"));
        EXPECT_EQ (store.getCurrentPresetName(), "Kept");
    }
    // A name with no file behind it fails in the same way as the unreadable files.
    EXPECT_FALSE (store.loadPreset ("missing", "right"));
    expectOnlyChanged (before, {});
}

TEST_F (PresetStoreTest, NamedPipeInTheFolderIsNoPresetAndHoldsNothingUp)
{
    savePresetMarked ("Alpha", 2.0f);
    // A preset name whose file is a named pipe; opening it for reading could wait for a writer
    // that never comes.
    const testing_support::NamedPipe pipe (fileFor ("Pipe"));
    ASSERT_TRUE (pipe.isValid());
    setPlain ("gain_lo_right", -9.0f);

    // Were the pipe listed, the steps from "Alpha" would reach it.
    testing_support::PipeWatchdog watchdog ({ pipe.getFile() });
    const auto list = store.getPresetList();
    const auto loaded = store.loadPreset ("Pipe", "right");
    const auto next = store.loadNextPreset ("right");
    const auto previous = store.loadPreviousPreset ("right");
    const auto reloaded = store.reloadCurrentPreset ("right");
    // The watchdog reports failure if any of the calls above blocked on the pipe.
    ASSERT_TRUE (watchdog.finish()) << "a preset operation waited for a writer of the pipe";

    EXPECT_EQ (list, juce::StringArray ({ "Alpha" }));
    EXPECT_FALSE (loaded);
    // With only "Alpha" listed, next, previous and reload all come back to position 0 and load
    // Alpha's gain_lo of 2.
    EXPECT_EQ (next, 0);
    EXPECT_EQ (previous, 0);
    EXPECT_EQ (reloaded, 0);
    EXPECT_EQ (store.getCurrentPresetName(), "Alpha");
    EXPECT_EQ (plain ("gain_lo_right"), 2.0f);
}

TEST_F (PresetStoreTest, EntriesAreReadAsNumbersWithinTheParametersRange)
{
    const auto& gainRange = state().getParameter ("gain_mid_right")->getNormalisableRange();

    // Distinct starting values, so it shows which entries were applied, clamped or ignored.
    setPlain ("gain_lo_right", 2.0f);
    setPlain ("gain_mid_right", 3.0f);
    setPlain ("gain_hi_right", 4.0f);
    setPlain ("gain_input_right", 1.0f);
    const auto loBefore = plain ("lo_right");
    const auto before = allValues();

    writeRaw ("Mixed", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HarmonicEqualizer>"
                       // gain_lo missing
                       "<PARAM id=\"gain_mid\" value=\"1e9\"/>"     // clamped to the top
                       "<PARAM id=\"gain_hi\" value=\"-1e9\"/>"     // clamped to the bottom
                       "<PARAM id=\"gain_input\" value=\"nan\"/>"   // ignored
                       "<PARAM id=\"gain_output\" value=\" -2 \"/>"
                       "<PARAM id=\"lo\" value=\"abc\"/>"           // not a number: kept
                       "<PARAM id=\"hi\" value=\"\"/>"              // empty: kept
                       "<PARAM id=\"mid\" value=\"12kHz\"/>"        // trailing text: kept
                       "<PARAM id=\"in_button\" value=\"1\"/>"
                       "<PARAM id=\"lo_cut\" value=\"inf\"/>"       // clamped to the top
                       "<PARAM id=\"mode\" value=\"2\"/>"           // not a channel control
                       "<VERSION value=\"1\"/></HarmonicEqualizer>");

    // The load still succeeds when some entries are missing or unusable; only the valid ones are
    // applied.
    ASSERT_TRUE (store.loadPreset ("Mixed", "right"));
    EXPECT_EQ (store.getCurrentPresetName(), "Mixed");
    EXPECT_EQ (plain ("gain_lo_right"), 2.0f);
    EXPECT_EQ (plain ("gain_mid_right"), gainRange.end);
    EXPECT_EQ (plain ("gain_hi_right"), state().getParameter ("gain_hi_right")->getNormalisableRange().start);
    EXPECT_EQ (plain ("gain_input_right"), 1.0f);
    EXPECT_EQ (plain ("gain_output_right"), -2.0f);
    EXPECT_EQ (plain ("lo_right"), loBefore);
    EXPECT_EQ (plain ("in_button_right"), 1.0f);
    EXPECT_EQ (plain ("lo_cut_right"), state().getParameter ("lo_cut_right")->getNormalisableRange().end);
    // Exactly these five may change; missing, NaN, non-numeric, empty and trailing-text entries
    // keep their values, and "mode" is not a channel control, so it is never applied.
    expectOnlyChanged (before, { "gain_mid_right", "gain_hi_right", "gain_output_right", "in_button_right", "lo_cut_right" });
}

// Two instances (on JUCE's Linux VST3 wrapper, on two message threads) saving the same
// preset at once: the file is always one whole preset, and no temporary file stays.
TEST_F (PresetStoreTest, TwoWritersOfOnePresetLeaveOneWholeFile)
{
    // A second processor and store in the same fixture home, so both write into the same folder.
    AudioPluginAudioProcessor otherProcessor;
    PresetStore otherStore { otherProcessor.getParameterState() };
    // Opposite gains, so the file shows which writer finished last.
    setPlain ("gain_lo_left", 3.0f);
    auto* otherGain = otherProcessor.getParameterState().getParameter ("gain_lo_left");
    otherGain->setValueNotifyingHost (otherGain->convertTo0to1 (-3.0f));

    // Forty saves per thread make it likely that writes overlap.
    const auto writeMany = [] (PresetStore& writer) {
        for (int i = 0; i < 40; ++i)
            EXPECT_TRUE (writer.savePreset ("Shared", "left").wasOk());
    };
    std::thread first (writeMany, std::ref (store));
    std::thread second (writeMany, std::ref (otherStore));
    first.join();
    second.join();

    const auto xml = juce::parseXML (fileFor ("Shared"));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 36);
    const auto gain = xml->getChildByAttribute ("id", "gain_lo")->getStringAttribute ("value").getFloatValue();
    // Either whole preset may win, but never a mix of the two or a truncated file.
    EXPECT_TRUE (gain == 3.0f || gain == -3.0f) << gain;
    // Neither writer may leave a temporary file behind.
    EXPECT_EQ (filesInFolder(), juce::StringArray ("Shared.preset"));
}

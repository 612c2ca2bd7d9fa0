/*
 * Keeps one channel's parameter values as named XML files in a per-user folder. Saving copies the
 * channel's values from the parameter state into a tree, adds a version node and writes it through
 * a temporary file that is then renamed over the target; loading reads the file with the bounded
 * reader, writes its readable numbers into a copy of the state and replaces the state with it. The
 * neighbour loaders list the folder afresh on each call and step from the current name's position.
 */
#include "core/PresetStore.h"

#include "core/NameText.h"
#include "core/ParameterModel.h"
#include "core/ParameterTree.h"
#include "core/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace
{
// Root tag of a preset file; loadPreset refuses any other root.
const juce::Identifier presetRootType { "HarmonicEqualizer" };
// Appended after the PARAM nodes when saving; it carries no id property, so the id lookups in
// applyPresetToState never match it.
const juce::Identifier versionType { "VERSION" };

// The user's documents folder ($XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents):
// the framework's shared documents folder is /opt here, which a user cannot write.
juce::File userDocumentsFolder()
{
    // Without a home folder an invalid file is returned, and makeProgramFolder then returns an
    // invalid folder too.
    if (! settings_file::hasHomeFolder())
        return {};
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

// Writes beside the target and renames over it, so that a failed write never leaves a
// half-written preset, nor loses the one it was to replace. The temporary name does not
// end in the preset extension: other instances never list it.
juce::Result writeReplacing (const juce::XmlElement& xml, const juce::File& target)
{
    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        return juce::Result::fail ("The preset folder " + folder.getFullPathName() + " does not exist.");

    // A random name per write, so two writers in the same folder never share a temporary; the
    // leading dot hides it.
    const auto temporary = folder.getChildFile (".preset-" + juce::Uuid().toString() + ".tmp");
    {
        juce::FileOutputStream out (temporary);
        if (out.failedToOpen())
            return juce::Result::fail ("The file could not be written (" + out.getStatus().getErrorMessage() + ").");

        xml.writeTo (out);
        // Flush first, so a write error in the buffered tail shows in the status checked next.
        out.flush();
        if (out.getStatus().failed())
        {
            const auto reason = out.getStatus().getErrorMessage();
            temporary.deleteFile();
            return juce::Result::fail ("The file could not be written (" + reason + ").");
        }
    }

    // On POSIX, rename replaces an existing target in one step, so a reader sees either the old
    // preset or the new one.
    if (std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        const juce::String reason (std::strerror (errno));
        temporary.deleteFile();
        return juce::Result::fail ("The file could not be replaced (" + reason + ").");
    }
    return juce::Result::ok();
}

bool lessIgnoringCase (const juce::String& a, const juce::String& b)
{
    // Names that differ only in letter case still get one fixed order.
    const auto folded = a.compareIgnoreCase (b);
    // Example: "bass" and "Bass" fold equal, so the plain compare decides and "Bass" comes first,
    // as uppercase codes sort before lowercase.
    return folded != 0 ? folded < 0 : a.compare (b) < 0;
}
} // namespace

PresetStore::PresetStore (juce::AudioProcessorValueTreeState& parameterState)
    : apvts (&parameterState)
{
    presetKeys.insert (presetKeys.end(), eqParameterIds.begin(), eqParameterIds.end());
    presetKeys.insert (presetKeys.end(), dynamicsParameterIds.begin(), dynamicsParameterIds.end());
    createPresetFolder();
}

void PresetStore::createPresetFolder()
{
    // Invalid when there is no documents folder: nothing is listed or written then.
    folderPath = settings_file::makeProgramFolder (userDocumentsFolder());
}

juce::String PresetStore::checkPresetName (const juce::String& name)
{
    if (name.trim().isEmpty())
        return "The preset name is empty.";
    if (name == "." || name == "..")
        return "\"" + name + "\" is not a preset name.";
    if (name.containsAnyOf ("/\\"))
        return "A preset name cannot contain \"/\" or \"\\\".";
    if (containsControlCharacters (name))
        return "A preset name cannot contain line breaks or control characters.";
    return {};
}

juce::File PresetStore::presetFileFor (const juce::String& name) const
{
    // loadPreset relies on this check for its name: a refused name yields an invalid file and so
    // false.
    if (folderPath == juce::File() || checkPresetName (name).isNotEmpty())
        return {};

    // Not getChildFile: it reads a name that starts with "~" as a home folder.
    const juce::File file (folderPath.getFullPathName() + "/" + name + "." + fileExtension);
    if (file.getParentDirectory() != folderPath)
        return {};
    return file;
}

juce::StringArray PresetStore::getPresetList() const
{
    juce::StringArray names;
    if (folderPath == juce::File() || ! folderPath.isDirectory())
        return names;

    for (const auto& file : folderPath.findChildFiles (juce::File::findFiles, false, "*." + fileExtension))
    {
        // A named pipe is listed as a file, yet loading it would wait for a writer.
        if (! settings_file::isRegularFile (file))
            continue;

        // Up to the last dot: the framework's own rule keeps ".preset" whole as a hidden name.
        const auto name = file.getFileName().upToLastOccurrenceOf (".", false, false);
        if (checkPresetName (name).isEmpty())
            names.add (name);
    }

    // A total order keeps the list the same between calls for the same files, which loadNeighbour
    // relies on to find positions.
    std::sort (names.begin(), names.end(), lessIgnoringCase);
    return names;
}

juce::ValueTree PresetStore::createPresetTree (const juce::String& channelSuffix) const
{
    const auto state = apvts->copyState();

    juce::ValueTree preset (presetRootType);
    for (const auto& key : presetKeys)
    {
        // The state holds per-channel IDs of the form "<key>_left"; the preset stores the bare
        // key, so it loads into either channel.
        const auto parameter = state.getChildWithProperty (parameter_tree::idKey, juce::String (key) + "_" + channelSuffix);
        juce::ValueTree entry (parameter_tree::nodeType);
        entry.setProperty (parameter_tree::idKey, juce::String (key), nullptr);
        // A key with no parameter in the state, such as a reserved dynamics ID, is written with an
        // empty value.
        entry.setProperty (parameter_tree::valueKey, parameter.isValid() ? parameter.getProperty (parameter_tree::valueKey).toString() : juce::String(), nullptr);
        preset.appendChild (entry, nullptr);
    }
    return preset;
}

juce::ValueTree PresetStore::applyPresetToState (const juce::ValueTree& presetTree, const juce::String& channelSuffix) const
{
    // Works on a copy, so the live state changes only when the caller replaces it.
    auto state = apvts->copyState();

    for (const auto& key : presetKeys)
    {
        const auto parameterId = juce::String (key) + "_" + channelSuffix;
        auto target = state.getChildWithProperty (parameter_tree::idKey, parameterId);
        const auto* parameter = apvts->getParameter (parameterId);
        // Both are needed: the tree node takes the value, the parameter supplies the range.
        if (! target.isValid() || parameter == nullptr)
            continue;

        const auto entry = presetTree.getChildWithProperty (parameter_tree::idKey, juce::String (key));
        const auto number = entry.isValid() ? parameter_tree::readValue (entry.getProperty (parameter_tree::valueKey).toString()) : std::nullopt;
        if (! number.has_value())
            continue; // a missing or unreadable entry leaves the parameter as it is

        const auto& range = parameter->getNormalisableRange();
        // Example: with a range of -12 to 12, a stored 30 becomes 12 and -40 becomes -12.
        target.setProperty (parameter_tree::valueKey, std::clamp (*number, (double) range.start, (double) range.end), nullptr);
    }
    return state;
}

juce::Result PresetStore::savePreset (const juce::String& name, const juce::String& channelSuffix)
{
    if (const auto refused = checkPresetName (name); refused.isNotEmpty())
        return juce::Result::fail (refused);

    const auto file = presetFileFor (name);
    if (file == juce::File())
        return juce::Result::fail ("There is no preset folder.");

    auto preset = createPresetTree (channelSuffix);
    juce::ValueTree version (versionType);
    version.setProperty (parameter_tree::valueKey, formatVersion, nullptr);
    preset.appendChild (version, nullptr);

    const auto xml = preset.createXml();
    if (xml == nullptr)
        return juce::Result::fail ("The preset could not be built.");

    const auto written = writeReplacing (*xml, file);
    // The current name follows only a successful write, so a failed save keeps showing the preset
    // in use.
    if (written.wasOk())
        currentPresetName = name;
    return written;
}

bool PresetStore::loadPreset (const juce::String& name, const juce::String& channelSuffix)
{
    const auto file = presetFileFor (name);
    if (file == juce::File())
        return false;

    // The same bounded read as settings.xml: size, nesting depth, no document type.
    const auto xml = settings_file::readXml (file);
    // Well-formed XML with another root, such as another program's file given a preset name, is
    // refused here.
    if (xml == nullptr || ! xml->hasTagName (presetRootType.toString()))
        return false;

    const auto preset = juce::ValueTree::fromXml (*xml);
    if (! preset.isValid())
        return false;

    apvts->replaceState (applyPresetToState (preset, channelSuffix));
    currentPresetName = name;
    return true;
}

int PresetStore::loadNeighbour (Step step, const juce::String& channelSuffix)
{
    const auto list = getPresetList();
    const auto count = list.size();
    if (count == 0)
        return -1;

    // indexOf gives -1 when the current name is empty or no longer listed, e.g. after its file was
    // deleted.
    const auto current = list.indexOf (getCurrentPresetName(), false);
    auto position = current;
    if (step == Step::previous)
        position = current - 1 < 0 ? count - 1 : current - 1;
    else if (step == Step::next)
        position = current + 1 > count - 1 ? 0 : current + 1;

    // For reload the position stays at current, so an unlisted current name loads nothing and
    // returns -1.
    if (position >= 0)
        loadPreset (list[position], channelSuffix);
    return position;
}

int PresetStore::loadPreviousPreset (const juce::String& channelSuffix)
{
    return loadNeighbour (Step::previous, channelSuffix);
}

int PresetStore::loadNextPreset (const juce::String& channelSuffix)
{
    return loadNeighbour (Step::next, channelSuffix);
}

int PresetStore::reloadCurrentPreset (const juce::String& channelSuffix)
{
    return loadNeighbour (Step::reload, channelSuffix);
}

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

// The folder of preset files: one channel's seventeen controls under a name, in a file
// of its own, loadable into either channel by any instance on the computer. Each preset
// strip owns one store and passes its channel suffix ("left" or "right") to every call.
//
// Message thread only. The parameter state's lock is held while the state is copied and
// again while it is replaced; the store has no lock of its own and sends nothing to the
// unit.
class PresetStore
{
public:
    // The extension of every preset file, without its dot.
    static constexpr const char* presetFileExtension = "preset";

    explicit PresetStore (juce::AudioProcessorValueTreeState& parameterState);

    // Names the preset folder (the user's documents folder / Halvorine_Audio /
    // Tolvane_TK4_Control) and creates it, with its parents, when missing.
    void createPresetFolder();
    // Invalid when the system names no documents folder: nothing is listed or written.
    juce::File getPresetFolder() const { return folderPath; }

    // The presets directly in the folder, by name without the extension, sorted by name
    // ignoring letter case. Names that could not be loaded are left out.
    juce::StringArray getPresetList() const;

    // Writes the channel's values as the preset name, replacing a preset of that name.
    // The current name changes only once the file is written; on failure the result's
    // error message says why (for the user's message box) and nothing else changes.
    juce::Result savePreset (const juce::String& name, const juce::String& channelSuffix);
    // Loads the preset into the channel; false (and nothing changed) when the name is
    // refused, the file is missing, unreadable, too large or nested too deeply, or its
    // root is not a preset. Entries that are missing or not numbers leave their
    // parameter as it is; numbers outside a parameter's range are clamped to it.
    bool loadPreset (const juce::String& name, const juce::String& channelSuffix);

    // Load the neighbour of the current preset in a fresh list (wrapping around), or the
    // current one again, and return its position in that list; -1 when the list is empty
    // or, for reload, the current name is not in it. After a call the current name tells
    // which preset is loaded: select it by name in a list refilled from getPresetList.
    int loadPreviousPreset (const juce::String& channelSuffix);
    int loadNextPreset (const juce::String& channelSuffix);
    int reloadCurrentPreset (const juce::String& channelSuffix);

    // The preset tree ("HarmonicEqualizer" with one "PARAM" per key, no "VERSION") of the
    // channel's current values.
    juce::ValueTree createPresetTree (const juce::String& channelSuffix) const;
    // A copy of the parameter state with the preset's values on the channel; everything
    // else (the other channel, "mode", the unit choice) as it is.
    juce::ValueTree applyPresetToState (const juce::ValueTree& presetTree, const juce::String& channelSuffix) const;

    // The preset last saved or loaded through this store; empty at first. A Value, so
    // that a strip can follow it.
    juce::Value& getCurrentPresetNameValue() noexcept { return currentPresetName; }
    juce::String getCurrentPresetName() const { return currentPresetName.toString(); }

    // Why a preset name is refused, or empty when it is acceptable: it must name a file
    // directly in the preset folder (not empty after trimming, not "." or "..", no path
    // separator, no control character).
    static juce::String checkPresetName (const juce::String& name);

private:
    enum class Step
    {
        previous,
        next,
        reload
    };

    int loadNeighbour (Step step, const juce::String& channelSuffix);
    // The file of an acceptable name, always a direct child of the folder; an invalid
    // file otherwise.
    juce::File presetFileFor (const juce::String& name) const;

    juce::File folderPath;
    juce::String fileExtension { presetFileExtension };
    juce::Value currentPresetName { juce::var (juce::String()) };
    juce::AudioProcessorValueTreeState* apvts;
    juce::String formatVersion { "1" };
    // The base IDs a preset holds: the seventeen controls, then the reserved dynamics
    // IDs, which no parameter carries and which are always written empty.
    std::vector<std::string> presetKeys;

    JUCE_DECLARE_NON_COPYABLE (PresetStore)
};

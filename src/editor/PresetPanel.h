#pragma once

#include "core/PresetStore.h"
#include "editor/lookandfeel/ComboBoxLookAndFeel.h"
#include "editor/lookandfeel/TextButtonLookAndFeel.h"
#include "editor/widgets/MessageBoxes.h"
#include "link/IRemoteControl.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The preset strip of one channel: reset, previous, the preset list, next and save. A
// preset holds one channel's settings, so it loads into either strip's channel; every
// load ends with the unit being sent the whole control state. Message thread only.
class PresetPanel : public juce::Button::Listener,
                    public juce::ComboBox::Listener,
                    public juce::Component
{
public:
    PresetPanel (juce::AudioProcessorValueTreeState& state, const juce::String& channelSuffix);
    ~PresetPanel() override;

    // Once, after remoteControl is set: the four buttons; saveListener hears savePreset
    // (the editor, which then calls savePresetAs on this strip).
    void setupButtons (juce::Button::Listener* saveListener);
    // Once, with this strip's own presetBox: shows it filled with the folder's presets.
    void setupPresetBox (juce::ComboBox& box);
    // Bounds within the strip, which its parent makes 304 x 25.
    void layout();

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    // Opens the save dialog (JUCE's own browser where the system offers none). The saved
    // preset is selected here and listed in otherBox too, keeping otherBox's selection;
    // a failed save shows a message box naming the preset and the reason.
    void savePresetAs (juce::ComboBox& otherBox);
    // Refills box from the folder and keeps the entry it showed, if still there.
    void refreshPresetBox (juce::ComboBox& box);
    // Posts one SendFullState to the link, when there is one.
    void sendFullState();

    juce::ComboBox& getPresetBox() noexcept { return presetBox; }
    juce::Button& getSaveButton() noexcept { return savePreset; }
    PresetStore& getPresetStore() noexcept { return presetStore; }
    // The dialog of the last save, while it lives.
    juce::FileChooser* getFileChooser() noexcept { return fileChooser.get(); }

    // Set by the editor right after construction; the strip only posts to its queue.
    IRemoteControl* remoteControl = nullptr;

private:
    // The completion of the save dialog, with the file it returned (none when cancelled).
    void saveChosenFile (const juce::File& chosen, juce::ComboBox& otherBox);
    // Clears box, fills it with a fresh list and selects the entry reading exactly
    // selectedName (nothing when there is none); never notifies.
    void refillPresetBox (juce::ComboBox& box, const juce::String& selectedName);

    juce::DrawableButton presetButtonLeft { "presetButtonLeft", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize };
    juce::DrawableButton presetButtonRight { "presetButtonRight", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize };
    juce::DrawableButton savePreset { "savePreset", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize };
    juce::DrawableButton link { "link", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize };
    juce::ComboBox presetBox { "preset" };
    PresetStore presetStore;
    ComboBoxLookAndFeel boxLook;
    juce::String channelSuffix;
    std::unique_ptr<juce::FileChooser> fileChooser;
    TextButtonLookAndFeel buttonLook;
    OwnedDialogs dialogs;

    JUCE_DECLARE_NON_COPYABLE (PresetPanel)
};

// The preset name of a file chosen in the save dialog: its name without a trailing
// ".preset" (in any letter case), else the whole name. The folder plays no part.
juce::String presetNameFromChosenFile (const juce::File& chosen);

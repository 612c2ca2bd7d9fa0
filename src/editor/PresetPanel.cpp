/*
 * Connects one channel's preset strip to its PresetStore. Previous, next and reset load through
 * the store under channelSuffix, and choosing from the list loads the chosen name; each then
 * refills the list and posts a full-state command when remoteControl is set. Saving runs an
 * asynchronous file dialog whose result becomes a preset name; once saved, both this strip's list
 * and the other strip's list are refilled. Refills never notify, so they never loop back into
 * comboBoxChanged.
 */
#include "editor/PresetPanel.h"

#include "editor/widgets/Artwork.h"
#include "editor/widgets/SetUpHelpers.h"

namespace
{
// The store's file extension, as the dialog filters and a typed name may carry it.
const juce::String presetExtension = "." + juce::String (PresetStore::presetFileExtension);
} // namespace

PresetPanel::PresetPanel (juce::AudioProcessorValueTreeState& state, const juce::String& suffix)
    : presetStore (state), channelSuffix (suffix)
{
}

PresetPanel::~PresetPanel()
{
    // buttonLook and boxLook are declared after these components and so are destroyed first;
    // clearing them here stops the components from holding destroyed looks.
    for (auto* button : { &presetButtonLeft, &presetButtonRight, &savePreset, &link })
        button->setLookAndFeel (nullptr);
    presetBox.setLookAndFeel (nullptr);
}

void PresetPanel::setupButtons (juce::Button::Listener* saveListener)
{
    struct StripButton
    {
        juce::DrawableButton& button;
        const char* artwork;
        bool pictureWhenOn;
        juce::Button::Listener* listener;
    };
    const StripButton buttons[] { { presetButtonLeft, "dropdown_button_left_svg", true, this },
                                  { presetButtonRight, "dropdown_button_right_svg", true, this },
                                  { savePreset, "save_arrow_svg", true, saveListener },
                                  { link, "reset_arrow_svg", false, this } };
    for (const auto& entry : buttons)
    {
        const auto picture = makeArtwork (entry.artwork);
        // The link button gets no first image, only the plain one; savePreset reports to
        // saveListener and the rest report to this strip.
        setUpDrawableButton (entry.button, entry.pictureWhenOn ? picture.get() : nullptr, picture.get(), nullptr,
                             nullptr, buttonLook, false, entry.listener, *this);
        // The arrows join the list between them with square corners.
        if (&entry.button == &presetButtonLeft)
            presetButtonLeft.setConnectedEdges (juce::Button::ConnectedOnRight);
        else if (&entry.button == &presetButtonRight)
            presetButtonRight.setConnectedEdges (juce::Button::ConnectedOnLeft);
    }
}

void PresetPanel::setupPresetBox (juce::ComboBox& box)
{
    addAndMakeVisible (box);
    box.setLookAndFeel (&boxLook);
    box.setJustificationType (juce::Justification::centred);
    // The box is filled with nothing selected, so it shows its "Preset" text until a load or a
    // choice.
    refillPresetBox (box, {});
    box.addListener (this);
    box.setTextWhenNothingSelected ("Preset");
}

void PresetPanel::layout()
{
    // Left to right along 304 pixels: link at 0, a 2-pixel gap, the left arrow at 27, the list
    // from 52 to 252 touching both arrows, the right arrow to 277, another gap, and save from 279
    // to 304.
    link.setBounds (0, 0, 25, 25);
    presetButtonLeft.setBounds (27, 0, 25, 25);
    presetBox.setBounds (52, 0, 200, 25);
    presetButtonRight.setBounds (252, 0, 25, 25);
    savePreset.setBounds (279, 0, 25, 25);
}

void PresetPanel::buttonClicked (juce::Button* button)
{
    // A result below 0 leaves the refilled list with nothing selected.
    int loaded = -1;
    if (button == &presetButtonLeft)
        loaded = presetStore.loadPreviousPreset (channelSuffix);
    else if (button == &presetButtonRight)
        loaded = presetStore.loadNextPreset (channelSuffix);
    else if (button == &link)
        loaded = presetStore.reloadCurrentPreset (channelSuffix);
    else
        return;

    // The folder may have changed since the box was filled: refill it, so the entry
    // shown is the preset that was loaded, not whatever stands at its old position.
    refillPresetBox (presetBox, loaded >= 0 ? presetStore.getCurrentPresetName() : juce::String());
    sendFullState();
}

void PresetPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &presetBox)
        return;
    // Items carry IDs from 1, so ID 0 means nothing is selected, and then a blank name is passed
    // instead of the box text.
    presetStore.loadPreset (presetBox.getSelectedId() != 0 ? presetBox.getText() : juce::String(), channelSuffix);
    sendFullState();
}

void PresetPanel::sendFullState()
{
    if (remoteControl != nullptr)
        remoteControl->getCommandQueue().post (Command (CommandType::SendFullState, 0, 0.0f, 0, {}));
}

void PresetPanel::savePresetAs (juce::ComboBox& otherBox)
{
    // Held as a member because an asynchronous FileChooser must outlive its dialog; each new save
    // replaces the previous chooser.
    fileChooser = std::make_unique<juce::FileChooser> ("Enter the name of the preset.", presetStore.getPresetFolder(),
                                                       "*" + presetExtension);
    // JUCE's own browser needs to be told it picks files; a native dialog ignores it.
    const auto dialogFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;
    fileChooser->launchAsync (dialogFlags,
                              [panel = juce::Component::SafePointer<PresetPanel> (this),
                               other = juce::Component::SafePointer<juce::ComboBox> (&otherBox)] (const juce::FileChooser& chooser)
                              {
                                  // Either component may be deleted while the dialog is open; in
                                  // that case the result is dropped.
                                  if (panel != nullptr && other != nullptr)
                                      panel->saveChosenFile (chooser.getResult(), *other);
                              });
}

void PresetPanel::saveChosenFile (const juce::File& chosen, juce::ComboBox& otherBox)
{
    const auto name = presetNameFromChosenFile (chosen);
    if (name.isEmpty())
        return; // cancelled

    const auto saved = presetStore.savePreset (name, channelSuffix);
    if (saved.failed())
    {
        dialogs.showError ("Preset Not Saved",
                           "The preset \"" + name + "\" could not be saved. " + saved.getErrorMessage());
        return;
    }

    // Only a successful save reaches this point: this list selects the new name, and the other
    // list keeps whatever it showed.
    refillPresetBox (presetBox, name);
    refreshPresetBox (otherBox);
}

void PresetPanel::refreshPresetBox (juce::ComboBox& box)
{
    refillPresetBox (box, box.getSelectedId() != 0 ? box.getText() : juce::String());
}

void PresetPanel::refillPresetBox (juce::ComboBox& box, const juce::String& selectedName)
{
    box.clear (juce::dontSendNotification);
    const auto names = presetStore.getPresetList();
    box.addItemList (names, 1);
    // IDs start at 1, so item index i has ID i + 1. With names "A" and "B" and selectedName "B",
    // the index is 1 and the ID is 2; a name no longer listed gives -1, and nothing is selected.
    if (const auto index = names.indexOf (selectedName); index >= 0 && selectedName.isNotEmpty())
        box.setSelectedItemIndex (index, juce::dontSendNotification);
}

juce::String presetNameFromChosenFile (const juce::File& chosen)
{
    if (chosen == juce::File())
        return {};

    // Any other dot belongs to the name: cutting at it would save "Vocal 2.0" over "Vocal 2".
    const auto fileName = chosen.getFileName();
    // The length check keeps a file named only the extension whole, so it never yields a blank
    // name. The match ignores case, so "Vocal 2.0" followed by the extension in capitals still
    // gives "Vocal 2.0".
    if (fileName.length() > presetExtension.length() && fileName.endsWithIgnoreCase (presetExtension))
        return fileName.dropLastCharacters (presetExtension.length());
    return fileName;
}

/*
 * Runs the settings page's "Connected Hardware" box. It posts brightness and restore commands to
 * the CommandQueue and writes custom names into the global settings. setConnected passes the link
 * state to updateForDevice, which reloads the shown values when the selected unit changed. It
 * swaps the controls for the hint only when the link state flips. The slider shows the brightness
 * from the remote control's network snapshot, converted from a byte to a percent.
 */
#include "editor/HardwareSettings.h"

#include "core/BrightnessScale.h"
#include "editor/widgets/SetUpHelpers.h"
#include "link/CommandQueue.h"
#include "link/IDeviceManager.h"
#include "link/IRemoteControl.h"
#include "link/UnitProtocol.h"
#include "processor/DeviceStateHolder.h"

#include <BinaryData.h>

HardwareSettings::HardwareSettings (IRemoteControl& link, CommandQueue& queue, DeviceStateHolder& holder,
                                    IDeviceManager& manager)
    : remoteControl (link), commandQueue (queue), stateHolder (holder), deviceManager (manager)
{
    titleLabel.setFont (juce::Font (16.0f, juce::Font::bold));
    addAndMakeVisible (titleLabel);

    hintLabel.setFont (juce::Font (16.0f, juce::Font::italic));
    addAndMakeVisible (hintLabel);

    addAndMakeVisible (brightnessSlider);

    const auto resetArrow = juce::Drawable::createFromImageData (BinaryData::reset_arrow_svg, BinaryData::reset_arrow_svgSize);
    setUpDrawableButton (restoreButton, nullptr, resetArrow.get(), nullptr, nullptr, buttonLook, false, this, *this);
    restoreButton.setButtonText ({});

    restoreCaption.setText ("Restore Previous Hardware State", juce::dontSendNotification);
    addAndMakeVisible (restoreCaption);

    addAndMakeVisible (customNameEditor);
    customNameEditor.setTextToShowWhenEmpty ("Custom Name", juce::Colour (0xff808080));
    customNameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff3f4040));
    customNameEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
    customNameEditor.setInputRestrictions (maxCustomNameLength);

    applyButton.addListener (this);
    applyButton.setLookAndFeel (&buttonLook);
    applyButton.setConnectedEdges (juce::Button::ConnectedOnLeft);
    addAndMakeVisible (applyButton);

    // enabledState starts true, so this call sees a flip: it hides the controls and shows the hint
    // from the start.
    updateForDevice (false);
}

// buttonLook is declared after applyButton, so it is destroyed first. Detaching it keeps
// applyButton from pointing at a freed look-and-feel.
HardwareSettings::~HardwareSettings()
{
    applyButton.removeListener (this);
    restoreButton.removeListener (this);
    applyButton.setLookAndFeel (nullptr);
    restoreButton.setLookAndFeel (nullptr);
}

void HardwareSettings::resized()
{
    const auto w = getWidth();
    titleLabel.setBounds (0, 5, w - 20, 30);
    // The hint shares the title's row, and only one of them is visible at a time.
    hintLabel.setBounds (0, 5, w, 30);
    brightnessSlider.setBounds (0, 35, w - 20, 30);
    restoreButton.setBounds (10, 70, 25, 25);
    restoreCaption.setBounds (40, 70, 200, 25);
    customNameEditor.setBounds (10, 105, w - 100, 24);
    applyButton.setBounds (w - 90, 105, 70, 25);
}

void HardwareSettings::setConnected (bool connected)
{
    updateForDevice (connected);
}

void HardwareSettings::updateForDevice (bool connected)
{
    // A change of selected unit reloads the values even when the link state stays the same.
    // lastDevice then records the unit so it reloads only once.
    if (const auto selected = deviceManager.getSelectedDevice(); selected != lastDevice)
    {
        refreshFromDevice();
        lastDevice = selected;
    }

    // Returning when nothing flipped keeps the once-a-second call from reloading. Without this, a
    // slider the user is dragging would be reset every second.
    if (connected == enabledState)
        return;

    enabledState = connected;
    for (auto* child : std::initializer_list<juce::Component*> { &titleLabel, &brightnessSlider.getSlider(),
                                                                 &brightnessSlider.getCaption(), &restoreButton,
                                                                 &restoreCaption, &customNameEditor, &applyButton })
        child->setEnabled (connected);
    // The title and the hint share their place: only one of them shows.
    for (auto* child : std::initializer_list<juce::Component*> { &titleLabel, &brightnessSlider, &restoreButton,
                                                                 &restoreCaption, &customNameEditor, &applyButton })
        child->setVisible (connected);
    hintLabel.setVisible (! connected);

    // Reloading on each connect shows the newly linked unit's brightness.
    if (connected)
        refreshFromDevice();
}

void HardwareSettings::refreshFromDevice()
{
    const auto reported = remoteControl.getNetworkInfoSnapshot();
    // Without notification: showing the unit's value must not send it back.
    brightnessSlider.getSlider().setValue (brightnessByteToPercent (reported.brightness), juce::dontSendNotification);
    // The name field is emptied on each reload, so a name is always typed fresh rather than shown.
    customNameEditor.setText ({}, true);
}

void HardwareSettings::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &brightnessSlider.getSlider())
        return;

    // The percent is converted back to the unit's byte, which is sent as the command's float
    // value. Every slider change posts one command, so a drag posts many.
    const auto byte = brightnessPercentToByte (slider->getValue());
    commandQueue.post ({ CommandType::SetBrightness, brightnessControlIndex, static_cast<float> (byte), 0, {} });
}

void HardwareSettings::buttonClicked (juce::Button* button)
{
    if (button == &restoreButton)
        commandQueue.post ({ CommandType::RestoreDeviceState, 0, 0.0f, 0, {} });
    else if (button == &applyButton)
        applyCustomName();
}

void HardwareSettings::applyCustomName()
{
    // As typed: blanks around the name are the user's choice.
    const auto name = customNameEditor.getText();
    const auto unit = deviceManager.getSelectedDevice();

    // Only a failure is reported, with the message from applyCustomName. A success changes nothing
    // on screen, and the editor's input is capped at maxCustomNameLength characters.
    if (const auto result = stateHolder.getGlobalSettings().applyCustomName (unit, name); result.failed())
        dialogs.showError ("Custom Name Error", result.getErrorMessage());
}

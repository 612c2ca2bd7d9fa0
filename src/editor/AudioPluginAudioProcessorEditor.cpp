#include "editor/AudioPluginAudioProcessorEditor.h"

#include "editor/AboutBox.h"
#include "editor/StatusLine.h"
#include "editor/widgets/Artwork.h"
#include "link/ConnectionStatusText.h"
#include "processor/PluginProcessor.h"

#include <cmath>
#include <optional>

namespace
{
// The scale box's text as a factor: the number before the first "%", or nothing when
// that is no plain decimal number above zero. A zero or negative factor would make
// every window of the process unusable.
std::optional<float> scaleFactorFromText (const juce::String& text)
{
    const auto number = text.upToFirstOccurrenceOf ("%", false, false).trim();
    if (number.isEmpty() || ! number.containsOnly ("0123456789.") || number.indexOfChar ('.') != number.lastIndexOfChar ('.'))
        return std::nullopt;
    const auto factor = number.getDoubleValue() / 100.0;
    if (! std::isfinite (factor) || factor <= 0.0)
        return std::nullopt;
    return static_cast<float> (factor);
}

const juce::StringArray scaleChoices { "70%", "80%", "90%", "100%", "110%", "120%", "130%", "140%", "150%" };
constexpr int scaleChoiceAtOpen = 4; // "100%"
} // namespace

AudioPluginAudioProcessorEditor::AudioPluginAudioProcessorEditor (AudioPluginAudioProcessor& owner,
                                                                  juce::AudioProcessorValueTreeState& state,
                                                                  IRemoteControl* remoteControl,
                                                                  const std::map<int, std::string>* controlMap,
                                                                  IDeviceManager* devices)
    : juce::AudioProcessorEditor (owner),
      processor (owner),
      parameterState (state),
      controlIndexToParameterId (controlMap),
      channelPage (state),
      link (remoteControl),
      deviceManager (devices),
      deviceSelector (*devices, owner.getDeviceStateHolder()),
      tabs (remoteControl->getNetworkControl()),
      leftPresets (state, "left"),
      rightPresets (state, "right"),
      modeButtons (state),
      settingsTab (*remoteControl, remoteControl->getCommandQueue(), owner.getDeviceStateHolder(), *devices)
{
    setUpInfoLabel (infoLabel, *this);

    setSize (baseWidth, baseHeight);

    channelPage.getLeftChannel().initialise (this);
    channelPage.getRightChannel().initialise (this);

    for (auto* strip : { &leftPresets, &rightPresets })
    {
        strip->remoteControl = link;
        strip->setupButtons (this);
        strip->setupPresetBox (strip->getPresetBox());
    }

    setupHeaderAndTabs();

    parameterState.addParameterListener ("mode", this);
    // The buttons and the channel page show the saved mode shortly after opening.
    triggerAsyncUpdate();

    startTimer (1000);
}

AudioPluginAudioProcessorEditor::~AudioPluginAudioProcessorEditor()
{
    // After this no thread calls parameterChanged, and no update is left to run.
    parameterState.removeParameterListener ("mode", this);
    cancelPendingUpdate();
    stopTimer();
    scaleBox.setLookAndFeel (nullptr);
    logoButton.setLookAndFeel (nullptr);
    tabs.setLookAndFeel (nullptr);
}

void AudioPluginAudioProcessorEditor::setupHeaderAndTabs()
{
    modeButtons.setupButtons (*this, this);
    addAndMakeVisible (deviceSelector);
    setupScaleBox();

    addAndMakeVisible (logoButton);
    logoButton.setLookAndFeel (&logoLook);
    logoButton.addListener (this);
    logoButton.setClickingTogglesState (false);
    if (const auto logo = makeArtwork ("logo_svg"))
        logoButton.setImages (logo.get(), logo.get(), nullptr, nullptr, logo.get(), logo.get());

    addAndMakeVisible (tabs);
    tabs.setOutline (0);
    tabs.setLookAndFeel (&tabLook);
    tabs.getTabbedButtonBar().setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colour (separatorColour));
    // The pages are members of the editor; the container only shows them.
    tabs.addTab ("HarmonicEQ", juce::Colour (backgroundColour), &channelPage, false);
    tabs.addTab ("Settings", juce::Colour (backgroundColour), &settingsTab, false);

    addAndMakeVisible (leftPresets);
    addAndMakeVisible (rightPresets);
    addAndMakeVisible (modeButtons);
}

void AudioPluginAudioProcessorEditor::setupScaleBox()
{
    addAndMakeVisible (scaleBox);
    scaleBox.setLookAndFeel (&boxLook);
    scaleBox.setJustificationType (juce::Justification::centred);
    scaleBox.addListener (this);
    scaleBox.setSelectedId (1, juce::sendNotificationAsync);
    for (int i = 0; i < scaleChoices.size(); ++i)
        scaleBox.addItem (scaleChoices[i], i + 1);
    // Both notifications arrive as one, with "100%": every editor opens at 100 %.
    scaleBox.setSelectedId (scaleChoiceAtOpen, juce::sendNotificationAsync);
    for (const auto* corner : { "curveTopLeft", "curveTopRight", "curveBottomLeft", "curveBottomRight" })
        scaleBox.getProperties().set (corner, true);
}

void AudioPluginAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
    g.setColour (juce::Colour (separatorColour));
    // One whole pixel row: a line centred on y = 644 would smear over two rows.
    g.fillRect (0, baseHeight - 36, baseWidth, 1);
}

void AudioPluginAudioProcessorEditor::resized()
{
    constexpr int W = baseWidth, H = baseHeight;
    channelPage.layoutChannelPage();
    leftPresets.layout();
    rightPresets.layout();

    logoButton.setBounds (25, 0, 80, 75);
    deviceSelector.setBounds (450, 5, 640, 25);
    leftPresets.setBounds (135, 42, 304, 25);
    rightPresets.setBounds (685, 42, 304, 25);
    modeButtons.getDualMonoButton().setBounds (499, 42, 40, 25);
    modeButtons.getStereoButton().setBounds (541, 42, 40, 25);
    modeButtons.getMidSideButton().setBounds (583, 42, 40, 25);
    tabs.setBounds (0, 80, W, H - 120);
    scaleBox.setBounds (W - 85, H - 30, 80, 25);
    infoLabel.setBounds (2, H - 33, 800, 30);
}

void AudioPluginAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // A preset saved from one strip is listed in both.
    if (button == &leftPresets.getSaveButton())
        leftPresets.savePresetAs (rightPresets.getPresetBox());
    if (button == &rightPresets.getSaveButton())
        rightPresets.savePresetAs (leftPresets.getPresetBox());
    modeButtons.modeButtonClicked (*button, channelPage);
    if (button == &logoButton)
        dialogs.show (makeAboutBoxOptions().withAssociatedComponent (this));
}

void AudioPluginAudioProcessorEditor::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &scaleBox)
        return;
    const auto factor = scaleFactorFromText (scaleBox.getText());
    if (! factor)
        return;
    // Process-wide: every editor in the process and the standalone window follow it.
    juce::Desktop::getInstance().setGlobalScaleFactor (*factor);
    setSize (baseWidth, baseHeight);
}

void AudioPluginAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float)
{
    if (parameterID == "mode")
        triggerAsyncUpdate();
}

void AudioPluginAudioProcessorEditor::handleAsyncUpdate()
{
    // The parameter's value now, not the one of the call that asked: changes from
    // several threads may have come since.
    if (auto* mode = parameterState.getParameter ("mode"))
        setMode (static_cast<int> (mode->convertFrom0to1 (mode->getValue())));
}

void AudioPluginAudioProcessorEditor::setMode (int mode)
{
    modeButtons.showMode (mode, channelPage);
}

void AudioPluginAudioProcessorEditor::updateStatusLabel()
{
    const auto line = makeConnectionStatusLine (*link);
    if (! line.isWarning)
    {
        setInfoText (infoLabel, line.text);
        return;
    }
    infoLabel.setColour (juce::Label::textColourId, juce::Colour (status_line::warningColour));
    infoLabel.setText (line.text, juce::dontSendNotification);
}

void AudioPluginAudioProcessorEditor::timerCallback()
{
    auto& hardwareSection = settingsTab.getHardwareSettings();
    auto& networkSection = settingsTab.getNetworkSettings();
    // USB wins when both links are up.
    const auto usbUp = link->isUsbConnected();
    const auto networkUp = ! usbUp && link->getNetworkControl().isConnected();
    if (usbUp || networkUp)
    {
        updateStatusLabel();
        hardwareSection.setConnected (true);
        // The unit's own network settings travel over USB only.
        networkSection.setConnected (usbUp && processor.getDeviceStateHolder().isNetworkDiscoveryEnabled());
        // A unit chosen in a restored state is connected: nothing is pending any more.
        deviceManager->clearPendingDevice();
    }
    else
    {
        // The pending choice survives, so that the unit is still connected once found.
        setInfoText (infoLabel, "Disconnected");
        hardwareSection.setConnected (false);
        networkSection.setConnected (false);
    }
    deviceSelector.refresh();
}

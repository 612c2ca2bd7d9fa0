#pragma once

#include "editor/CustomTabbedComponent.h"
#include "editor/DeviceComboBoxManager.h"
#include "editor/HarmonicEqPanel.h"
#include "editor/ModeController.h"
#include "editor/PresetPanel.h"
#include "editor/QueuedXEventWake.h"
#include "editor/SettingsTab.h"
#include "editor/lookandfeel/ButtonLookAndFeel.h"
#include "editor/lookandfeel/ComboBoxLookAndFeel.h"
#include "editor/lookandfeel/TabLookAndFeel.h"
#include "editor/widgets/MessageBoxes.h"
#include "link/IDeviceManager.h"
#include "link/IRemoteControl.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <string>

class AudioPluginAudioProcessor;

// The plug-in's window: a header (logo, device selector, preset strips, mode buttons),
// the tabs with the channel page and the settings page, and a status line with the
// scale box. A 1000 ms timer keeps the status line, the settings sections and the
// device selector in step with the hardware link.
//
// Message thread only, except parameterChanged. The processor, its parameter state,
// the link and the device manager are handed in, outlive the editor and are not owned.
class AudioPluginAudioProcessorEditor : public juce::AudioProcessorEditor,
                                        public juce::Button::Listener,
                                        public juce::ComboBox::Listener,
                                        public juce::AudioProcessorValueTreeState::Listener,
                                        public juce::Timer,
                                        private juce::AsyncUpdater
{
public:
    AudioPluginAudioProcessorEditor (AudioPluginAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameterState,
                                     IRemoteControl* link, const std::map<int, std::string>* controlIndexToParameterId,
                                     IDeviceManager* deviceManager);
    ~AudioPluginAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    // Whichever thread changed the parameter, the host's audio thread included: only
    // asks the message thread for one update, which reads the mode then; allocates
    // nothing, and a burst of changes gives one update.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    // Message thread: shows the mode on the buttons and the channel page.
    void setMode (int mode);

    // Message thread, every 1000 ms.
    void timerCallback() override;

    static constexpr int baseWidth = 1110;
    static constexpr int baseHeight = 680;

    static constexpr juce::uint32 backgroundColour = 0xff2b2b2b;
    static constexpr juce::uint32 separatorColour = 0xff3f4040;

private:
    void setupHeaderAndTabs();
    void setupScaleBox();
    void updateStatusLabel();
    void handleAsyncUpdate() override;

    AudioPluginAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameterState;
    const std::map<int, std::string>* controlIndexToParameterId;

    // Before every component, so that the hooks outlive them all.
    QueuedXEventWake queuedXEventWake;
    HarmonicEqPanel channelPage;
    ButtonLookAndFeel logoLook;
    ComboBoxLookAndFeel boxLook;
    IRemoteControl* link;
    IDeviceManager* deviceManager;
    DeviceComboBoxManager deviceSelector;
    juce::ComboBox scaleBox { "scaling" };
    juce::DrawableButton logoButton { "settingsButton", juce::DrawableButton::ImageFitted };
    juce::Label infoLabel;
    TabLookAndFeel tabLook;
    CustomTabbedComponent tabs;
    PresetPanel leftPresets;
    PresetPanel rightPresets;
    ModeController modeButtons;
    SettingsTab settingsTab;
    // The about boxes.
    OwnedDialogs dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPluginAudioProcessorEditor)
};

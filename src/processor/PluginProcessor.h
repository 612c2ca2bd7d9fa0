/*
 * The processor owns, in dependency order, the control map, the parameter state, the link, the
 * notifier thread, the device manager and the state holder. Parameter changes from any thread
 * reach parameterChanged. In Stereo it drops right-channel changes and hands the rest to the link;
 * leaving Stereo also posts a full-state request. Save and restore go through the state holder,
 * and a one-second timer drives the device manager.
 */
#pragma once

#include "processor/DeviceStateHolder.h"
#include "core/ParameterModel.h"
#include "core/ParameterStateLifetime.h"
#include "link/DeviceManager.h"
#include "link/DeviceNotifier.h"
#include "link/RemoteControl.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>
#include <string>

// One plug-in instance. The unit does the audio: the processor passes it through
// unaltered, presents the unit's controls as parameters, hands every change to its
// hardware link and drives the device manager once a second.
class AudioPluginAudioProcessor : public juce::AudioProcessor,
                                  public juce::AudioProcessorValueTreeState::Listener,
                                  public juce::Timer
{
public:
    AudioPluginAudioProcessor();
    ~AudioPluginAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Whichever thread changed the parameter, the host's audio thread included.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    // Message thread.
    void timerCallback() override;

    DeviceStateHolder& getDeviceStateHolder() noexcept { return deviceStateHolder; }
    IRemoteControl& getRemoteControl() noexcept { return remoteControl; }
    IDeviceManager& getDeviceManager() noexcept { return deviceManager; }

    juce::AudioProcessorValueTreeState& getParameterState() noexcept { return apvts; }
    const std::map<int, std::string>& getControlIndexToParameterId() const noexcept { return controlIndexToParameterId; }

private:
    // Static because the base class constructor needs it before any member exists.
    static BusesProperties stereoInAndOut();
    void sendToUnit (const juce::String& parameterID, float value);
    // Static because the apvts initializer calls it. It fills the parameter table and the map,
    // then builds the layout.
    static juce::AudioProcessorValueTreeState::ParameterLayout prepareParameterLayout (std::map<int, std::string>& controlIndexToParameterId);

    // Declared before apvts so that it exists when apvts's initializer fills it; members are built
    // in declaration order.
    std::map<int, std::string> controlIndexToParameterId;
    juce::AudioProcessorValueTreeState apvts;
    ParameterStateLifetime apvtsLifetime { apvts };
    // Looked up once by the id "mode". A normalised value strictly between 0 and 1 counts as
    // Stereo.
    juce::RangedAudioParameter* modeParameter = nullptr;
    std::atomic<bool> modeWasStereo { false }; // the mode last passed to the link
    // Each of these members takes references to earlier ones, so they are destroyed in reverse:
    // the state holder first, the link last.
    RemoteControl remoteControl;
    DeviceNotifier deviceNotifier;
    DeviceManager deviceManager;
    DeviceStateHolder deviceStateHolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPluginAudioProcessor)
};

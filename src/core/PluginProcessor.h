/*
 * Declares the processor, which owns the parameter state and the map from control index to
 * parameter ID that callers read through the two accessors. The member order matters: the map is
 * constructed first so the layout step can fill it, and the lifetime token comes after the state
 * so it expires before the state is destroyed.
 */
#pragma once

#include "core/ParameterModel.h"
#include "core/ParameterStateLifetime.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <string>

// One plug-in instance. The unit does the audio: the processor passes it through
// unaltered and presents the unit's controls as parameters.
class AudioPluginAudioProcessor : public juce::AudioProcessor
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

    juce::AudioProcessorValueTreeState& getParameterState() noexcept { return apvts; }
    const std::map<int, std::string>& getControlIndexToParameterId() const noexcept { return controlIndexToParameterId; }

private:
    static BusesProperties stereoInAndOut();
    // Static, so it can run inside the initialiser list before apvts exists; it fills the map it
    // is given.
    static juce::AudioProcessorValueTreeState::ParameterLayout prepareParameterLayout (std::map<int, std::string>& controlIndexToParameterId);

    std::map<int, std::string> controlIndexToParameterId;
    juce::AudioProcessorValueTreeState apvts;
    ParameterStateLifetime apvtsLifetime { apvts };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPluginAudioProcessor)
};

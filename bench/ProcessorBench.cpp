/*
 * Times one processBlock call on a silent stereo 512-sample buffer at 48 kHz for the plug-in's
 * processor and for two empty processors that serve as baselines. One of the empty processors only
 * enters and leaves the denormal mode. runBlocks calls through a juce::AudioProcessor reference
 * that is hidden from the optimiser, so each call goes through the virtual table as a host's
 * would, and it counts 512 samples per call.
 */
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// The cheapest processors a host can call: the baselines for the pass-through. The
// second sets the denormal mode as every processBlock of ours must.
class EmptyProcessor : public juce::AudioProcessor
{
public:
    explicit EmptyProcessor (bool shouldFlushDenormals)
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          flushDenormals (shouldFlushDenormals) {}
    const juce::String getName() const override { return {}; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override
    {
        if (flushDenormals)
        {
            // ScopedNoDenormals sets the CPU's flush-to-zero mode for its scope and restores the
            // earlier mode when it ends; the clobber keeps the compiler from dropping the
            // otherwise empty scope.
            juce::ScopedNoDenormals noDenormals;
            benchmark::ClobberMemory();
        }
    }
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    bool flushDenormals;
};

// Called through the base class, as a host calls it.
void runBlocks (benchmark::State& state, juce::AudioProcessor& processorToCall)
{
    auto* pointer = &processorToCall;
    // With the pointer hidden, the compiler cannot see the dynamic type, so it can neither inline
    // processBlock nor call it directly.
    benchmark::DoNotOptimize (pointer);
    auto& processor = *pointer;
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    // Cleared once and reused unchanged by every call.
    buffer.clear();
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    // One item per sample frame, so 512 items for each processBlock call.
    state.SetItemsProcessed (state.iterations() * 512);
}

void BM_ProcessBlockEmptyBaseline (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    EmptyProcessor processor (false);
    runBlocks (state, processor);
}

void BM_ProcessBlockDenormalModeBaseline (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    EmptyProcessor processor (true);
    runBlocks (state, processor);
}

void BM_ProcessBlockStereo512 (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    AudioPluginAudioProcessor processor;
    runBlocks (state, processor);
}
} // namespace

BENCHMARK (BM_ProcessBlockEmptyBaseline);
BENCHMARK (BM_ProcessBlockDenormalModeBaseline);
BENCHMARK (BM_ProcessBlockStereo512);

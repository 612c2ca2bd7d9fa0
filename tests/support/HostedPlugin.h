#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads the VST3 bundle that the build produced, through JUCE's own VST3 hosting, the
// way a DAW does. Used from a program built on the tests' JUCE configuration.
namespace testing_support
{
juce::File builtVst3Bundle();

class HostedPlugin
{
public:
    HostedPlugin();

    // The bundle's one plug-in type; fails the test when the bundle does not load.
    const juce::PluginDescription& description() const { return type; }

    std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate = 48000.0, int blockSize = 512);

private:
    juce::AudioPluginFormatManager formats;
    juce::PluginDescription type;
};

// Runs the host's message loop (the plug-in posts to it through the host's run loop).
void runHostMessageLoop (int milliseconds);
} // namespace testing_support

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

// Helpers for the tests that drive the built bundle end to end.
//
// The plug-in's own state document as a host keeps it. JUCE's VST3 hosting wraps the
// component's state (our "VC2!" block) in its own "VST3PluginState" document, base64
// inside "IComponent"; these helpers unwrap and wrap it, so that a test can read what
// the host saved and hand the plug-in a state of its choosing, the way a DAW reopens a
// project.
namespace testing_support
{
// What the plug-in saved: the "HarmonicEqualizer" document, or nullptr.
std::unique_ptr<juce::XmlElement> savedPluginDocument (juce::AudioPluginInstance& instance);

// Restores the document through the host, as the host restores a project.
void restorePluginDocument (juce::AudioPluginInstance& instance, const juce::XmlElement& document);

// The plug-in's present state with its unit choice replaced.
std::unique_ptr<juce::XmlElement> documentNamingUnit (juce::AudioPluginInstance& instance, const juce::String& deviceName,
                                                      const juce::String& autoConnect);

// The host's parameter with that name (as the host shows it), or nullptr.
juce::AudioProcessorParameter* hostParameter (juce::AudioPluginInstance& instance, const juce::String& name);
// The same, throwing (and so failing the test) when there is none.
juce::AudioProcessorParameter& requireHostParameter (juce::AudioPluginInstance& instance, const juce::String& name);
// As a host sets a parameter: on its message thread, inside a gesture.
void hostSets (juce::AudioPluginInstance& instance, const juce::String& name, float normalised);

// Runs the host's message loop until the condition holds or the time-out passes.
bool pumpHostUntil (const std::function<bool()>& condition, int timeoutMs);

// The unit's control block (bytes 0 to 34) that the host's parameter values stand for:
// each channel control's step is its normalised value times 40, the mode's times 2.
std::vector<std::uint8_t> controlBlockOf (juce::AudioPluginInstance& instance);

// settings.xml under the program's home (XDG_CONFIG_HOME) with network discovery on or
// off, for the instances loaded while it exists; removed again at destruction.
class ScopedSettingsFile
{
public:
    explicit ScopedSettingsFile (bool networkDiscovery);
    ~ScopedSettingsFile();

    const juce::File& file() const noexcept { return settings; }

private:
    juce::File settings;

    JUCE_DECLARE_NON_COPYABLE (ScopedSettingsFile)
};
} // namespace testing_support

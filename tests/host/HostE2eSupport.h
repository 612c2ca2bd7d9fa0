#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <dlfcn.h>

#include <cstdint>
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

// The control functions of the simulated USB unit preloaded in place of hidapi
// (support/SimulatedUsbUnit.h); null where the program runs without it.
struct SimulatorFunctions
{
    template <typename F>
    static F* find (const char* name) { return reinterpret_cast<F*> (::dlsym (RTLD_DEFAULT, name)); }

    int (*findUnit) (const char*) = find<int (const char*)> ("tk4sim_find_unit");
    void (*unplug) (int) = find<void (int)> ("tk4sim_unplug");
    void (*replug) (int) = find<void (int)> ("tk4sim_replug");
    void (*setState) (int, const std::uint8_t*) = find<void (int, const std::uint8_t*)> ("tk4sim_set_state");
    void (*getState) (int, std::uint8_t*) = find<void (int, std::uint8_t*)> ("tk4sim_get_state");
    void (*sendControl) (int, int, int) = find<void (int, int, int)> ("tk4sim_send_control");
    int (*reportCount) (int) = find<int (int)> ("tk4sim_report_count");
    int (*getReport) (int, int, std::uint8_t*, int) = find<int (int, int, std::uint8_t*, int)> ("tk4sim_get_report");
    void (*clearReports) (int) = find<void (int)> ("tk4sim_clear_reports");
    int (*openCount) (int) = find<int (int)> ("tk4sim_open_count");
    int (*isOpen) (int) = find<int (int)> ("tk4sim_is_open");

    bool complete() const
    {
        return findUnit && unplug && replug && setState && getState && sendControl && reportCount && getReport
               && clearReports && openCount && isOpen;
    }
};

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

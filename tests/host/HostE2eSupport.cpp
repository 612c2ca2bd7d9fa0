/*
 * Helpers for end-to-end tests that drive the built plug-in through a host. savedPluginDocument
 * and restorePluginDocument read and write the plug-in's own XML document. That document sits, as
 * a binary block in base64, in the IComponent child of an XML wrapper, and the wrapper is itself
 * stored in the framework's binary XML form. documentNamingUnit edits a saved document so it can
 * be restored with a chosen unit. The remaining helpers find and set parameters by the names the
 * host shows, pump the host's message loop until a condition holds, pack the control values into a
 * byte block in the unit's order, and write a settings file that is deleted when the test ends.
 */
#include "host/HostE2eSupport.h"

#include "support/HostedPlugin.h"

#include <stdexcept>

namespace testing_support
{
std::unique_ptr<juce::XmlElement> savedPluginDocument (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    // getXmlFromBinary returns null when the data is not a binary XML block, so a state in another
    // format gives null here.
    const auto wrapper = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
    if (wrapper == nullptr)
        return nullptr;

    const auto* component = wrapper->getChildByName ("IComponent");
    juce::MemoryBlock block;
    // Null is returned both when the IComponent child is missing and when its text is not valid
    // base64.
    if (component == nullptr || ! block.fromBase64Encoding (component->getAllSubText()))
        return nullptr;

    // The wrapper may append private data after our block; the block's own length field
    // says where ours ends.
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
}

// The reverse of savedPluginDocument: the document becomes a binary block, the block goes as
// base64 into IComponent under a VST3PluginState element, and that wrapper is handed to the
// instance as a binary block.
void restorePluginDocument (juce::AudioPluginInstance& instance, const juce::XmlElement& document)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (document, block);

    juce::XmlElement wrapper ("VST3PluginState");
    wrapper.createNewChildElement ("IComponent")->addTextElement (block.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (wrapper, hostState);
    instance.setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
}

std::unique_ptr<juce::XmlElement> documentNamingUnit (juce::AudioPluginInstance& instance, const juce::String& deviceName,
                                                      const juce::String& autoConnect)
{
    // Returns null if the instance's current state has no readable document; otherwise it adds a
    // DEVICE element if there is none and sets its two attributes, leaving the rest of the
    // document as saved.
    auto document = savedPluginDocument (instance);
    if (document == nullptr)
        return nullptr;

    auto* device = document->getChildByName ("DEVICE");
    if (device == nullptr)
        device = document->createNewChildElement ("DEVICE");
    device->setAttribute ("device_name", deviceName);
    device->setAttribute ("auto_connect", autoConnect);
    return document;
}

juce::AudioProcessorParameter* hostParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    // This is a linear search that returns the first parameter whose name, cut to 64 characters,
    // matches exactly, or null if none does.
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (64) == name)
            return parameter;
    return nullptr;
}

juce::AudioProcessorParameter& requireHostParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    auto* found = hostParameter (instance, name);
    // Throws instead of returning null, so a misspelled name fails the test at once rather than
    // crashing on a null pointer later.
    if (found == nullptr)
        throw std::runtime_error ("no parameter " + name.toStdString());
    return *found;
}

void hostSets (juce::AudioPluginInstance& instance, const juce::String& name, float normalised)
{
    auto& parameter = requireHostParameter (instance, name);
    // The change is wrapped in a begin and end gesture, as a host's automation write would be.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}

bool pumpHostUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    // The condition is checked before any pumping, so one that already holds returns true at once;
    // otherwise the loop runs 5 ms at a time, and the first failed check after the deadline
    // returns false.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        runHostMessageLoop (5);
    }
    return true;
}

std::vector<std::uint8_t> controlBlockOf (juce::AudioPluginInstance& instance)
{
    // The unit's order of a channel's controls, by the names the host shows.
    static const char* const controls[] { "Low Freq", "Mid Freq", "Hi Freq", "Low Gain", "Mid Gain", "Hi Gain",
                                          "Input Gain", "Output Gain", "LoCut Freq", "HiCut Freq", "In", "Insert In",
                                          "Low In", "Mid In", "Hi In", "LoCut In", "HiCut In" };
    std::vector<std::uint8_t> block;
    // Two channels of 17 controls plus the mode give 35 bytes, in the order channel 1's controls,
    // channel 2's controls, then the mode. The channel prefix includes the space, as in "1 Low
    // Freq".
    for (const auto* channel : { "1 ", "2 " })
        for (const auto* control : controls)
        {
            const auto* parameter = hostParameter (instance, juce::String (channel) + control);
            // The normalised value is scaled to the 0 to 40 range, so 0.5 gives 20; a parameter
            // that is not found gives 0xff.
            block.push_back (parameter == nullptr ? 0xff : static_cast<std::uint8_t> (juce::roundToInt (parameter->getValue() * 40.0f)));
        }
    const auto* mode = hostParameter (instance, "Mode");
    // The mode's normalised value is scaled to 0, 1 or 2; 0.5 gives 1.
    block.push_back (mode == nullptr ? 0xff : static_cast<std::uint8_t> (juce::roundToInt (mode->getValue() * 2.0f)));
    return block;
}

namespace
{
juce::File settingsFolder()
{
    const auto config = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    jassert (config.startsWithChar ('/')); // every test program runs under a home of its own
    // The settings folder depends on XDG_CONFIG_HOME, so each test program's settings stay under
    // its own configuration home.
    return juce::File (config).getChildFile ("Halvorine_Audio").getChildFile ("Tolvane_TK4_Control");
}
} // namespace

ScopedSettingsFile::ScopedSettingsFile (bool networkDiscovery)
    : settings (settingsFolder().getChildFile ("settings.xml"))
{
    // The folder is created first so the write has a directory to go into.
    settings.getParentDirectory().createDirectory();
    juce::XmlElement root ("globalSettings");
    // The settings are written as "1" or "0", and this constructor replaces any settings.xml
    // already there.
    root.setAttribute ("enableNetworkDiscovery", networkDiscovery ? "1" : "0");
    root.writeTo (settings);
}

ScopedSettingsFile::~ScopedSettingsFile()
{
    // Only the file is deleted; the folders created for it are left in place.
    settings.deleteFile();
}
} // namespace testing_support

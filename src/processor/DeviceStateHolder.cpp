#include "processor/DeviceStateHolder.h"

#include "core/ParameterTree.h"

#include <cmath>

namespace
{
const juce::Identifier deviceNodeType { "DEVICE" };
const juce::Identifier deviceNameKey { "device_name" };
const juce::Identifier autoConnectKey { "auto_connect" };

// "SN" stands for itself; "word SN" (two parts) gives the second part; any other count
// of parts, an empty text included, gives no unit. Quoted spaces stay inside a part.
juce::String unitIdFromDeviceName (const juce::String& text)
{
    juce::StringArray parts;
    parts.addTokens (text, " ", "\"");
    if (parts.size() == 2)
        return parts[1];
    if (parts.size() == 1)
        return text;
    return {};
}
} // namespace

DeviceStateHolder::DeviceStateHolder (juce::AudioProcessorValueTreeState* parameterState, IDeviceManager* manager, bool autoConnectByDefault)
    : apvts (parameterState),
      deviceManager (manager),
      autoConnectDefault (autoConnectByDefault),
      stateType (parameterState->state.getType())
{
}

juce::ValueTree DeviceStateHolder::createDefaultDeviceNode() const
{
    juce::ValueTree node (deviceNodeType);
    node.setProperty (deviceNameKey, "None", nullptr);
    node.setProperty (autoConnectKey, autoConnectDefault ? "on" : "off", nullptr);
    return node;
}

void DeviceStateHolder::addDefaultDeviceNode()
{
    auto state = apvts->copyState();
    state.appendChild (createDefaultDeviceNode(), nullptr);
    apvts->replaceState (state);
}

std::unique_ptr<juce::XmlElement> DeviceStateHolder::createStateXml()
{
    auto name = deviceManager->getSelectedDevice();
    if (name.isEmpty())
        name = "None";
    const auto connected = deviceManager->isUsbConnected() || deviceManager->isNetworkConnected();

    // copyState gives a deep copy: the live DEVICE child keeps its restored values.
    auto state = apvts->copyState();
    auto device = state.getChildWithName (deviceNodeType);
    if (device.isValid())
    {
        device.setProperty (deviceNameKey, name, nullptr);
        device.setProperty (autoConnectKey, connected ? "on" : "off", nullptr);
    }
    return state.createXml();
}

void DeviceStateHolder::restoreStateXml (std::unique_ptr<juce::XmlElement> document)
{
    if (document != nullptr && document->getTagName().equalsIgnoreCase (stateType.toString()))
    {
        auto state = juce::ValueTree::fromXml (*document);
        sanitiseParameterValues (state);
        apvts->replaceState (state);
    }
    document.reset();

    const auto device = apvts->copyState().getChildWithName (deviceNodeType);
    if (! device.isValid())
    {
        // A document without the unit choice: put the default child back, so that the
        // states saved from now on carry the unit choice again.
        addDefaultDeviceNode();
    }

    // Missing attributes read as empty texts; only "on" in this very case connects.
    const auto autoConnect = device.getProperty (autoConnectKey).toString() == "on";
    const auto unitId = unitIdFromDeviceName (device.getProperty (deviceNameKey).toString());
    deviceManager->selectDevice (unitId, autoConnect);
}

// The host's data is untrusted: a value that is no finite number would reach the host
// as NaN, so it leaves its parameter as it is; a number out of range is clamped.
void DeviceStateHolder::sanitiseParameterValues (juce::ValueTree& state) const
{
    for (auto child : state)
    {
        if (! child.hasType (parameter_tree::nodeType) || ! child.hasProperty (parameter_tree::valueKey))
            continue;
        auto* parameter = apvts->getParameter (child.getProperty (parameter_tree::idKey).toString());
        if (parameter == nullptr)
            continue;

        const auto value = parameter_tree::readValue (child.getProperty (parameter_tree::valueKey).toString());
        const auto& range = parameter->getNormalisableRange();
        if (! value.has_value() || ! std::isfinite (*value))
            child.setProperty (parameter_tree::valueKey, parameter->convertFrom0to1 (parameter->getValue()), nullptr);
        else if (*value < range.start || *value > range.end)
            child.setProperty (parameter_tree::valueKey, juce::jlimit ((double) range.start, (double) range.end, *value), nullptr);
    }
}

bool DeviceStateHolder::isNetworkDiscoveryEnabled() const
{
    return globalSettings.isNetworkDiscoveryEnabled();
}

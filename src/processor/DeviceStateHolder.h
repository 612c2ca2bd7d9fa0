#pragma once

#include "core/GlobalSettings.h"
#include "link/IDeviceManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Adds the instance's unit choice (the DEVICE child of the parameter state) to the
// state the host saves, and reads it back; owns the instance's global settings.
//
// The state calls run on whichever thread the host uses. The parameter state's lock
// is held only while the tree is copied or replaced; the device manager is called
// without it.
class DeviceStateHolder
{
public:
    DeviceStateHolder (juce::AudioProcessorValueTreeState* parameterState, IDeviceManager* deviceManager, bool autoConnectDefault);

    // Once, from the processor's constructor.
    void addDefaultDeviceNode();
    std::unique_ptr<juce::XmlElement> createStateXml();
    // Takes the parsed document, which may be empty.
    void restoreStateXml (std::unique_ptr<juce::XmlElement> document);
    bool isNetworkDiscoveryEnabled() const;

    GlobalSettings& getGlobalSettings() noexcept { return globalSettings; }

private:
    juce::ValueTree createDefaultDeviceNode() const;
    void sanitiseParameterValues (juce::ValueTree& state) const;

    juce::AudioProcessorValueTreeState* apvts;
    IDeviceManager* deviceManager;
    const bool autoConnectDefault;
    // The parameter tree's type, taken at construction: a restore on the host's thread
    // never reads the live tree outside its lock.
    const juce::Identifier stateType;
    GlobalSettings globalSettings;

    JUCE_DECLARE_NON_COPYABLE (DeviceStateHolder)
};

/*
 * Loads the VST3 bundle the build produced through JUCE's own VST3 hosting. The constructor scans
 * the bundle once for its plug-in type, and createInstance builds instances from that description.
 * Either step failing fails the running test rather than throwing.
 */
#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

namespace testing_support
{
juce::File builtVst3Bundle()
{
    // The module sits in <bundle>/Contents/x86_64-linux.
    return juce::File (TK4_VST3_MODULE_DIR).getParentDirectory().getParentDirectory();
}

HostedPlugin::HostedPlugin()
{
    formats.addFormat (new juce::VST3PluginFormat());
    juce::OwnedArray<juce::PluginDescription> found;
    formats.getFormat (0)->findAllTypesForFile (found, builtVst3Bundle().getFullPathName());
    // With no type or more than one, type stays default-constructed, so later createInstance calls
    // fail as well.
    if (found.size() != 1)
        ADD_FAILURE() << "expected one plug-in type in " << builtVst3Bundle().getFullPathName() << ", found " << found.size();
    else
        type = *found[0];
}

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::createInstance (double sampleRate, int blockSize)
{
    juce::String error;
    auto instance = formats.createPluginInstance (type, sampleRate, blockSize, error);
    if (instance == nullptr)
        ADD_FAILURE() << "could not create an instance: " << error;
    return instance;
}

void runHostMessageLoop (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace testing_support

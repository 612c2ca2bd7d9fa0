/*
 * Creates, keeps and destroys the single processor, and copies its state block into the settings
 * as base64 text.
 */
#include "standalone/HarmonicEqPluginHolder.h"

#include "processor/PluginProcessor.h"

namespace juce
{
HarmonicEqPluginHolder::HarmonicEqPluginHolder (PropertySet* settingsToUse)
    : settings (settingsToUse)
{
}

HarmonicEqPluginHolder::~HarmonicEqPluginHolder()
{
    deletePlugin();
}

void HarmonicEqPluginHolder::createPlugin()
{
    // The processor reads the wrapper type while it is being built, so the type is set just around
    // the construction and reset straight after.
    AudioProcessor::setTypeOfNextNewPlugin (AudioProcessor::wrapperType_Standalone);
    auto created = std::make_unique<AudioPluginAudioProcessor>();
    AudioProcessor::setTypeOfNextNewPlugin (AudioProcessor::wrapperType_Undefined);
    processor = std::move (created);
}

void HarmonicEqPluginHolder::deletePlugin()
{
    processor = nullptr;
}

void HarmonicEqPluginHolder::savePluginState()
{
    if (settings == nullptr || processor == nullptr)
        return;

    MemoryBlock state;
    processor->getStateInformation (state);
    // Replaces any earlier value under the same key. The settings object decides when it reaches
    // disk.
    settings->setValue ("filterState", state.toBase64Encoding());
}
} // namespace juce

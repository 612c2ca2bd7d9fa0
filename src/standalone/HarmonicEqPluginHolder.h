#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace juce
{
// Owns the program's one processor. No audio or MIDI device is ever opened: the
// processor only runs its link, its timer and its editor.
class HarmonicEqPluginHolder
{
public:
    // The settings stay owned by the caller and may be null.
    explicit HarmonicEqPluginHolder (PropertySet* settingsToUse);
    virtual ~HarmonicEqPluginHolder();

    virtual void createPlugin();
    virtual void deletePlugin();

    // Stores the processor's state block under "filterState"; needs settings and a processor.
    void savePluginState();

    PropertySet* settings = nullptr;
    std::unique_ptr<AudioProcessor> processor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmonicEqPluginHolder)
};
} // namespace juce

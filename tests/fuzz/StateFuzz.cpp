// libFuzzer target for the processor's state restore: any block a host hands over must be
// read without touching memory it does not own, without running out of stack, and must
// never leave a parameter that is no finite number.
#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// One instance for the whole run, as a host keeps its plug-in loaded while it restores.
// The fuzzing thread is its message thread.
struct Instance
{
    juce::ScopedJuceInitialiser_GUI juce;
    AudioPluginAudioProcessor processor;
};

Instance& instance()
{
    static Instance loaded;
    return loaded;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // An odd first byte puts the rest in the framework's framing (mark, length, text), so
    // that most inputs reach the XML checks and the parser; an even one hands the rest over
    // as it is. Either way the block is exactly as long as the input says.
    std::vector<std::uint8_t> block;
    if (size > 0 && (data[0] & 1) != 0)
    {
        const auto length = static_cast<std::uint32_t> (size - 1);
        const std::uint8_t header[] { 'V', 'C', '2', '!',
                                      static_cast<std::uint8_t> (length), static_cast<std::uint8_t> (length >> 8),
                                      static_cast<std::uint8_t> (length >> 16), static_cast<std::uint8_t> (length >> 24) };
        block.assign (header, header + sizeof (header));
        block.insert (block.end(), data + 1, data + size);
    }
    else if (size > 0)
    {
        block.assign (data + 1, data + size);
    }

    auto& processor = instance().processor;
    processor.setStateInformation (block.empty() ? nullptr : block.data(), static_cast<int> (block.size()));

    for (auto* parameter : processor.getParameters())
        if (! std::isfinite (parameter->getValue()))
            std::abort();
    return 0;
}

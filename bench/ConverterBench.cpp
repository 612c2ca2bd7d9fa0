#include "core/ParameterModel.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// Every parameter's value to its step and back, as the link does for each change.
void BM_ParameterToStepAndBack (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    AudioPluginAudioProcessor processor;
    std::vector<std::pair<const ParameterConverter*, float>> values;
    for (const auto& [id, info] : parameterTable)
        values.emplace_back (info.converter.get(), processor.getParameterState().getRawParameterValue (id)->load());

    for (auto _ : state)
        for (const auto& [converter, value] : values)
            benchmark::DoNotOptimize (converter->fromDevice (converter->toDevice (value)));
    state.SetItemsProcessed (state.iterations() * static_cast<int64_t> (values.size()));
}
} // namespace

BENCHMARK (BM_ParameterToStepAndBack);

#include "editor/ArtworkTable.h"

#include <benchmark/benchmark.h>

namespace
{
// Every drawable one editor makes while it is built, parsed from the embedded bytes
// as the components do (no cache: each component makes its own).
void BM_EditorDrawables (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::vector<std::pair<const char*, int>> resources;
    for (const auto& name : artwork_table::editorParses())
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
        resources.emplace_back (data, size);
    }

    for (auto _ : state)
        for (const auto& [data, size] : resources)
            benchmark::DoNotOptimize (juce::Drawable::createFromImageData (data, (size_t) size));
    state.counters["parses"] = (double) resources.size();
    state.SetItemsProcessed (state.iterations() * (int64_t) resources.size());
}
} // namespace

BENCHMARK (BM_EditorDrawables)->Unit (benchmark::kMillisecond);

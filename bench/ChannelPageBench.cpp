#include "editor/HarmonicEqPanel.h"
#include "processor/PluginProcessor.h"
#include "support/ScopedHome.h"

#include <benchmark/benchmark.h>

namespace
{
// What opening the editor costs for the channel page: both channel panels built with
// every knob, caption and picture (each parsed from the embedded artwork), attached,
// laid out and painted once into an image; the page is torn down inside the timing.
void BM_ChannelPageBuildAndPaint (benchmark::State& state)
{
    testing_support::ScopedHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    AudioPluginAudioProcessor processor;

    for (auto _ : state)
    {
        HarmonicEqPanel page (processor.getParameterState());
        page.getLeftChannel().initialise (nullptr);
        page.getRightChannel().initialise (nullptr);
        page.setBounds (0, 0, 1100, 560);
        page.layoutChannelPage();

        juce::Image image (juce::Image::ARGB, page.getWidth(), page.getHeight(), true, juce::SoftwareImageType());
        {
            juce::Graphics g (image);
            page.paintEntireComponent (g, false);
        }
        benchmark::DoNotOptimize (image.getPixelAt (180, 120));
    }
}
} // namespace

BENCHMARK (BM_ChannelPageBuildAndPaint)->Unit (benchmark::kMillisecond);

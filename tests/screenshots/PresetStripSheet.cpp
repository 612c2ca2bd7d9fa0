/*
 * Builds a sheet of the two preset strips, each shown at its real size and again enlarged three
 * times. Before any strip exists, the constructor saves three presets through a PresetStore on the
 * processor's parameter state. Both strips are then set up in the same way and placed. The left
 * strip gets a selected item, and the right strip is left without one. Each Enlarged member takes
 * a fresh snapshot of its strip whenever it paints, so the enlarged copies follow whatever the
 * strips show.
 */
#include "editor/PresetPanel.h"
#include "processor/PluginProcessor.h"
#include "screenshots/SheetLayout.h"
#include "screenshots/Sheets.h"

namespace
{
// Another component's picture, enlarged pixel for pixel.
class Enlarged : public juce::Component
{
public:
    // The factor is the integer number of screen pixels per source pixel, in each direction.
    Enlarged (juce::Component& shown, int factor) : target (shown), scale (factor) {}

    void paint (juce::Graphics& g) override
    {
        // The snapshot is taken at scale 1.0 on every paint, so each source pixel becomes one
        // image pixel before the transform.
        const auto picture = target.createComponentSnapshot (target.getLocalBounds(), true, 1.0f);
        // Low-quality resampling keeps each pixel as a hard-edged block instead of blending
        // neighbours.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImageTransformed (picture, juce::AffineTransform::scale ((float) scale));
    }

private:
    // This refers to a strip that must outlive this component. In PresetStripSheet the strips are
    // declared earlier, so they are destroyed later.
    juce::Component& target;
    int scale;
};

// Both preset strips at their header bounds over a folder of three presets: the left
// one showing a loaded preset, the right one with nothing loaded yet; each enlarged
// three times below.
class PresetStripSheet : public SheetLayout
{
public:
    // Each enlarged strip is 304 × 3 = 912 wide and 25 × 3 = 75 high. The second one starts at 60
    // + 75 + 20 = 155 and ends at 230, inside the height of 270.
    PresetStripSheet() : SheetLayout (1110, 270)
    {
        auto& state = processor.getParameterState();
        {
            // The writer lives in its own scope, so it is gone before the strips are built. All
            // three presets are saved with "left".
            PresetStore writer (state);
            for (const auto* name : { "Bright Vocal", "Warm Bass", "Wide Mix" })
                writer.savePreset (name, "left");
        }

        for (auto* strip : { &left, &right })
        {
            addAndMakeVisible (*strip);
            strip->setupButtons (nullptr);
            strip->setupPresetBox (strip->getPresetBox());
            strip->layout();
        }
        left.setBounds (135, 12, 304, 25);
        right.setBounds (685, 12, 304, 25);
        // Selects the second item of the left strip's box without notifying, so the right strip
        // keeps its empty state.
        left.getPresetBox().setSelectedItemIndex (1, juce::dontSendNotification);

        addAndMakeVisible (leftEnlarged);
        addAndMakeVisible (rightEnlarged);
        // The enlarged bounds are exactly three times the 304 × 25 strip bounds set above.
        leftEnlarged.setBounds (10, 60, 304 * 3, 25 * 3);
        rightEnlarged.setBounds (10, 60 + 25 * 3 + 20, 304 * 3, 25 * 3);
    }

private:
    // The declaration order matters: the processor is built first, then the strips that use its
    // state, then the Enlarged views that refer to the strips.
    AudioPluginAudioProcessor processor;
    PresetPanel left { processor.getParameterState(), "left" };
    PresetPanel right { processor.getParameterState(), "right" };
    Enlarged leftEnlarged { left, 3 };
    Enlarged rightEnlarged { right, 3 };
};
} // namespace

std::unique_ptr<juce::Component> createPresetStripSheet()
{
    return std::make_unique<PresetStripSheet>();
}

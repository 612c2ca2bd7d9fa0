/*
 * Builds a screenshot sheet of the channel page in one mode, from a real processor. The
 * constructor writes normalised values into that processor's parameter state before building
 * anything. It then lays out the page under a 40-pixel strip, puts the three mode buttons in that
 * strip and asks the mode controller to show the requested mode. The page and the mode controller
 * both read the same parameter state, so the picture reflects the values written first.
 */
#include "editor/HarmonicEqPanel.h"
#include "editor/ModeController.h"
#include "processor/PluginProcessor.h"
#include "screenshots/SheetLayout.h"
#include "screenshots/Sheets.h"

namespace
{
// The channel page in one mode, below the three mode buttons at their header bounds,
// on a processor whose two channels hold different settings.
class ChannelPageSheet : public SheetLayout
{
public:
    explicit ChannelPageSheet (int mode) : SheetLayout (1100, 620)
    {
        struct Setting
        {
            const char* id;
            float normalised;
        };
        // The left and right entries set different parameters, so the two channels look different
        // in any mode that shows both; every value is normalised to 0..1.
        const Setting settings[] { { "lo_left", 0.3f },          { "mid_left", 0.6f },        { "hi_left", 0.8f },
                                   { "gain_lo_left", 0.75f },    { "gain_mid_left", 0.3f },   { "gain_hi_left", 0.5f },
                                   { "gain_input_left", 0.6f },  { "lo_cut_left", 0.2f },     { "hi_cut_left", 0.7f },
                                   { "in_button_left", 1.0f },   { "lo_switch_left", 1.0f },  { "hi_cut_switch_left", 1.0f },
                                   { "gain_lo_right", 0.2f },    { "gain_hi_right", 1.0f },   { "gain_output_right", 0.35f },
                                   { "ins_button_right", 1.0f }, { "mid_switch_right", 1.0f }, { "lo_cut_switch_right", 1.0f } };
        // Each id must name a parameter of the state, because the looked-up parameter is
        // dereferenced without a check.
        for (const auto& setting : settings)
            processor.getParameterState().getParameter (setting.id)->setValueNotifyingHost (setting.normalised);

        addAndMakeVisible (page);
        page.getLeftChannel().initialise (nullptr);
        page.getRightChannel().initialise (nullptr);
        // The page starts at y 40, below the buttons, which sit from y 5 to 30.
        page.setBounds (0, 40, 1100, 580);
        page.layoutChannelPage();

        modes.setupButtons (*this, nullptr);
        // The buttons are 40 wide and 2 pixels apart: 499 to 539, 541 to 581, then 583 to 623.
        modes.getDualMonoButton().setBounds (499, 5, 40, 25);
        modes.getStereoButton().setBounds (541, 5, 40, 25);
        modes.getMidSideButton().setBounds (583, 5, 40, 25);
        // This runs last, once the page is laid out and the buttons exist.
        modes.showMode (mode, page);
    }

private:
    // The processor is declared first so that it is built before the page and controller, which
    // take its parameter state.
    AudioPluginAudioProcessor processor;
    HarmonicEqPanel page { processor.getParameterState() };
    ModeController modes { processor.getParameterState() };
};
} // namespace

// Sheets.cpp passes 0 for Dual Mono, 1 for Stereo and 2 for Mid Side.
std::unique_ptr<juce::Component> createChannelPageSheet (int mode)
{
    return std::make_unique<ChannelPageSheet> (mode);
}

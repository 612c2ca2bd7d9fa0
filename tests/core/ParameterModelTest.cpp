/*
 * Tests for the shared parameterTable, the control-index map and the parameter layout that
 * AudioPluginAudioProcessor gives the host. Every test that reads the table constructs a processor
 * first. The table is shared by all instances, so later processors must neither change it nor
 * rebuild its converters, even while another thread reads it. The layout holds 17 controls per
 * channel, with the right channel 17 places after the left, followed by the mode choice.
 */
#include "core/ParameterModel.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <thread>

TEST (ParameterModel, TableHoldsEveryControlWithItsIndexPartnerAndConverter)
{
    AudioPluginAudioProcessor processor;

    // 35 entries: 17 per channel for two channels, plus mode.
    ASSERT_EQ (parameterTable.size(), 35u);
    for (const auto& [id, info] : parameterTable)
        EXPECT_NE (info.converter, nullptr) << id;

    struct Case { const char* id; int index; const char* partner; const char* name; };
    // The right control index is the left one plus 17 (lo_left 0 and lo_right 17), and each side
    // names the other as its partner; mode has no partner.
    const Case cases[] { { "lo_left", 0, "lo_right", "1 Low Freq" },
                         { "lo_right", 17, "lo_left", "2 Low Freq" },
                         { "gain_output_right", 24, "gain_output_left", "2 Output Gain" },
                         { "hi_cut_switch_right", 33, "hi_cut_switch_left", "2 HiCut In" },
                         { "mode", 34, "", "Mode" } };
    for (const auto& c : cases)
    {
        const auto& info = parameterTable.at (c.id);
        EXPECT_EQ (info.controlIndex, c.index) << c.id;
        EXPECT_EQ (info.partnerId, juce::String (c.partner)) << c.id;
        EXPECT_EQ (info.name, juce::String (c.name)) << c.id;
        EXPECT_EQ (info.parameterId.getParamID(), juce::String (c.id));
        EXPECT_EQ (info.parameterId.getVersionHint(), 0);
    }

    const auto& map = processor.getControlIndexToParameterId();
    ASSERT_EQ (map.size(), 35u);
    // 35 distinct keys running from 0 to 34 means every index in that range is used exactly once.
    EXPECT_EQ (map.begin()->first, 0);
    EXPECT_EQ (map.rbegin()->first, 34);
    EXPECT_EQ (map.at (17), "lo_right");
}

TEST (ParameterModel, LaterInstancesLeaveTheSharedTableAndItsConvertersAsTheyWere)
{
    AudioPluginAudioProcessor first;
    // Identical pointers after a second processor show that the converters were not rebuilt.
    const auto* converterBefore = parameterTable.at ("gain_lo_left").converter.get();
    const auto sizeBefore = parameterTable.size();

    AudioPluginAudioProcessor second;
    EXPECT_EQ (parameterTable.size(), sizeBefore);
    EXPECT_EQ (parameterTable.at ("gain_lo_left").converter.get(), converterBefore);
}

// A table rebuilt while another thread reads it is a data race that rarely shows as a
// missing converter: only ThreadSanitizer catches it reliably, which is why this program
// (label core) also runs in the ThreadSanitizer build of scripts/test-all.sh. Without the
// sanitizer it passes even when the race is there.
TEST (ParameterModel, InstancesBuiltWhileOthersConvertNeverSeeAMissingConverter)
{
    AudioPluginAudioProcessor first;
    std::atomic<bool> done { false };
    // Reads the table in a loop while the main thread constructs four more processors.
    std::thread reader ([&]
                        {
                            while (! done)
                                for (const auto& [id, info] : parameterTable)
                                    ASSERT_NE (info.converter, nullptr);
                        });
    for (int i = 0; i < 4; ++i)
        AudioPluginAudioProcessor another;
    done = true;
    reader.join();
}

TEST (ParameterModel, LayoutGivesTheHostThirtyFiveParametersInOrder)
{
    AudioPluginAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 35);

    const char* leftOrder[] { "in_button", "gain_input", "lo", "mid", "hi", "gain_lo", "gain_mid", "gain_hi", "lo_switch",
                              "mid_switch", "hi_switch", "hi_cut", "lo_cut", "hi_cut_switch", "lo_cut_switch", "ins_button", "gain_output" };
    // Host parameter i is the left control, and parameter i + 17 is its right counterpart.
    for (int i = 0; i < 17; ++i)
    {
        auto* left = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        auto* right = dynamic_cast<juce::RangedAudioParameter*> (parameters[i + 17]);
        EXPECT_EQ (left->getParameterID(), juce::String (leftOrder[i]) + "_left");
        EXPECT_EQ (right->getParameterID(), juce::String (leftOrder[i]) + "_right");
    }

    auto* mode = dynamic_cast<juce::AudioParameterChoice*> (parameters[34]);
    ASSERT_NE (mode, nullptr);
    EXPECT_EQ (mode->getParameterID(), "mode");
    // Mode is not automatable and defaults to "Dual Mono".
    EXPECT_FALSE (mode->isAutomatable());
    EXPECT_EQ (mode->getCurrentChoiceName(), "Dual Mono");
    EXPECT_EQ (mode->choices, channelModeNames);
}

TEST (ParameterModel, LeftChannelTestLooksForLeftInTheId)
{
    EXPECT_TRUE (isLeftChannelParameter ("gain_lo_left"));
    EXPECT_FALSE (isLeftChannelParameter ("gain_lo_right"));
    EXPECT_FALSE (isLeftChannelParameter ("mode"));
}

TEST (ParameterModel, ReservedPresetIdsHaveNoParameter)
{
    AudioPluginAudioProcessor processor;
    EXPECT_EQ (dynamicsParameterIds.size(), 18u);
    // These 18 ids are reserved for presets but have no table entry and no parameter in the
    // processor's state.
    for (const auto& id : dynamicsParameterIds)
    {
        EXPECT_EQ (findParameterInfo (id), nullptr);
        EXPECT_EQ (processor.getParameterState().getParameter (id), nullptr);
    }
}

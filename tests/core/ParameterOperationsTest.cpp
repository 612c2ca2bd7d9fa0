/*
 * Tests for the functions that move values between the processor's parameters and a device state
 * block. writeParametersToDeviceState fills bytes 0 to 34 from the parameters.
 * applyDeviceStateToParameters and copyLeftParametersToRight post their changes to the message
 * thread, so tests call pumpMessages before checking the result. The fixture holds the processor
 * in a unique_ptr so that one test can destroy it while posted calls are still waiting.
 */
#include "core/ParameterModel.h"
#include "core/ParameterOperations.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <stdexcept>

using testing_support::pumpMessages;

namespace
{
struct ParameterOperations : public ::testing::Test
{
    // Declared before state and map, which are references into the processor; both become invalid
    // once processor is reset.
    std::unique_ptr<AudioPluginAudioProcessor> processor = std::make_unique<AudioPluginAudioProcessor>();
    juce::AudioProcessorValueTreeState& state = processor->getParameterState();
    const std::map<int, std::string>& map = processor->getControlIndexToParameterId();

    void setPlain (const char* id, float value)
    {
        auto* parameter = state.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float plain (const char* id) { return state.getRawParameterValue (id)->load(); }

    std::vector<std::uint8_t> blockFromParameters()
    {
        // 78 bytes, zero-filled; only bytes 0 to 34 are written.
        std::vector<std::uint8_t> block (78, 0);
        writeParametersToDeviceState (map, block, state);
        return block;
    }
};
} // namespace

TEST_F (ParameterOperations, LooksUpIndicesAndPartners)
{
    EXPECT_EQ (getControlIndexForParameter ("gain_lo_left"), 3);
    EXPECT_THROW (getControlIndexForParameter ("volume"), std::out_of_range);
    // A partner is 17 indices away in either direction: 17 gives 0, 33 gives 16, and 5 gives 22.
    // Index 40 is not in the map, so the lookup throws.
    EXPECT_EQ (getPartnerControlIndex (map, 17), 0);
    EXPECT_EQ (getPartnerControlIndex (map, 33), 16);
    EXPECT_EQ (getPartnerControlIndex (map, 5), 22);
    EXPECT_THROW (getPartnerControlIndex (map, 40), std::out_of_range);
    EXPECT_EQ (convertParameterToDevice ("hi_left", 12000.0f), 20);
}

TEST_F (ParameterOperations, DefaultParametersGiveTheUnitsDefaultBlock)
{
    // Prefilled with 0xAB, which shows that bytes past the mode byte are left untouched.
    std::vector<std::uint8_t> block (78, 0xAB);
    writeParametersToDeviceState (map, block, state);

    // Both channels get the same 17 default steps, and the mode byte (34) is 0.
    const std::vector<std::uint8_t> channel { 20, 20, 20, 20, 20, 20, 20, 20, 0, 40, 40, 0, 40, 40, 40, 0, 0 };
    EXPECT_EQ (std::vector<std::uint8_t> (block.begin(), block.begin() + 17), channel);
    EXPECT_EQ (std::vector<std::uint8_t> (block.begin() + 17, block.begin() + 34), channel);
    EXPECT_EQ (block[34], 0);
    for (size_t i = 35; i < block.size(); ++i)
        EXPECT_EQ (block[i], 0xAB) << i;
}

TEST_F (ParameterOperations, BlockFollowsTheParametersActualValuesAfterARestoreThatSnapped)
{
    setPlain ("lo_left", 108.0f);
    // A stored text between two entries snaps to the value the parameter already holds,
    // so the tree keeps the text while the parameter keeps 108.
    auto tree = state.copyState();
    tree.getChildWithProperty ("id", "lo_left").setProperty ("value", "101", nullptr);
    state.replaceState (tree);

    EXPECT_EQ (plain ("lo_left"), 108.0f);
    // The byte follows the parameter's held 108, not the "101" stored in the tree.
    EXPECT_EQ (blockFromParameters()[0], 21);
}

TEST_F (ParameterOperations, ApplyingTheCurrentBlockChangesNothing)
{
    setPlain ("gain_mid_right", 4.5f);
    const auto block = blockFromParameters();
    applyDeviceStateToParameters (map, block, state);
    pumpMessages (20);
    // Writing a block and applying it again is a round trip that changes nothing.
    EXPECT_EQ (blockFromParameters(), block);
    EXPECT_EQ (plain ("gain_mid_right"), 4.5f);
}

TEST_F (ParameterOperations, AppliedBlockReachesTheParametersOnlyOnTheMessageThread)
{
    auto block = blockFromParameters();
    block[34] = 1;  // Stereo
    block[3] = 40;  // gain_lo_left +10
    block[2] = 200; // beyond the table: clamped to the last entry
    applyDeviceStateToParameters (map, block, state);
    // Before messages are pumped nothing has changed, because the apply only posts its work.
    EXPECT_EQ (plain ("mode"), 0.0f);

    pumpMessages (20);
    EXPECT_EQ (plain ("mode"), 1.0f);
    EXPECT_EQ (plain ("gain_lo_left"), 10.0f);
    // Step 200 is clamped to the last entry, which gives 25000.
    EXPECT_EQ (plain ("hi_left"), 25000.0f);
}

TEST_F (ParameterOperations, AShortBlockIsIgnored)
{
    // 10 bytes are fewer than the 35 controls, so the block is ignored and lo_left keeps its
    // default of 100.
    applyDeviceStateToParameters (map, std::vector<std::uint8_t> (10, 40), state);
    pumpMessages (20);
    EXPECT_EQ (plain ("lo_left"), 100.0f);
}

TEST_F (ParameterOperations, CopiesTheLeftChannelOntoTheRightInsideGestures)
{
    setPlain ("gain_lo_left", 5.0f);
    setPlain ("mode", 2.0f);

    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        int begun = 0, ended = 0;
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { (starting ? begun : ended)++; }
    } counter;
    auto* right = state.getParameter ("gain_lo_right");
    right->addListener (&counter);

    // The copy is posted, so the right channel changes only after pumping. It happens inside
    // exactly one gesture begin and end on the right parameter, and mode is not touched.
    copyLeftParametersToRight (state);
    EXPECT_EQ (plain ("gain_lo_right"), 0.0f);
    pumpMessages (20);
    EXPECT_EQ (plain ("gain_lo_right"), 5.0f);
    EXPECT_EQ (plain ("mode"), 2.0f);
    EXPECT_EQ (counter.begun, 1);
    EXPECT_EQ (counter.ended, 1);
    right->removeListener (&counter);
}

TEST_F (ParameterOperations, PostedCallsOfADestroyedProcessorDoNothing)
{
    auto block = blockFromParameters();
    block[34] = 2;
    // Both calls post work and the processor is destroyed before that work can run.
    applyDeviceStateToParameters (map, block, state);
    copyLeftParametersToRight (state);
    processor.reset();
    pumpMessages (20); // would touch freed memory (caught by the sanitizers) if they ran
    SUCCEED();
}

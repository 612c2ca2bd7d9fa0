/*
 * Tests the plug-in processor as a host sees it: its self-description, the bus layouts it accepts,
 * bit-exact pass-through of audio, and the saving and restoring of its parameters. Helpers at the
 * top build one-bus layouts, fill buffers with seeded noise and compare buffers byte for byte.
 * Most state tests save a good block, then feed damaged, foreign, deeply nested or out-of-range
 * blocks and check that parameters are left as they were or clamped. Some tests put a scoped home
 * folder or a named pipe in place of the settings file, and one restores on a thread with a 1 MB
 * stack.
 */
#include "processor/PluginProcessor.h"
#include "support/NamedPipe.h"
#include "support/ScopedHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using Layout = juce::AudioProcessor::BusesLayout;

// One input and one output bus, the shape that checkBusesLayoutSupported and setBusesLayout are
// given here.
Layout makeLayout (juce::AudioChannelSet in, juce::AudioChannelSet out)
{
    Layout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}

void fillWithNoise (juce::AudioBuffer<float>& buffer)
{
    // A fixed seed gives every run the same samples, each in [-1, 1).
    juce::Random random (42);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int s = 0; s < buffer.getNumSamples(); ++s)
            buffer.setSample (c, s, random.nextFloat() * 2.0f - 1.0f);
}

bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // memcmp compares bit patterns, so any change at all fails, even 0.0 to -0.0; a's channel and
    // sample counts are used for both buffers.
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}
} // namespace

TEST (PluginProcessor, DescribesItselfToTheHost)
{
    AudioPluginAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Tolvane TK4 Control");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
}

TEST (PluginProcessor, NamedPipeAtTheSettingsFileDoesNotHoldUpConstruction)
{
    // A host that loads the plug-in waits for the constructor, which reads settings.xml.
    const testing_support::ScopedHome home;
    const testing_support::NamedPipe pipe (home.getSettingsFile());
    ASSERT_TRUE (pipe.isValid());

    // finish() must be true, meaning construction returned without waiting on the pipe; network
    // discovery then stays off, as with no settings.
    testing_support::PipeWatchdog watchdog ({ pipe.getFile() });
    AudioPluginAudioProcessor processor;
    EXPECT_TRUE (watchdog.finish()) << "the constructor waited for a writer of the pipe";
    EXPECT_FALSE (processor.getDeviceStateHolder().isNetworkDiscoveryEnabled());
}

TEST (PluginProcessor, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    AudioPluginAudioProcessor processor;
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool accepted; };
    // Only matching mono or stereo pairs pass; mismatched counts, 5.1 and a disabled input are
    // refused.
    const Case cases[] { { Set::mono(), Set::mono(), true }, { Set::stereo(), Set::stereo(), true },
                         { Set::mono(), Set::stereo(), false }, { Set::stereo(), Set::mono(), false },
                         { Set::create5point1(), Set::create5point1(), false }, { Set::disabled(), Set::stereo(), false } };
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (makeLayout (c.in, c.out)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST (PluginProcessor, PassesAudioThroughBitExact)
{
    for (const auto channels : { 1, 2 })
    {
        AudioPluginAudioProcessor processor;
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        ASSERT_TRUE (processor.setBusesLayout (makeLayout (set, set)));
        // Prepared for blocks of 512 samples, the size of the buffer processed below.
        processor.prepareToPlay (48000.0, 512);

        juce::AudioBuffer<float> buffer (channels, 512);
        fillWithNoise (buffer);
        juce::AudioBuffer<float> original (buffer);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        EXPECT_TRUE (identical (buffer, original)) << channels;
        processor.releaseResources();
    }
}

TEST (PluginProcessor, StateRestoresEveryParameterInAFreshInstance)
{
    AudioPluginAudioProcessor source;
    juce::Random random (7);
    for (auto* parameter : source.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        // The random value goes to plain and back so it lands on a value the parameter can hold,
        // and the restored getValue() can match exactly; every parameter is taken to be a
        // RangedAudioParameter.
        ranged->setValueNotifyingHost (ranged->convertTo0to1 (ranged->convertFrom0to1 (random.nextFloat())));
    }

    juce::MemoryBlock block;
    source.getStateInformation (block);
    // A block must be longer than its 4-byte mark and 4-byte length, the layout stateBlock below
    // also writes.
    ASSERT_GT (block.getSize(), 8u);
    EXPECT_EQ (std::memcmp (block.getData(), "VC2!", 4), 0);

    AudioPluginAudioProcessor restored;
    restored.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    for (int i = 0; i < source.getParameters().size(); ++i)
        EXPECT_EQ (source.getParameters()[i]->getValue(), restored.getParameters()[i]->getValue())
            << source.getParameters()[i]->getName (64);
}

TEST (PluginProcessor, BrokenStateBlocksLeaveEveryParameterAsItWas)
{
    AudioPluginAudioProcessor processor;
    auto* gain = processor.getParameterState().getParameter ("gain_hi_right");
    gain->setValueNotifyingHost (0.75f);

    juce::MemoryBlock good;
    processor.getStateInformation (good);
    std::vector<char> bytes (static_cast<const char*> (good.getData()), static_cast<const char*> (good.getData()) + good.getSize());

    auto wrongMark = bytes;
    wrongMark[0] = 'X';
    auto zeroLength = bytes;
    std::fill (zeroLength.begin() + 4, zeroLength.begin() + 8, 0);
    auto foreignRoot = std::string ("VC2!....<Other/>");
    // The four bytes after the mark are set to 8, the length of "<Other/>".
    foreignRoot[4] = 8; foreignRoot[5] = foreignRoot[6] = foreignRoot[7] = 0;
    const std::string notXml = std::string ("VC2!\x05\0\0\0<<<<<", 13);
    // The framework's parser never returns from a processing instruction inside an element.
    // Malformed UTF-8 that the framework's strings would read past the end of.
    const std::string badUtf8 = std::string ("VC2!\x1a\0\0\0<HarmonicEqualizer>\xc0\xff\xff\xff\xff<?", 34);
    const std::string innerInstruction = std::string ("VC2!\x35\0\0\0<HarmonicEqualizer>\n<?xml v=\"1\"?></HarmonicEqualizer>", 61);

    // The good block was saved at 0.75; moving the gain to 0.25 means that a broken block applied
    // even partly would show up as a changed value below.
    gain->setValueNotifyingHost (0.25f);
    const std::vector<std::pair<const char*, std::vector<char>>> cases {
        { "eight bytes", std::vector<char> (bytes.begin(), bytes.begin() + 8) },
        { "wrong mark", wrongMark },
        { "zero length", zeroLength },
        { "foreign root", { foreignRoot.begin(), foreignRoot.end() } },
        { "not xml", { notXml.begin(), notXml.end() } },
        { "malformed UTF-8", { badUtf8.begin(), badUtf8.end() } },
        { "inner processing instruction", { innerInstruction.begin(), innerInstruction.end() } },
        { "empty", {} },
    };
    for (const auto& [name, data] : cases)
    {
        processor.setStateInformation (data.data(), static_cast<int> (data.size()));
        EXPECT_FLOAT_EQ (gain->getValue(), 0.25f) << name;
    }
}

TEST (PluginProcessor, StateWithAWrongLetterCaseRootStillRestores)
{
    AudioPluginAudioProcessor processor;
    auto tree = processor.getParameterState().copyState();
    auto xml = tree.createXml();
    xml->setTagName ("harmonicequalizer");
    xml->getChildByAttribute ("id", "gain_lo_left")->setAttribute ("value", 3.5);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);

    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    EXPECT_EQ (processor.getParameterState().getRawParameterValue ("gain_lo_left")->load(), 3.5f);
}

namespace
{
juce::MemoryBlock stateBlock (const juce::String& text)
{
    juce::MemoryBlock block;
    // The length counts the terminating null, and exactly that many bytes are appended, so the
    // null goes into the block too.
    const auto length = static_cast<juce::uint32> (text.getNumBytesAsUTF8() + 1);
    block.append ("VC2!", 4);
    block.append (&length, 4); // little-endian on every machine we build for
    block.append (text.toRawUTF8(), length);
    return block;
}

// A host's thread with a small stack, as some hosts restore state on.
class SmallStackThread : public juce::Thread
{
public:
    explicit SmallStackThread (std::function<void()> work)
        : juce::Thread ("SmallStack", 1024 * 1024), job (std::move (work)) {}
    void run() override { job(); }

private:
    std::function<void()> job;
};
} // namespace

// The framework's XML reader recurses per element: a deeply nested block from the host
// would overflow the stack of the thread that restores it.
TEST (PluginProcessor, DeeplyNestedStateIsRefusedBeforeItIsParsed)
{
    AudioPluginAudioProcessor processor;
    auto* gain = processor.getParameterState().getParameter ("gain_hi_right");
    gain->setValueNotifyingHost (0.75f);

    // Each level adds "<a>" and "</a>", 7 bytes, which the preallocation above sizes for.
    constexpr int depth = 100000;
    juce::String text ("<HarmonicEqualizer>");
    text.preallocateBytes (depth * 7 + 64);
    for (int i = 0; i < depth; ++i)
        text << "<a>";
    for (int i = 0; i < depth; ++i)
        text << "</a>";
    // If the block were parsed, this PARAM would set the gain to 5; the gain staying at 0.75 shows
    // that the whole block was refused.
    text << "<PARAM id=\"gain_hi_right\" value=\"5\"/></HarmonicEqualizer>";
    const auto block = stateBlock (text);

    SmallStackThread restore ([&] { processor.setStateInformation (block.getData(), static_cast<int> (block.getSize())); });
    restore.startThread();
    // The restore must return within 60 s; an overflowing stack would end the whole test process
    // instead.
    ASSERT_TRUE (restore.waitForThreadToExit (60000));
    EXPECT_FLOAT_EQ (gain->getValue(), 0.75f);
}

TEST (PluginProcessor, RestoredValuesThatAreNoFiniteNumberKeepTheParameterAndOthersAreClamped)
{
    // Text that is not a finite number keeps the old 3.5: words, empty text, trailing junk, NaN,
    // infinities and 1e999, which overflows. Finite numbers are clamped to the range, so 25 gives
    // 10 and -99 gives -10.
    const struct
    {
        const char* text;
        float expected; // gain_lo_left, range -10 to 10, 3.5 before the restore
    } cases[] {
        { "nan", 3.5f }, { "-nan", 3.5f }, { "inf", 3.5f }, { "-inf", 3.5f }, { "1e999", 3.5f },
        { "abc", 3.5f }, { "", 3.5f }, { "2x", 3.5f }, { "25", 10.0f }, { "-99", -10.0f }, { "-2.5", -2.5f },
    };

    AudioPluginAudioProcessor processor;
    auto& state = processor.getParameterState();
    for (const auto& c : cases)
    {
        auto* parameter = state.getParameter ("gain_lo_left");
        // Reset to 3.5 before each case, so each case starts from the same value rather than from
        // the previous case's result.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (3.5f));
        auto xml = state.copyState().createXml();
        xml->getChildByAttribute ("id", "gain_lo_left")->setAttribute ("value", c.text);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*xml, block);

        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        const auto value = state.getRawParameterValue ("gain_lo_left")->load();
        EXPECT_EQ (value, c.expected) << c.text;
        // The normalised value must stay finite as well, not only the plain value read above.
        EXPECT_TRUE (std::isfinite (parameter->getValue())) << c.text;
    }
}

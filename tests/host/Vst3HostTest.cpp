/*
 * Loads the built bundle through HostedPlugin and checks what a VST3 host sees of it: its
 * identity, the parameter list and its order, each parameter's texts, labels and defaults,
 * bit-exact audio pass-through with its accepted bus layouts, and a state round trip between two
 * instances. Tests that need an instance create their own from the fixture's host, so nothing
 * carries over between them. Parameters are found by the name the host shows, which the plug-in
 * builds as a channel prefix plus a control name.
 */
#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

using testing_support::HostedPlugin;

namespace
{
// The 17 per-channel control names in host order: channel 1's parameters are indices 0 to 16 with
// "1 " in front, channel 2's are 17 to 33 with "2 ".
const char* const channelOrder[] { "In", "Input Gain", "Low Freq", "Mid Freq", "Hi Freq", "Low Gain", "Mid Gain", "Hi Gain",
                                   "Low In", "Mid In", "Hi In", "HiCut Freq", "LoCut Freq", "HiCut In", "LoCut In", "Insert In",
                                   "Output Gain" };

// Linear search on the host-shown name, cut to 64 characters. Returns the first match, or nullptr,
// which callers assert against before use.
juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (64) == name)
            return parameter;
    return nullptr;
}

// One input bus and one output bus, the shape every layout here is tried in.
juce::AudioProcessor::BusesLayout layoutOf (juce::AudioChannelSet in, juce::AudioChannelSet out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}

struct Vst3Host : public ::testing::Test
{
    HostedPlugin host;
};
} // namespace

TEST_F (Vst3Host, SeesTheIdentityOfThePlugin)
{
    const auto& type = host.description();
    EXPECT_EQ (type.name, "Tolvane TK4 Control");
    EXPECT_EQ (type.manufacturerName, "Halvorine Audio");
    EXPECT_EQ (type.version, "1.0.3");
    EXPECT_EQ (type.category, "Fx");
    EXPECT_EQ (type.pluginFormatName, "VST3");
    EXPECT_FALSE (type.isInstrument);
}

TEST_F (Vst3Host, SeesThirtyFiveParametersInOrderWithTheFrameworksBypassLast)
{
    auto instance = host.createInstance();
    ASSERT_NE (instance, nullptr);
    const auto& parameters = instance->getParameters();
    // 36 is 2 × 17 channel controls, plus Mode at 34, plus the client's bypass at 35.
    ASSERT_EQ (parameters.size(), 36); // the VST3 client adds its own bypass for hosts

    for (int i = 0; i < 17; ++i)
    {
        EXPECT_EQ (parameters[i]->getName (64), juce::String ("1 ") + channelOrder[i]);
        EXPECT_EQ (parameters[i + 17]->getName (64), juce::String ("2 ") + channelOrder[i]);
    }
    EXPECT_EQ (parameters[34]->getName (64), "Mode");
    // Mode is the only one of the first 35 that a host may not automate.
    EXPECT_FALSE (parameters[34]->isAutomatable());
    for (int i = 0; i < 34; ++i)
        EXPECT_TRUE (parameters[i]->isAutomatable()) << i;
    // The added bypass is recognised either by its meta flag or by its name.
    EXPECT_TRUE (parameters[35]->isMetaParameter() || parameters[35]->getName (64) == "Bypass");
}

TEST_F (Vst3Host, ParametersCarryTheirDefaultsLabelsAndValueTexts)
{
    auto instance = host.createInstance();
    ASSERT_NE (instance, nullptr);

    struct Case { const char* name; float normalised; const char* text; const char* label; };
    // Worked values: "1 Low Freq" shows 20 Hz at 0, 100 at 0.5 and 420 at 1. "1 Hi Freq" shows 5.2
    // kHz one step up from 0 (1/40). Gains carry no label, so their text is the whole display.
    const Case cases[] {
        { "1 Low Freq", 0.5f, "100", "Hz" },       { "1 Low Freq", 0.0f, "20", "Hz" },       { "1 Low Freq", 1.0f, "420", "Hz" },
        { "2 Mid Freq", 0.5f, "1500", "Hz" },      { "2 Mid Freq", 16.0f / 40, "1032", "Hz" },
        { "1 Hi Freq", 0.5f, "12.0", "kHz" },      { "1 Hi Freq", 1.0f / 40, "5.2", "kHz" }, { "1 Hi Freq", 39.0f / 40, "24.4", "kHz" },
        { "2 HiCut Freq", 1.0f, "40.0", "kHz" },   { "1 LoCut Freq", 0.0f, "18", "Hz" },
        { "1 Low Gain", 0.5f, "0.0", "" },         { "1 Low Gain", 0.0f, "-10.0", "" },      { "1 Low Gain", 1.0f, "10.0", "" },
        { "2 Input Gain", 0.5f, "0", "" },         { "2 Output Gain", 0.0f, "-20", "" },
        { "1 In", 1.0f, "On", "" },                { "1 In", 0.0f, "Off", "" },
        { "Mode", 0.0f, "Dual Mono", "" },         { "Mode", 0.5f, "Stereo", "" },           { "Mode", 1.0f, "Mid Side", "" },
    };
    for (const auto& c : cases)
    {
        auto* parameter = parameterNamed (*instance, c.name);
        ASSERT_NE (parameter, nullptr) << c.name;
        EXPECT_EQ (parameter->getText (c.normalised, 64), juce::String (c.text)) << c.name << " at " << c.normalised;
        EXPECT_EQ (parameter->getLabel(), juce::String (c.label)) << c.name;

        // The host's own text entry reads the shown text back, with or without the label.
        const juce::String shown (c.text), label (c.label);
        // Each text is typed twice, bare and then with its label (e.g. "100 Hz"). Both must come
        // back to a value that shows the same text, which checks getValueForText against getText.
        for (const auto& typed : { shown, label.isEmpty() ? shown : shown + " " + label })
            EXPECT_EQ (parameter->getText (parameter->getValueForText (typed), 64), shown) << c.name << " typed " << typed;
    }

    struct Default { const char* name; float normalised; };
    // A fresh instance must hold each default as its present value too, not only report it as the
    // default.
    const Default defaults[] { { "1 In", 1.0f }, { "1 Low Freq", 0.5f }, { "1 Mid Freq", 0.5f }, { "2 Hi Freq", 0.5f },
                               { "1 HiCut Freq", 1.0f }, { "2 LoCut Freq", 0.0f }, { "1 Low Gain", 0.5f }, { "2 Output Gain", 0.5f },
                               { "1 HiCut In", 0.0f }, { "2 Insert In", 0.0f }, { "1 Hi In", 1.0f }, { "Mode", 0.0f } };
    for (const auto& d : defaults)
    {
        auto* parameter = parameterNamed (*instance, d.name);
        ASSERT_NE (parameter, nullptr) << d.name;
        EXPECT_FLOAT_EQ (parameter->getDefaultValue(), d.normalised) << d.name;
        EXPECT_FLOAT_EQ (parameter->getValue(), d.normalised) << d.name;
    }
}

TEST_F (Vst3Host, PassesMonoAndStereoAudioBitExactAndRefusesOtherLayouts)
{
    using Set = juce::AudioChannelSet;
    // A separate instance per layout, so the mono run leaves nothing behind for stereo.
    for (const auto& set : { Set::mono(), Set::stereo() })
    {
        auto instance = host.createInstance();
        ASSERT_NE (instance, nullptr);
        ASSERT_TRUE (instance->setBusesLayout (layoutOf (set, set))) << set.getDescription();
        instance->prepareToPlay (48000.0, 512);

        const auto channels = set.size();
        juce::AudioBuffer<float> buffer (channels, 512);
        // Fixed seed, so the same noise in [-1, 1) is used on every run.
        juce::Random random (3);
        for (int c = 0; c < channels; ++c)
            for (int s = 0; s < 512; ++s)
                buffer.setSample (c, s, random.nextFloat() * 2.0f - 1.0f);
        const juce::AudioBuffer<float> original (buffer);

        juce::MidiBuffer midi;
        // memcmp compares bits, so even a change that == on floats would miss (e.g. 0 turned into
        // -0) fails the test. Four blocks check that nothing changes on later calls.
        for (int block = 0; block < 4; ++block)
        {
            instance->processBlock (buffer, midi);
            for (int c = 0; c < channels; ++c)
                ASSERT_EQ (std::memcmp (buffer.getReadPointer (c), original.getReadPointer (c), sizeof (float) * 512), 0)
                    << set.getDescription() << " channel " << c;
        }
        instance->releaseResources();
    }

    auto instance = host.createInstance();
    ASSERT_NE (instance, nullptr);
    // Mono to stereo, stereo to mono and 5.1 must each be refused.
    for (const auto& [in, out] : { std::pair { Set::mono(), Set::stereo() }, std::pair { Set::stereo(), Set::mono() },
                                   std::pair { Set::create5point1(), Set::create5point1() } })
        EXPECT_FALSE (instance->checkBusesLayoutSupported (layoutOf (in, out))) << in.getDescription() << " -> " << out.getDescription();
}

TEST_F (Vst3Host, StateOfOneInstanceRestoresInAFreshOne)
{
    auto source = host.createInstance();
    ASSERT_NE (source, nullptr);
    // Every control moves in 40 equal steps (switches and the mode in fewer), so k / 40
    // is a value each parameter holds exactly.
    juce::Random random (11);
    // Only the first 35 parameters are set, leaving the client's bypass alone.
    for (int i = 0; i < 35; ++i)
    {
        auto* parameter = source->getParameters()[i];
        const auto steps = parameter->getNumSteps();
        // Example: a two-step switch gets stride 40, so it is set to 0 or 1. Mode's three steps
        // get stride 20, giving 0, 0.5 or 1. Every other control gets any k / 40.
        const auto stride = steps == 2 ? 40 : steps == 3 ? 20 : 1;
        parameter->setValueNotifyingHost (static_cast<float> (random.nextInt (40 / stride + 1) * stride) / 40.0f);
    }
    juce::MemoryBlock state;
    source->getStateInformation (state);

    auto restored = host.createInstance();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    // Gives the restored instance 50 ms of message loop before it is read, for any updates it
    // delivers on the message thread.
    testing_support::runHostMessageLoop (50);

    // Shown texts are compared first, so a mismatch reads as values a person can check. The exact
    // normalised values are compared after that.
    for (int i = 0; i < 35; ++i)
        EXPECT_EQ (restored->getParameters()[i]->getText (restored->getParameters()[i]->getValue(), 64),
                   source->getParameters()[i]->getText (source->getParameters()[i]->getValue(), 64))
            << source->getParameters()[i]->getName (64);
    for (int i = 0; i < 35; ++i)
        EXPECT_FLOAT_EQ (restored->getParameters()[i]->getValue(), source->getParameters()[i]->getValue())
            << source->getParameters()[i]->getName (64);
}

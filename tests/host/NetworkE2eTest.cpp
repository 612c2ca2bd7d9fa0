// The built bundle, loaded the way a DAW loads it, working a unit on the LAN: avahi on a
// second host publishes "TK4-Studio-NET123", and the simulated unit answers on port 5000
// at the very address avahi answers from. The host reopens a project whose state names
// the unit; the plug-in finds it, connects and from then on follows it both ways.
#include "host/HostE2eSupport.h"
#include "support/AvahiResponder.h"
#include "support/HostedPlugin.h"
#include "support/PeerNamespace.h"
#include "support/SimulatedNetworkUnit.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace testing_support;

namespace
{
using Bytes = SimulatedNetworkUnit::Bytes;
constexpr int connectTimeoutMs = 30000; // discovery asks on its second pass, about 2 s in
constexpr int messageTimeoutMs = 10000;

class NetworkE2e : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        lan = std::make_unique<PeerNamespace>();
        if (lan->isReady())
        {
            responder = std::make_unique<AvahiResponder> (*lan, "TK4-Studio-NET123");
            published = responder->isReady() && responder->waitUntilPublished (30000);
        }
    }

    static void TearDownTestSuite()
    {
        responder.reset();
        lan.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE (lan->isReady()) << lan->error();
        ASSERT_TRUE (published) << (responder != nullptr ? responder->error() + responder->log() : std::string());

        SimulatedNetworkUnit::Options options;
        options.address = PeerNamespace::peerAddress;
        options.networkNamespace = lan->name();
        for (std::size_t i = 0; i < SimulatedNetworkUnit::stateSize; ++i)
            options.initialState[i] = static_cast<std::uint8_t> (i % 7); // unlike the plug-in's defaults
        unit = std::make_unique<SimulatedNetworkUnit> (options);
        ASSERT_TRUE (unit->isListening());

        instance = host.createInstance();
        ASSERT_NE (instance, nullptr);
    }

    void TearDown() override
    {
        instance.reset(); // unload before the unit goes
    }

    juce::AudioProcessorParameter& parameter (const char* name) { return requireHostParameter (*instance, name); }

    void hostSets (const char* name, float normalised) { testing_support::hostSets (*instance, name, normalised); }

    void reopenProjectNamingUnit()
    {
        const auto document = documentNamingUnit (*instance, "NET123", "on");
        ASSERT_NE (document, nullptr);
        restorePluginDocument (*instance, *document);
    }

    bool unitReceived (const Bytes& bytes, int timeoutMs = messageTimeoutMs)
    {
        return pumpHostUntil ([&] { return unit->waitForDatagram (bytes, 0); }, timeoutMs);
    }

    bool unitReceivedFullState (int timeoutMs = connectTimeoutMs)
    {
        return pumpHostUntil ([&] { return unit->waitForDatagram ([] (const auto& d) { return d.bytes.size() == 78; }, 0); },
                              timeoutMs);
    }

    void connect()
    {
        reopenProjectNamingUnit();
        ASSERT_TRUE (unitReceivedFullState()) << "the plug-in did not connect to NET123";
    }

    std::vector<Bytes> controlMessagesReceived()
    {
        std::vector<Bytes> messages;
        for (const auto& d : unit->getDatagrams())
            if (d.bytes.size() == 2 && d.bytes[0] != 39 && d.bytes[0] != 41) // not a link or keep-alive message
                messages.push_back (d.bytes);
        return messages;
    }

    inline static std::unique_ptr<PeerNamespace> lan;
    inline static std::unique_ptr<AvahiResponder> responder;
    inline static bool published = false;

    ScopedSettingsFile settings { true }; // written before the plug-in loads
    std::unique_ptr<SimulatedNetworkUnit> unit;
    HostedPlugin host;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace

TEST_F (NetworkE2e, ReopenedProjectConnectsTheDiscoveredUnitAndSendsItTheWholeState)
{
    // The project's own values, which the unit must get rather than keep its own.
    hostSets ("1 Low Gain", 30.0f / 40);
    hostSets ("2 Hi Freq", 7.0f / 40);
    hostSets ("1 Insert In", 1.0f);
    hostSets ("2 Output Gain", 3.0f / 40);
    hostSets ("Mode", 1.0f);

    connect();
    EXPECT_TRUE (unit->hasHost());
    EXPECT_TRUE (unit->waitForDatagram (Bytes { 39, 1 }, 0)) << "the connect request came first";

    Bytes fullState;
    for (const auto& d : unit->getDatagrams())
        if (d.bytes.size() == 78)
            fullState = d.bytes;
    ASSERT_EQ (fullState.size(), 78u);
    const auto expected = controlBlockOf (*instance);
    EXPECT_EQ (Bytes (fullState.begin(), fullState.begin() + 35), expected);
    EXPECT_EQ (fullState[3], 30);
    EXPECT_EQ (fullState[19], 7);
    EXPECT_EQ (fullState[34], 2);
    EXPECT_EQ (Bytes (fullState.begin() + 35, fullState.end()), Bytes (43, 0));

    // A project saved now reopens the same unit, connected.
    const auto saved = savedPluginDocument (*instance);
    ASSERT_NE (saved, nullptr);
    const auto* device = saved->getChildByName ("DEVICE");
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getStringAttribute ("device_name"), "NET123");
    EXPECT_EQ (device->getStringAttribute ("auto_connect"), "on");
}

TEST_F (NetworkE2e, EveryKindOfHostChangeArrivesAsItsControlMessage)
{
    connect();

    struct Case { const char* name; float normalised; std::uint8_t index, step; };
    const Case cases[] {
        { "1 Low Freq", 7.0f / 40, 0, 7 },    { "1 Mid Freq", 33.0f / 40, 1, 33 },  { "2 Hi Freq", 1.0f / 40, 19, 1 },
        { "1 Low Gain", 30.0f / 40, 3, 30 },  { "2 Mid Gain", 0.0f, 21, 0 },        { "1 Hi Gain", 1.0f, 5, 40 },
        { "1 Input Gain", 25.0f / 40, 6, 25 }, { "2 Output Gain", 1.0f / 40, 24, 1 },
        { "1 LoCut Freq", 5.0f / 40, 8, 5 },  { "2 HiCut Freq", 12.0f / 40, 26, 12 },
        { "1 In", 0.0f, 10, 0 },              { "2 Insert In", 1.0f, 28, 40 },      { "2 Low In", 0.0f, 29, 0 },
        { "1 LoCut In", 1.0f, 15, 40 },       { "2 HiCut In", 1.0f, 33, 40 },
        { "Mode", 1.0f, 34, 2 },              { "Mode", 0.0f, 34, 0 },
    };
    for (const auto& c : cases)
    {
        unit->clearDatagrams();
        hostSets (c.name, c.normalised);
        EXPECT_TRUE (unitReceived ({ c.index, c.step })) << c.name << " at " << c.normalised;
    }
}

TEST_F (NetworkE2e, UnitChangesMoveTheHostsParametersAndAreNotEchoed)
{
    connect();
    // A report could cross the whole state that the connect sent for 200 ms: the unit's
    // value would then be unknown, and its own report would go back once.
    runHostMessageLoop (250);
    unit->clearDatagrams();

    ASSERT_TRUE (unit->sendControl (4, 10)); // "1 Mid Gain" to -5 dB
    ASSERT_TRUE (unit->sendControl (23, 36)); // "2 Input Gain" to +16
    EXPECT_TRUE (pumpHostUntil ([&] { return parameter ("1 Mid Gain").getValue() == 10.0f / 40; }, messageTimeoutMs));
    EXPECT_TRUE (pumpHostUntil ([&] { return parameter ("2 Input Gain").getValue() == 36.0f / 40; }, messageTimeoutMs));

    // Commands go out in order: once a later change has arrived, an echo would have too.
    runHostMessageLoop (50);
    hostSets ("1 Hi Gain", 36.0f / 40);
    ASSERT_TRUE (unitReceived ({ 5, 36 }));
    EXPECT_EQ (controlMessagesReceived(), (std::vector<Bytes> { { 5, 36 } }));
}

TEST_F (NetworkE2e, InStereoOnlyTheLeftChannelIsSent)
{
    connect();
    unit->clearDatagrams();

    hostSets ("Mode", 0.5f);
    ASSERT_TRUE (unitReceived ({ 34, 1 }));

    hostSets ("2 Low Gain", 4.0f / 40);
    hostSets ("2 Hi Freq", 9.0f / 40);
    hostSets ("1 Low Gain", 30.0f / 40);
    ASSERT_TRUE (unitReceived ({ 3, 30 }));
    EXPECT_EQ (controlMessagesReceived(), (std::vector<Bytes> { { 34, 1 }, { 3, 30 } }));

    // A right-channel message of the unit moves the left channel's parameter.
    ASSERT_TRUE (unit->sendControl (20, 8));
    EXPECT_TRUE (pumpHostUntil ([&] { return parameter ("1 Low Gain").getValue() == 8.0f / 40; }, messageTimeoutMs));
}

TEST_F (NetworkE2e, UnloadingWhileConnectingToASilentUnitReturnsWithinTheStopLimits)
{
    unit->setConnectReply (SimulatedNetworkUnit::ConnectReply::silence);
    reopenProjectNamingUnit();
    ASSERT_TRUE (pumpHostUntil ([&] { return unit->waitForDatagram (Bytes { 39, 1 }, 0); }, connectTimeoutMs));

    // The worker now waits up to 10 s for an answer that never comes.
    const auto start = std::chrono::steady_clock::now();
    instance.reset();
    const auto elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - start).count();
    RecordProperty ("unloadMs", static_cast<int> (elapsedMs));
    EXPECT_LT (elapsedMs, 2000);
}

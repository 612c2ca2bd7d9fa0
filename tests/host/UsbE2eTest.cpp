// The built bundle, loaded the way a DAW loads it, working a unit on USB. The program
// runs with the simulated USB unit preloaded in place of hidapi (LD_PRELOAD, with
// TK4SIM_UNITS naming the unit), so the plug-in's own, unmodified hidapi calls reach it;
// the test controls the unit through the preloaded library's functions.
#include "host/HostE2eSupport.h"
#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
using Bytes = std::vector<std::uint8_t>;
constexpr const char* serial = "TK4USB0001"; // as in TK4SIM_UNITS
constexpr int connectTimeoutMs = 15000;      // the device manager looks once a second
constexpr int messageTimeoutMs = 10000;

bool isFullState (const Bytes& report)
{
    return report.size() == 63 && report[0] == 0x04 && report[1] == 0x01;
}

class UsbE2e : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (sim.complete()) << "run with the simulated USB unit preloaded (LD_PRELOAD, TK4SIM_UNITS)";
        unit = sim.findUnit (serial);
        ASSERT_GT (unit, 0) << "TK4SIM_UNITS must name " << serial;
        sim.replug (unit);
        Bytes unitState (61);
        for (std::size_t i = 0; i < unitState.size(); ++i)
            unitState[i] = static_cast<std::uint8_t> (i % 5); // unlike the plug-in's defaults
        sim.setState (unit, unitState.data());
        sim.clearReports (unit);

        instance = host.createInstance();
        ASSERT_NE (instance, nullptr);
    }

    void TearDown() override
    {
        instance.reset();
        if (unit > 0)
            sim.replug (unit);
    }

    juce::AudioProcessorParameter& parameter (const char* name) { return requireHostParameter (*instance, name); }

    void hostSets (const char* name, float normalised) { testing_support::hostSets (*instance, name, normalised); }

    std::vector<Bytes> reports()
    {
        std::vector<Bytes> all;
        const auto count = sim.reportCount (unit);
        for (int i = 0; i < count; ++i)
        {
            Bytes report (64);
            const auto length = sim.getReport (unit, i, report.data(), 64);
            report.resize (static_cast<std::size_t> (std::max (0, std::min (length, 64))));
            all.push_back (report);
        }
        return all;
    }

    std::vector<Bytes> fullStateReports()
    {
        std::vector<Bytes> found;
        for (auto& r : reports())
            if (isFullState (r))
                found.push_back (r);
        return found;
    }

    // Waits for a full-state report whose control block is the host's present one.
    bool unitReceivedHostsState (int timeoutMs = messageTimeoutMs)
    {
        return pumpHostUntil ([&] {
            const auto block = controlBlockOf (*instance);
            for (const auto& r : fullStateReports())
                if (Bytes (r.begin() + 2, r.begin() + 37) == block)
                    return true;
            return false;
        }, timeoutMs);
    }

    void connect()
    {
        const auto document = documentNamingUnit (*instance, serial, "on");
        ASSERT_NE (document, nullptr);
        restorePluginDocument (*instance, *document);
        ASSERT_TRUE (pumpHostUntil ([&] { return sim.isOpen (unit) != 0; }, connectTimeoutMs)) << "not connected over USB";
        ASSERT_TRUE (unitReceivedHostsState (connectTimeoutMs));
    }

    SimulatorFunctions sim;
    int unit = 0;
    HostedPlugin host;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace

TEST_F (UsbE2e, ReopenedProjectConnectsTheAttachedUnitAndSendsItTheWholeState)
{
    hostSets ("1 Low Gain", 30.0f / 40);
    hostSets ("2 Mid Freq", 11.0f / 40);
    hostSets ("Mode", 1.0f);
    connect();

    const auto full = fullStateReports();
    ASSERT_FALSE (full.empty());
    EXPECT_EQ (full.front()[2 + 3], 30);
    EXPECT_EQ (full.front()[2 + 18], 11);
    EXPECT_EQ (full.front()[2 + 34], 2);
    EXPECT_EQ (Bytes (full.front().begin() + 37, full.front().end()), Bytes (26, 0));

    const auto saved = savedPluginDocument (*instance);
    ASSERT_NE (saved, nullptr);
    const auto* device = saved->getChildByName ("DEVICE");
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getStringAttribute ("device_name"), serial);
    EXPECT_EQ (device->getStringAttribute ("auto_connect"), "on");
}

TEST_F (UsbE2e, HostChangesArriveAsFullStateReports)
{
    connect();

    struct Case { const char* name; float normalised; std::size_t index; std::uint8_t step; };
    const Case cases[] { { "1 Hi Freq", 3.0f / 40, 2, 3 },     { "2 Low Gain", 35.0f / 40, 20, 35 },
                         { "1 Output Gain", 0.0f, 7, 0 },      { "2 LoCut In", 1.0f, 32, 40 },
                         { "Mode", 0.5f, 34, 1 } };
    for (const auto& c : cases)
    {
        sim.clearReports (unit);
        hostSets (c.name, c.normalised);
        EXPECT_TRUE (unitReceivedHostsState()) << c.name;
        Bytes unitState (61);
        sim.getState (unit, unitState.data());
        EXPECT_EQ (unitState[c.index], c.step) << c.name;
    }
}

TEST_F (UsbE2e, UnitChangesMoveTheHostsParametersAndAreNotEchoed)
{
    connect();
    // A report could cross the whole state that the connect sent for 200 ms: the unit's
    // value would then be unknown, and its own report would go back once.
    runHostMessageLoop (250);
    sim.clearReports (unit);

    sim.sendControl (unit, 4, 10); // "1 Mid Gain" to -5 dB
    EXPECT_TRUE (pumpHostUntil ([&] { return parameter ("1 Mid Gain").getValue() == 10.0f / 40; }, messageTimeoutMs));

    // Commands go out in order: once a later change has arrived, an echo would have too.
    runHostMessageLoop (50);
    hostSets ("1 Hi Gain", 36.0f / 40);
    ASSERT_TRUE (unitReceivedHostsState());
    const auto full = fullStateReports();
    ASSERT_EQ (full.size(), 1u) << "only the host's own change was sent";
    EXPECT_EQ (full[0][2 + 5], 36);
    EXPECT_EQ (full[0][2 + 4], 10);
}

TEST_F (UsbE2e, UnpluggedUnitIsClosedAndReconnectedWhenPluggedBackIn)
{
    connect();
    const auto opens = sim.openCount (unit);

    sim.unplug (unit);
    EXPECT_TRUE (pumpHostUntil ([&] { return sim.isOpen (unit) == 0; }, connectTimeoutMs)) << "the plug-in kept the handle";

    sim.clearReports (unit);
    sim.replug (unit);
    EXPECT_TRUE (pumpHostUntil ([&] { return sim.openCount (unit) > opens && sim.isOpen (unit) != 0; }, connectTimeoutMs));
    EXPECT_TRUE (unitReceivedHostsState (connectTimeoutMs)) << "no full state after the reconnect";
}

#include "link/UdpLink.h"
#include "support/SimulatedNetworkUnit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using testing_support::SimulatedNetworkUnit;
using Bytes = SimulatedNetworkUnit::Bytes;
using Reply = SimulatedNetworkUnit::ConnectReply;

namespace
{
// An upper bound for polling waits, not an expected duration: receiveNext returns as soon as a
// datagram is handed out.
constexpr int generousMs = 5000;
// HandshakeOutcomes expects the unit's reply never to reach this buffer's last byte.
constexpr int stateBufferSize = 62;
const juce::String unitAddress { "127.0.0.1" };

// Byte i holds 100 + i, so a state copied to the wrong offset or only in part cannot match.
SimulatedNetworkUnit::State patternState()
{
    SimulatedNetworkUnit::State state {};
    for (size_t i = 0; i < state.size(); ++i)
        state[i] = static_cast<std::uint8_t> (100 + i);
    return state;
}

// The 1500 ms default is the delay for Reply::late; "reply within the window" expects a reply this
// late still to connect, and SilentUnitFailsAfterAboutTenSeconds shows the wait lasts about ten
// seconds.
SimulatedNetworkUnit::Options unitOptions (Reply reply, int lateReplyMs = 1500)
{
    SimulatedNetworkUnit::Options options;
    options.connectReply = reply;
    options.lateReplyMs = lateReplyMs;
    options.initialState = patternState();
    return options;
}

// The buffer must hold at least stateSize bytes; the bytes the unit's state does not fill are cut
// off before comparing.
Bytes fromUnit (const std::vector<std::uint8_t>& buffer)
{
    return Bytes (buffer.begin(), buffer.begin() + (long) SimulatedNetworkUnit::stateSize);
}

// The next datagram that receive() hands out, polled for at most timeoutMs.
Bytes receiveNext (UdpLink& link, int timeoutMs = generousMs)
{
    // Each poll offers up to 61 bytes; a count of 0 or less means nothing was waiting, and the 1
    // ms sleep keeps the loop from spinning. Reaching the deadline gives an empty result, which
    // tests read as "nothing arrived".
    std::uint8_t buffer[stateBufferSize - 1] {};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    while (std::chrono::steady_clock::now() < deadline)
    {
        if (const auto count = link.receive (buffer, (int) sizeof (buffer)); count > 0)
            return Bytes (buffer, buffer + count);

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return {};
}

// A unit on 127.0.0.1:5000 and a link connected to it.
struct ConnectedLink : ::testing::Test
{
    void SetUp() override
    {
        // ASSERT ends SetUp at once, so a test body never runs on a unit that is not listening or
        // a link that failed to connect.
        ASSERT_TRUE (unit.isListening());
        std::vector<std::uint8_t> state (stateBufferSize, 0);
        ASSERT_TRUE (link.connect (unitAddress, state));
    }

    // Members are built in declaration order, so the unit is listening before SetUp connects, and
    // it is destroyed only after the link.
    SimulatedNetworkUnit unit { unitOptions (Reply::fullState) };
    UdpLink link;
};

// Runs connect on a juce::Thread so that stopThread can post an exit request while connect waits.
class ConnectThread : public juce::Thread
{
public:
    explicit ConnectThread (UdpLink& linkToUse) : juce::Thread ("UdpConnectTest"), link (linkToUse) {}

    void run() override
    {
        std::vector<std::uint8_t> state (stateBufferSize, 0);
        result = link.connect (unitAddress, state);
    }

    // Starts true, so the test's EXPECT_FALSE passes only if connect really ran and returned
    // false.
    std::atomic<bool> result { true };

private:
    UdpLink& link;
};
} // namespace

TEST (UdpLinkConnect, HandshakeOutcomes)
{
    // connects is connect's expected result; withState says whether the reply's state lands in the
    // buffer.
    struct Case { const char* name; Reply reply; bool connects; bool withState; };
    const Case cases[] {
        { "63-byte reply", Reply::fullState, true, true },
        { "2-byte reply", Reply::shortReply, true, false },
        { "reply within the window", Reply::late, true, true },
        // The stale message is followed at once by a proper reply: it must not be read.
        { "stale control message first", Reply::wrongFirst, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SimulatedNetworkUnit unit (unitOptions (c.reply));
        ASSERT_TRUE (unit.isListening());
        UdpLink link;

        std::vector<std::uint8_t> state (stateBufferSize, 0);
        state.back() = 0xee; // the reply never reaches the buffer's last byte
        // Preset to the opposite of what is expected, so the check below passes only if connect
        // wrote the flag.
        bool stateReceived = ! c.withState;
        EXPECT_EQ (link.connect (unitAddress, state, &stateReceived), c.connects);
        EXPECT_EQ (stateReceived, c.withState);

        std::vector<std::uint8_t> expected (stateBufferSize, 0);
        const auto unitState = patternState();
        if (c.withState)
            std::copy (unitState.begin(), unitState.end(), expected.begin());
        // Whatever the case, the last byte must keep the 0xee set above.
        expected.back() = 0xee;

        EXPECT_EQ (state, expected);
        EXPECT_EQ (link.getLinkState(), c.connects ? linkConnected : linkDisconnected);
        EXPECT_EQ (link.getHost(), unitAddress);
        EXPECT_EQ (link.isOpen(), c.connects);
        // Every case, failed ones included, sent the connect request {39, 1}.
        EXPECT_TRUE (unit.waitForDatagram ({ 39, 1 }, generousMs));
    }
}

TEST (UdpLinkConnect, OverLongReplyConnectsWithoutState)
{
    // The unit stays silent, so the test writes the reply itself while connect blocks on its own
    // thread.
    SimulatedNetworkUnit unit (unitOptions (Reply::silence));
    ASSERT_TRUE (unit.isListening());
    UdpLink link;
    std::vector<std::uint8_t> state (stateBufferSize, 0);
    bool connected = false, stateReceived = true;
    std::thread connecting ([&] { connected = link.connect (unitAddress, state, &stateReceived); });

    // Replying before the request arrives could send the reply before the link is listening for
    // it.
    ASSERT_TRUE (unit.waitForDatagram ({ 39, 1 }, generousMs));
    Bytes reply (64, 0x33); // one byte too many: not the unit's state
    reply[0] = 39;
    reply[1] = 1;
    EXPECT_TRUE (unit.sendToHost (reply));
    connecting.join();

    // A 64-byte reply with the right header still connects, but the buffer stays all zero and
    // stateReceived is cleared.
    EXPECT_TRUE (connected);
    EXPECT_FALSE (stateReceived);
    EXPECT_EQ (state, std::vector<std::uint8_t> (stateBufferSize, 0));
}

TEST (UdpLinkConnect, FailedConnectReadsNothingButStillSendsTheVersionRequest)
{
    SimulatedNetworkUnit unit (unitOptions (Reply::wrongFirst));
    ASSERT_TRUE (unit.isListening());
    UdpLink link;
    std::vector<std::uint8_t> state (stateBufferSize, 0);
    ASSERT_FALSE (link.connect (unitAddress, state));

    // The worker's connect step goes on to ask for the version.
    EXPECT_EQ (link.send (39, 3), 2);
    EXPECT_TRUE (unit.waitForDatagram ({ 39, 3 }, generousMs));

    // Neither the answer nor the unit's messages are read while the link is down.
    ASSERT_TRUE (unit.sendControl (3, 9));
    EXPECT_FALSE (link.isOpen());
    EXPECT_TRUE (receiveNext (link, 300).empty());
}

TEST (UdpLinkConnect, SilentUnitFailsAfterAboutTenSeconds)
{
    SimulatedNetworkUnit unit (unitOptions (Reply::silence));
    ASSERT_TRUE (unit.isListening());
    UdpLink link;
    std::vector<std::uint8_t> state (stateBufferSize, 0);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE (link.connect (unitAddress, state));
    const auto elapsed = std::chrono::steady_clock::now() - start;

    // 9500 rather than 10000 leaves room for timer granularity while still proving connect waited
    // out its time-out.
    EXPECT_GE (elapsed, std::chrono::milliseconds (9500));
    EXPECT_EQ (link.getLinkState(), linkDisconnected);
    EXPECT_EQ (state, std::vector<std::uint8_t> (stateBufferSize, 0));
}

TEST (UdpLinkConnect, AnythingButADottedIPv4AddressFailsWithoutSending)
{
    SimulatedNetworkUnit unit (unitOptions (Reply::fullState));
    ASSERT_TRUE (unit.isListening());
    UdpLink link;

    // "localhost" and "127.1" would reach the unit if they were resolved.
    for (const char* address : { "localhost", "127.1", "127.0.0", "127.0.0.1.", "127.0.0.256", "127.00.0.1",
                                 " 127.0.0.1", "127.0.0.1:5000", "", "::1" })
    {
        SCOPED_TRACE (address);
        std::vector<std::uint8_t> state (stateBufferSize, 0);
        EXPECT_FALSE (link.connect (address, state));
        EXPECT_EQ (link.getLinkState(), linkDisconnected);
        EXPECT_EQ (link.getHost(), "");
        // A refused address leaves no host, so send has nowhere to go and returns -1.
        EXPECT_EQ (link.send (39, 3), -1);
    }

    // Whatever the attempts above sent would have arrived before this request.
    std::vector<std::uint8_t> state (stateBufferSize, 0);
    ASSERT_TRUE (link.connect (unitAddress, state));
    // Exactly one datagram reached the unit, the request of the last connect, so none of the
    // refused addresses sent anything.
    EXPECT_EQ (unit.countDatagrams(), 1u);
}

// The unit listens on port 5000 but may answer from any port: only its address counts.
TEST (UdpLinkConnect, OnlyAReplyFromTheUnitsAddressConnectsWhateverItsPort)
{
    SimulatedNetworkUnit unit (unitOptions (Reply::silence));
    ASSERT_TRUE (unit.isListening());
    UdpLink link;
    std::vector<std::uint8_t> state (stateBufferSize, 0);
    bool connected = false;
    std::thread connecting ([&] { connected = link.connect (unitAddress, state); });

    ASSERT_TRUE (unit.waitForDatagram ({ 39, 1 }, generousMs));
    // The forged reply (0x11) comes first; the state ending up all 0x22 proves the link skipped it
    // and took the later reply from the unit's address, even though that reply came from another
    // port.
    Bytes forged (63, 0x11);
    forged[0] = 39;
    forged[1] = 1;
    EXPECT_TRUE (unit.sendToHostFrom ("127.0.0.2", 5000, forged)); // other address, unit's port
    Bytes reply (63, 0x22);
    reply[0] = 39;
    reply[1] = 1;
    EXPECT_TRUE (unit.sendToHostFrom ("127.0.0.1", 0, reply)); // unit's address, other port
    connecting.join();

    EXPECT_TRUE (connected);
    EXPECT_EQ (fromUnit (state), Bytes (SimulatedNetworkUnit::stateSize, 0x22));
}

TEST_F (ConnectedLink, ReceiveDropsDatagramsFromAnyOtherAddress)
{
    // Of the three datagrams only the first comes from another address; receive must hand out the
    // other two in order and drop it.
    ASSERT_TRUE (unit.sendToHostFrom ("127.0.0.2", 5000, { 6, 9 }));
    ASSERT_TRUE (unit.sendToHostFrom ("127.0.0.1", 0, { 5, 9 }));
    ASSERT_TRUE (unit.sendControl (7, 9));

    EXPECT_EQ (receiveNext (link), (Bytes { 5, 9 }));
    EXPECT_EQ (receiveNext (link), (Bytes { 7, 9 }));
    // Once everything is drained, receive returns 0 even when given no buffer.
    EXPECT_EQ (link.receive (nullptr, 61), 0);
}

TEST_F (ConnectedLink, VersionRequestIsAnswered)
{
    EXPECT_EQ (link.send (39, 3), 2);
    EXPECT_EQ (receiveNext (link), (Bytes { 39, 3, 1, 0, 5 }));
}

TEST_F (ConnectedLink, ControlAndFullStateArriveByteExact)
{
    EXPECT_EQ (link.send (7, 200), 2);
    EXPECT_TRUE (unit.waitForDatagram ({ 7, 200 }, generousMs));
    // The unit applies a two-byte control: index 7 now holds 200.
    EXPECT_EQ (unit.getState()[7], 200);

    // 78 bytes with the first 35 set to i * 3, so after the unit applies them its byte 34 holds
    // 102.
    std::uint8_t fullState[78] {};
    for (int i = 0; i < 35; ++i)
        fullState[i] = static_cast<std::uint8_t> (i * 3);
    EXPECT_EQ (link.sendBytes (fullState, (int) sizeof (fullState)), 78);
    EXPECT_TRUE (unit.waitForDatagram (Bytes (std::begin (fullState), std::end (fullState)), generousMs));
    EXPECT_EQ (unit.getState()[34], 34 * 3);
}

TEST_F (ConnectedLink, UnitMessagesAreHandedOutIncludingTheLinkDrop)
{
    ASSERT_TRUE (unit.sendControl (20, 7));
    EXPECT_EQ (receiveNext (link), (Bytes { 20, 7 }));

    // The worker acts on the drop; the link itself only hands it out.
    ASSERT_TRUE (unit.dropLink());
    // The drop reaches the caller as the plain datagram {39, 2}.
    EXPECT_EQ (receiveNext (link), (Bytes { 39, 2 }));
    EXPECT_TRUE (link.isConnected());
}

TEST_F (ConnectedLink, DisconnectClosesTheLinkLocally)
{
    link.disconnect();

    EXPECT_EQ (link.getLinkState(), linkDisconnected);
    EXPECT_EQ (link.getHost(), "");
    EXPECT_FALSE (link.isOpen());
    EXPECT_EQ (link.send (1, 2), -1);
    ASSERT_TRUE (unit.sendControl (3, 4));
    EXPECT_TRUE (receiveNext (link, 300).empty());
    // After disconnect nothing is sent and nothing is read; the one datagram the unit saw is the
    // connect request.
    EXPECT_EQ (unit.countDatagrams(), 1u); // only the connect request
}

TEST (UdpLinkDisconnect, WithNothingConnectedChangesNothing)
{
    SimulatedNetworkUnit unit (unitOptions (Reply::fullState));
    UdpLink link;
    link.disconnect();

    EXPECT_EQ (link.getLinkState(), linkDisconnected);
    EXPECT_EQ (link.getHost(), "");
    // A disconnect on a link that never connected sends nothing.
    EXPECT_EQ (unit.countDatagrams(), 0u);
}

// On Linux a thread that overruns its stop limit is killed, which takes the whole
// process with it: a connect must notice the exit request within short slices.
TEST (UdpLinkConnect, ExitRequestEndsTheConnectQuickly)
{
    struct Case { const char* name; bool strangerWakesTheWait; };
    // The first case stops connect while it is blocked waiting; in the second, a stranger's
    // datagram ends that wait, so the stop lands while connect is polling.
    for (const auto& c : { Case { "waiting for the reply", false }, Case { "polling for the reply", true } })
    {
        SCOPED_TRACE (c.name);
        SimulatedNetworkUnit unit (unitOptions (Reply::silence));
        ASSERT_TRUE (unit.isListening());
        UdpLink link;
        ConnectThread thread (link);
        thread.startThread();

        ASSERT_TRUE (unit.waitForDatagram ({ 39, 1 }, generousMs));
        // The request arrived and no reply will, so connect is still waiting.
        EXPECT_EQ (link.getLinkState(), linkConnecting);

        if (c.strangerWakesTheWait)
        {
            // Ends the first wait early; the link drops the datagram and polls on.
            ASSERT_TRUE (unit.sendToHostFrom ("127.0.0.2", 5000, { 39, 1 }));
            juce::Thread::sleep (300);
        }

        // 4000 ms is well under the roughly ten seconds a silent unit costs, so true here means
        // connect saw the exit request and returned early.
        EXPECT_TRUE (thread.stopThread (4000));
        EXPECT_FALSE (thread.result.load());
        EXPECT_EQ (link.getLinkState(), linkDisconnected);
    }
}

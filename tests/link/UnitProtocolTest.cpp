/*
 * Checks the byte layouts the link uses with a unit: USB reports that start 0x02 (one control) or
 * 0x04 (whole state or network settings), UDP datagrams that use header 39 for requests and
 * replies, and the readers of version answers, link drops and connect replies. Builders are fed
 * odd values, short or empty inputs and badly formed settings text, to pin down truncation, zero
 * padding and rejection. The round-trip test feeds a state buffer through NetworkInfo and
 * CommandQueue, and the settings report it builds must give back the original address bytes.
 */
#include "link/CommandQueue.h"
#include "link/NetworkInfo.h"
#include "link/UnitProtocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Only the type and the text matter for buildNetworkSettingsReport; the other fields are left
// zero.
Command networkSettings (const juce::String& text)
{
    return { CommandType::SendNetworkSettings, 0, 0.0f, 0, text };
}

Bytes zeros (std::size_t count)
{
    return Bytes (count, 0);
}

Bytes concat (Bytes a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// A control block whose byte i holds i + 1, with the bytes beyond it set as well, so
// a builder that copies too much shows.
DeviceState countingState()
{
    // Every byte is set, including those beyond the control block, so a builder that copies them
    // shows as nonzero bytes where zeros belong.
    DeviceState state = makeDeviceState();
    for (std::size_t i = 0; i < state.size(); ++i)
        state[i] = static_cast<std::uint8_t> (i + 1);
    return state;
}
} // namespace

TEST (UnitProtocol, RequestsAndControlMessagesHaveFixedBytes)
{
    EXPECT_EQ (buildStateRequestReport(), (Bytes { 0x02, 0xFF, 0xFF }));
    EXPECT_EQ (buildVersionRequestReport(), (Bytes { 0x02, 0xFF, 0xEE }));
    EXPECT_EQ (buildConnectRequestDatagram(), (Bytes { 39, 1 }));
    EXPECT_EQ (buildVersionRequestDatagram(), (Bytes { 39, 3 }));
    EXPECT_EQ (buildControlReport (brightnessControlIndex, 200), (Bytes { 0x02, 37, 200 }));
    EXPECT_EQ (buildControlDatagram (39, 0), (Bytes { 39, 0 }));
    // Only the low byte goes out: 300 is 256 + 44, so the index becomes 44.
    EXPECT_EQ (buildControlDatagram (300, 7), (Bytes { 44, 7 }));
}

TEST (UnitProtocol, CommandValuesAreTruncatedToTheirLowByte)
{
    struct Case
    {
        float value;
        std::uint8_t expected;
    };
    // Negative values wrap to their low byte (-1 gives 255), fractions are cut toward zero (17.9
    // gives 17, -0.5 gives 0), and NaN and ±1e20 give 0.
    const Case cases[] = {
        { 17.9f, 17 }, { 40.0f, 40 }, { 255.0f, 255 }, { 256.0f, 0 }, { 300.0f, 44 }, { -1.0f, 255 }, { -0.5f, 0 },
        { std::numeric_limits<float>::quiet_NaN(), 0 }, { 1.0e20f, 0 }, { -1.0e20f, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (commandValueByte (c.value), c.expected);
        // The control report carries the same byte as commandValueByte.
        EXPECT_EQ (buildControlReport ({ CommandType::SetControl, 5, c.value }), (Bytes { 0x02, 5, c.expected }));
    }
}

TEST (UnitProtocol, FullStateReportCarriesOnlyTheControlBlock)
{
    const auto report = buildFullStateReport (countingState());
    ASSERT_EQ (report.size(), fullStateReportSize);
    EXPECT_EQ (report[0], 0x04);
    EXPECT_EQ (report[1], 0x01);
    for (std::size_t i = 0; i < controlBlockSize; ++i)
        EXPECT_EQ (report[2 + i], i + 1) << "block byte " << i;
    // From byte 37 to the end of the 63-byte report every byte must be zero, although
    // countingState set them.
    for (std::size_t i = 37; i < 63; ++i)
        EXPECT_EQ (report[i], 0) << "report byte " << i;

    // A short image still gives the whole report, its missing bytes zero.
    EXPECT_EQ (buildFullStateReport ({ 9, 8 }), concat ({ 0x04, 0x01, 9, 8 }, zeros (59)));
    EXPECT_EQ (buildFullStateReport ({}).size(), fullStateReportSize);
}

TEST (UnitProtocol, FullStateDatagramIsTheWholeBlockWithZerosAfterTheMode)
{
    const auto datagram = buildFullStateDatagram (countingState());
    ASSERT_EQ (datagram.size(), deviceStateSize);
    for (std::size_t i = 0; i < controlBlockSize; ++i)
        EXPECT_EQ (datagram[i], i + 1) << "byte " << i;
    for (std::size_t i = controlBlockSize; i < deviceStateSize; ++i)
        EXPECT_EQ (datagram[i], 0) << "byte " << i;

    // One byte followed by 77 zeros gives the full 78 bytes.
    EXPECT_EQ (buildFullStateDatagram ({ 3 }), concat ({ 3 }, zeros (77)));
}

TEST (UnitProtocol, NetworkSettingsReports)
{
    struct Case
    {
        const char* text;
        bool accepted;
        Bytes payload; // after 0x04, 0x03
    };
    // Four blank-separated words: address, mask and gateway, then the MAC, each word either a
    // value or the exact word Automatic, which gives zeros.
    const Case cases[] = {
        { "192.168.1.20 255.255.255.0 192.168.1.1 00:1A:2B:3C:4D:5E", true,
          { 192, 168, 1, 20, 255, 255, 255, 0, 192, 168, 1, 1, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E } },
        { "Automatic Automatic Automatic Automatic", true, zeros (18) },
        // atoi reading: leading number, 0 without one, low 8 bits; hex digits only for the MAC.
        { "300.-1.12abc.x 1..2. 0.0.0.256 aa:bB:1G2:123::zz", true,
          { 44, 255, 12, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0xAA, 0xBB, 0x12, 0x23, 0, 0 } },
        // Quotes keep a blank inside one word (and stay part of it).
        { "\"1.2.3.4 x\" 255.255.255.0 1.2.3.254 Automatic", true,
          { 0, 2, 3, 4, 255, 255, 255, 0, 1, 2, 3, 254, 0, 0, 0, 0, 0, 0 } },
        { "192.168.1.20 255.255.255.0 192.168.1.1", false, {} },
        { "1.2.3.4 x 255.255.255.0 1.2.3.254 Automatic", false, {} },
        { "192.168.1.20  255.255.255.0 192.168.1.1 Automatic", false, {} }, // two blanks: an empty word
        { "192.168.1 255.255.255.0 192.168.1.1 Automatic", false, {} },
        { "192.168.1.20 255.255.255.0 192.168.1.1.7 Automatic", false, {} },
        { "192.168.1.20 255.255.255.0 192.168.1.1 00:1A:2B:3C:4D", false, {} },
        { "192.168.1.20 255.255.255.0 192.168.1.1 00-1A-2B-3C-4D-5E", false, {} },
        { "automatic Automatic Automatic Automatic", false, {} },
        { "", false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // out starts non-empty, so the test shows that a refused command leaves it empty and an
        // accepted one holds only the report.
        Bytes out { 0xEE };
        EXPECT_EQ (buildNetworkSettingsReport (networkSettings (c.text), out), c.accepted);
        if (c.accepted)
            EXPECT_EQ (out, concat ({ 0x04, 0x03 }, c.payload));
        else
            EXPECT_TRUE (out.empty());
    }
}

TEST (UnitProtocol, OnlyNetworkSettingsCommandsGiveAReport)
{
    auto command = networkSettings ("Automatic Automatic Automatic Automatic");
    command.type = CommandType::SendFullState;
    Bytes out { 1, 2, 3 };
    EXPECT_FALSE (buildNetworkSettingsReport (command, out));
    EXPECT_TRUE (out.empty());
}

// What the unit reports comes back unchanged when the user sends it as settings.
TEST (UnitProtocol, ReportedAddressesRoundTripIntoTheSettingsReport)
{
    Bytes state (stateBufferSize, 0);
    const Bytes ip { 192, 168, 1, 20 }, mask { 255, 255, 0, 0 }, gateway { 192, 168, 1, 1 };
    const Bytes mac { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E };
    // Address, mask, gateway and MAC sit at offsets 43, 47, 51 and 55 of the state buffer.
    std::copy (ip.begin(), ip.end(), state.begin() + 43);
    std::copy (mask.begin(), mask.end(), state.begin() + 47);
    std::copy (gateway.begin(), gateway.end(), state.begin() + 51);
    std::copy (mac.begin(), mac.end(), state.begin() + 55);

    NetworkInfo info;
    {
        // parseDeviceState is called with info.lock held.
        const juce::ScopedLock sl (info.lock);
        info.parseDeviceState (state);
    }
    EXPECT_EQ (info.ipAddress, "192.168.1.20");

    CommandQueue queue;
    queue.postNetworkSettings (info.ipAddress, info.macAddress, info.subnetMask, info.gateway);
    Bytes report;
    // The settings command posted last is the only one in the queue, so the report is built from
    // it.
    ASSERT_TRUE (buildNetworkSettingsReport (queue.getDeque().front(), report));
    EXPECT_EQ (report, concat (concat (concat (concat ({ 0x04, 0x03 }, ip), mask), gateway), mac));

    // Lower-case digits give the same bytes.
    Bytes lower;
    ASSERT_TRUE (buildNetworkSettingsReport (networkSettings ("192.168.1.20 255.255.0.0 192.168.1.1 00:1a:2b:3c:4d:5e"), lower));
    EXPECT_EQ (lower, report);
}

TEST (UnitProtocol, UsbVersionAnswers)
{
    struct Case
    {
        Bytes read;
        FirmwareVersion expected;
    };
    // With report ID 1, bytes 1 to 3 are the version; with any other ID, bytes 1, 2 and 2 again.
    // Bytes that were not read count as 0.
    const Case cases[] = {
        { { 1, 1, 0, 3 }, { 1, 0, 3 } },
        { { 1, 1, 0, 3, 9, 9 }, { 1, 0, 3 } },
        { { 2, 1, 0 }, { 1, 0, 0 } },   // another report ID: byte 1, byte 2, byte 2
        { { 7, 4, 5, 6 }, { 4, 5, 5 } },
        { { 1, 2 }, { 2, 0, 0 } },      // what was not read counts as 0
        { { 1 }, { 0, 0, 0 } },
        { {}, { 0, 0, 0 } },            // time-out
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::PrintToString (c.read));
        EXPECT_EQ (readUsbVersionAnswer (c.read.data(), c.read.size()), c.expected);
    }
    // A null buffer gives a zero version whatever length is passed.
    EXPECT_EQ (readUsbVersionAnswer (nullptr, 4), FirmwareVersion {});
}

TEST (UnitProtocol, UdpVersionAndLinkDroppedNeedTheirExactLength)
{
    FirmwareVersion version { 9, 9, 9 };
    const Bytes exact { 39, 3, 1, 0, 5 };
    EXPECT_TRUE (readVersionDatagram (exact.data(), exact.size(), version));
    EXPECT_EQ (version, (FirmwareVersion { 1, 0, 5 }));

    for (const Bytes& wrong : { Bytes { 39, 3, 2, 0, 5, 0 }, Bytes { 39, 3, 2, 0 }, Bytes { 39, 1, 2, 0, 5 }, Bytes { 38, 3, 2, 0, 5 } })
    {
        // Anything but five bytes that start 39, 3 is refused and leaves version as it was.
        EXPECT_FALSE (readVersionDatagram (wrong.data(), wrong.size(), version));
        EXPECT_EQ (version, (FirmwareVersion { 1, 0, 5 }));
    }

    const Bytes dropped { 39, 2 }, longer { 39, 2, 0 }, control { 20, 2 };
    EXPECT_TRUE (isLinkDroppedDatagram (dropped.data(), dropped.size()));
    EXPECT_FALSE (isLinkDroppedDatagram (longer.data(), longer.size()));
    EXPECT_FALSE (isLinkDroppedDatagram (control.data(), control.size()));
}

TEST (UnitProtocol, ConnectReplyCarriesTheStateOnlyAtFullLength)
{
    // 2 header bytes plus 61 state bytes: the 63 of connectReplySize.
    Bytes reply { 39, 1 };
    for (int i = 0; i < 61; ++i)
        reply.push_back (static_cast<std::uint8_t> (i + 1));
    ASSERT_EQ (reply.size(), connectReplySize);

    Bytes state (stateBufferSize, 0);
    state.back() = 0xAB;
    EXPECT_TRUE (readConnectReply (reply.data(), reply.size(), state));
    for (std::size_t i = 0; i < 61; ++i)
        EXPECT_EQ (state[i], i + 1);
    // Only 61 bytes are copied into the 62-byte buffer, so its last byte keeps 0xAB.
    EXPECT_EQ (state.back(), 0xAB); // the buffer's last byte is not the unit's

    // Shorter or longer replies connect without a state.
    for (const std::size_t length : { std::size_t { 2 }, std::size_t { 62 }, std::size_t { 64 } })
    {
        Bytes other (length, 0x55);
        other[0] = 39;
        other[1] = 1;
        Bytes untouched (stateBufferSize, 0);
        // A header of 39, 1 at any other length still connects, but leaves the state untouched.
        EXPECT_TRUE (readConnectReply (other.data(), other.size(), untouched)) << length;
        EXPECT_EQ (untouched, Bytes (stateBufferSize, 0)) << length;
    }

    Bytes state2 (stateBufferSize, 0);
    // Refused are replies shorter than two bytes and those whose first two bytes are not 39, 1.
    for (const Bytes& refused : { Bytes { 39 }, Bytes { 39, 2 }, Bytes { 1, 39 }, Bytes {} })
        EXPECT_FALSE (readConnectReply (refused.data(), refused.size(), state2));

    // A small state buffer takes only what fits.
    Bytes small (10, 0);
    // A buffer shorter than the state takes only its first bytes: here bytes 1 to 10.
    EXPECT_TRUE (readConnectReply (reply.data(), reply.size(), small));
    EXPECT_EQ (small, (Bytes { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
}

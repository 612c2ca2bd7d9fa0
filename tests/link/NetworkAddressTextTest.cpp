/*
 * Checks the text validation for the network settings section: IPv4 and MAC parsing, the error
 * that names the first field that cannot be sent, and the path from accepted text through
 * CommandQueue into the network settings report. The last test rebuilds the expected report from
 * the parsers' own output, so a difference between what is checked and what is sent shows up as a
 * byte mismatch.
 */
#include "link/CommandQueue.h"
#include "link/NetworkAddressText.h"
#include "link/UnitProtocol.h"

#include <gtest/gtest.h>

TEST (NetworkAddressText, IPv4FollowsTheDottedDecimalPatternWithLeadingZerosAsDecimal)
{
    struct Case
    {
        const char* text;
        std::optional<Ipv4Bytes> expected;
    };
    // Each part is one to three ASCII digits read as decimal, so "0010" is rejected. There is no
    // trimming, sign or hex prefix, and a mask is not checked for contiguous bits.
    const Case cases[] {
        { "192.168.1.20", Ipv4Bytes { 192, 168, 1, 20 } },
        { "0.0.0.0", Ipv4Bytes { 0, 0, 0, 0 } },
        { "255.255.255.255", Ipv4Bytes { 255, 255, 255, 255 } },
        { "192.168.001.010", Ipv4Bytes { 192, 168, 1, 10 } }, // decimal, not octal 8
        { "010.008.009.077", Ipv4Bytes { 10, 8, 9, 77 } },    // 008 and 009 are no octal
        { "255.0.255.0", Ipv4Bytes { 255, 0, 255, 0 } },      // a mask with odd bits passes
        { "256.1.1.1", std::nullopt },
        { "1.2.3", std::nullopt },
        { "1.2.3.4.5", std::nullopt },
        { "a.b.c.d", std::nullopt },
        { "0x1.2.3.4", std::nullopt },
        { "1.2.3.0010", std::nullopt },
        { "1..3.4", std::nullopt },
        { "1.2.3.4.", std::nullopt },
        { " 1.2.3.4", std::nullopt }, // the section trims before it checks
        { "1.2.3.4\n", std::nullopt },
        { "+1.2.3.4", std::nullopt },
        { "-1.2.3.4", std::nullopt },
        { "", std::nullopt },
        { "Automatic", std::nullopt },
        { "\xd9\xa1.2.3.4", std::nullopt }, // an Arabic-Indic digit is no \d
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (parseIPv4Address (c.text), c.expected) << c.text;
        // The validity check must agree with the parser on every case, here through a UTF-8 juce
        // pointer.
        EXPECT_EQ (isValidIPv4 (juce::CharPointer_UTF8 (c.text)), c.expected.has_value()) << c.text;
    }
}

TEST (NetworkAddressText, MacIsSixHexadecimalPairs)
{
    struct Case
    {
        const char* text;
        std::optional<MacBytes> expected;
    };
    // Exactly six pairs of hex digits in either case, separated only by colons, with nothing
    // before or after.
    const Case cases[] {
        { "0a:1B:2c:3D:4e:5F", MacBytes { 0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f } },
        { "00:00:00:00:00:00", MacBytes {} },
        { "FF:ff:FF:ff:FF:ff", MacBytes { 255, 255, 255, 255, 255, 255 } },
        { "0:1:2:3:4:5", std::nullopt },
        { "00-11-22-33-44-55", std::nullopt },
        { "00:11:22:33:44", std::nullopt },
        { "00:11:22:33:44:55:66", std::nullopt },
        { "00:11:22:33:44:5G", std::nullopt },
        { "000:11:22:33:44:55", std::nullopt },
        { "00:11:22:33:44:55 ", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (parseMacAddress (c.text), c.expected) << c.text;
        EXPECT_EQ (isValidMacAddress (c.text), c.expected.has_value()) << c.text;
    }
}

TEST (NetworkAddressText, ApplyNamesTheFirstFieldThatCannotBeSent)
{
    struct Case
    {
        const char* ip;
        const char* subnet;
        const char* gateway;
        const char* expectedTitle; // nullptr: may be sent
    };
    // "Automatic" is accepted only when all three fields hold it, in exactly that capitalisation.
    // Otherwise the fields are checked in the order IP, subnet, gateway, and the first bad one
    // names the error.
    const Case cases[] {
        { "Automatic", "Automatic", "Automatic", nullptr },
        { "192.168.1.20", "255.255.255.0", "192.168.1.1", nullptr },
        { "192.168.001.020", "255.255.255.000", "192.168.001.001", nullptr },
        { "Automatic", "255.255.255.0", "192.168.1.1", "Invalid IP Address" }, // only some automatic
        { "192.168.1.20", "Automatic", "Automatic", "Invalid subnet mask" },
        { "192.168.1.20", "255.255.255.0", "Automatic", "Invalid gateway" },
        { "256.1.1.1", "1.2.3", "a.b.c.d", "Invalid IP Address" },
        { "1.2.3.4", "1.2.3", "a.b.c.d", "Invalid subnet mask" },
        { "automatic", "automatic", "automatic", "Invalid IP Address" }, // the word as the section writes it
    };
    // Each error title maps to the one message text that must accompany it.
    const std::map<juce::String, juce::String> messages {
        { "Invalid IP Address", "Please enter a valid IP address in the format XXX.XXX.XXX.XXX" },
        { "Invalid subnet mask", "Please enter a valid subnet mask in the format XXX.XXX.XXX.XXX" },
        { "Invalid gateway", "Please enter a valid gateway address in the format XXX.XXX.XXX.XXX" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.ip) + " " + c.subnet + " " + c.gateway);
        const auto error = checkNetworkAddresses (c.ip, c.subnet, c.gateway);
        // This is an assertion, so the dereferences of error below run only when an error exists.
        ASSERT_EQ (error.has_value(), c.expectedTitle != nullptr);
        if (error.has_value())
        {
            EXPECT_EQ (error->title, c.expectedTitle);
            EXPECT_EQ (error->message, messages.at (c.expectedTitle));
        }
    }

    // The MAC check accepts "Automatic" on its own, independent of the three addresses.
    EXPECT_FALSE (checkMacAddress ("Automatic").has_value());
    EXPECT_FALSE (checkMacAddress ("0a:1B:2c:3D:4e:5F").has_value());
    const auto macError = checkMacAddress ("00-11-22-33-44-55");
    ASSERT_TRUE (macError.has_value());
    EXPECT_EQ (macError->title, "Invalid MAC Address");
    EXPECT_EQ (macError->message, "Please enter a valid MAC address in the format AA:BB:CC:DD:EE:FF");
}

// What passes the checks reaches the unit byte for byte as typed: the report that the
// link builds from the posted settings holds the same bytes as the parse.
TEST (NetworkAddressText, AcceptedAddressesReachTheUnitsReportAsParsed)
{
    struct Case
    {
        const char* ip;
        const char* subnet;
        const char* gateway;
        const char* mac;
    };
    // Leading zeros and mixed-case MAC digits are included so the report can be compared against
    // the parsed values rather than the typed text.
    const Case cases[] {
        { "192.168.001.010", "255.255.255.000", "010.000.000.001", "0a:1B:2c:3D:4e:5F" },
        { "010.020.030.040", "255.255.0.0", "009.008.007.006", "Automatic" },
        { "Automatic", "Automatic", "Automatic", "00:11:22:33:44:55" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ip);
        ASSERT_FALSE (checkNetworkAddresses (c.ip, c.subnet, c.gateway).has_value());
        ASSERT_FALSE (checkMacAddress (c.mac).has_value());

        // Each case gets a fresh queue, so the posted settings are the only command.
        CommandQueue queue;
        queue.postNetworkSettings (c.ip, c.mac, c.subnet, c.gateway);
        ASSERT_EQ (queue.getDeque().size(), 1u);
        std::vector<std::uint8_t> report;
        ASSERT_TRUE (buildNetworkSettingsReport (queue.getDeque().front(), report));
        ASSERT_EQ (report.size(), networkSettingsReportSize);

        // The report starts with the two report ID bytes. It continues with 4 bytes each for IP,
        // subnet and gateway, then the 6 MAC bytes, with "Automatic" fields as zeros.
        std::vector<std::uint8_t> expected { HidReportId::block, HidReportId::networkSettingsBlock };
        for (const auto* address : { c.ip, c.subnet, c.gateway })
        {
            const auto bytes = juce::String (address) == automaticAddressText ? Ipv4Bytes {} : *parseIPv4Address (address);
            expected.insert (expected.end(), bytes.begin(), bytes.end());
        }
        const auto mac = juce::String (c.mac) == automaticAddressText ? MacBytes {} : *parseMacAddress (c.mac);
        expected.insert (expected.end(), mac.begin(), mac.end());
        EXPECT_EQ (report, expected);
    }
}

/*
 * Checks the mDNS side of unit discovery. It covers building the one PTR question for the service,
 * taking the device key out of an instance label, and turning PTR records into unit records that
 * carry the sender's IPv4 text and a flag for whether they count as a live unit. It also covers
 * decoding compressed names when the structure is hostile. Messages are either built in place with
 * MdnsMessageBuilder or read from recorded packet files. All of them go through parseMessage with
 * a sender that defaults to one IPv4 unit on port 5353.
 */
#include "link/MdnsPacket.h"
#include "support/MdnsMessageBuilder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <iterator>
#include <string>
#include <vector>

using testing_support::MdnsMessageBuilder;

namespace mdns
{
// Defined inside namespace mdns so that googletest finds it by argument-dependent lookup and
// prints a failing UnitRecord as its ID, address and count flag rather than as raw bytes.
void PrintTo (const UnitRecord& r, std::ostream* os)
{
    *os << "{ ID \"" << r.unitId << "\", address \"" << r.ipAddress << "\", " << (r.counts ? "counts" : "ignored") << " }";
}
} // namespace mdns

namespace
{
// This is the only service type the parser accepts, compared exactly. Its 22 characters encode to
// a 23-byte wire name, and the data-length offset in the hostile-structure test relies on that.
constexpr std::string_view service = "_halvorine._udp.local.";

// The parser copies the sender's address into each record as dotted text, so these four bytes come
// back as "a.b.c.d". The port defaults to 5353.
mdns::Sender ipv4Sender (std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, std::uint16_t port = 5353)
{
    mdns::Sender s;
    s.family = mdns::AddressFamily::ipv4;
    s.address = { a, b, c, d };
    s.port = port;
    return s;
}

// A record from this IPv6 sender keeps its ID but gets an empty address and never counts.
mdns::Sender ipv6Sender()
{
    mdns::Sender s;
    s.family = mdns::AddressFamily::ipv6;
    s.address = { 0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30 };
    s.port = 5353;
    return s;
}

const mdns::Sender unit = ipv4Sender (192, 168, 1, 30);

std::vector<mdns::UnitRecord> parse (const std::vector<std::uint8_t>& bytes, const mdns::Sender& from = unit)
{
    return mdns::parseMessage (bytes.data(), bytes.size(), from);
}

// Builds a single PTR from the service name to the instance label plus the service suffix. A ttl
// of 0 makes it a goodbye, and query flags turn it into a known answer.
std::vector<std::uint8_t> responseFor (std::string_view instance, std::uint32_t ttl = 4500,
                                       std::uint16_t flags = MdnsMessageBuilder::response)
{
    return MdnsMessageBuilder (flags, 0, 1).ptr (service, std::string (instance) + "._halvorine._udp.local.", ttl).build();
}

std::vector<std::uint8_t> readPacket (const std::string& file)
{
    // TK4_MDNS_DATA_DIR comes from the build. A missing file yields an empty vector, which the
    // recorded-packet test asserts against before comparing.
    std::ifstream in (std::string (TK4_MDNS_DATA_DIR) + "/" + file, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}
} // namespace

TEST (MdnsQuestion, IsThe39ByteServiceQuestion)
{
    // The expected bytes total 39: a 12-byte header, the 23-byte encoded name, and 4 bytes of type
    // and class.
    const std::vector<std::uint8_t> expected {
        0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,                              // ID, flags, one question
        10, '_', 'h', 'a', 'l', 'v', 'o', 'r', 'i', 'n', 'e',              //
        4, '_', 'u', 'd', 'p', 5, 'l', 'o', 'c', 'a', 'l', 0,              //
        0, 12, 0, 1                                                       // PTR, IN
    };
    EXPECT_EQ (mdns::buildServiceQuery (5353), expected);

    // From any other port the unicast-response bit stays set.
    auto fromOtherPort = expected;
    // Byte 37 is the high byte of the class, at 12 header bytes plus the 23-byte name plus the
    // 2-byte type. Only that byte changes with the port.
    fromOtherPort[37] = 0x80;
    EXPECT_EQ (mdns::buildServiceQuery (5000), fromOtherPort);

    // The buffer overload writes nothing and returns 0 when all 39 bytes do not fit, and returns
    // 39 when they do.
    std::uint8_t small[38] = {};
    EXPECT_EQ (mdns::buildServiceQuery (small, sizeof (small), 5353), 0u);
    std::uint8_t exact[39] = {};
    EXPECT_EQ (mdns::buildServiceQuery (exact, sizeof (exact), 5353), 39u);
}

TEST (MdnsInstanceName, KeyIsTheThirdOfExactlyThreeParts)
{
    // A key is taken only when the label splits on hyphens outside double quotes into exactly
    // three parts. An empty middle part is allowed, but an empty third part is not. Quotes stay in
    // the key, as "\"S-17\"" shows.
    const struct { const char* label; const char* key; } cases[] = {
        { "alpha-beta-S17", "S17" },
        { "alpha--S17", "S17" },
        { "alpha-S17", "" },
        { "alpha-beta-gamma-S17", "" },
        { "S17", "" },
        { "", "" },
        { "--", "" },
        { "alpha-beta-", "" },
        { "alpha-\"be-ta\"-S17", "S17" },
        { "alpha-beta-\"S-17\"", "\"S-17\"" },
        { "\"alpha-beta-S17", "" }, // an open quote swallows the rest
    };
    for (const auto& c : cases)
        EXPECT_EQ (mdns::getDeviceKeyFromInstanceName (c.label), c.key) << c.label;
}

TEST (MdnsParser, PtrAnswersGiveTheUnitAndItsSender)
{
    // The ID text is reported even when the record does not count, so a caller can see what was
    // rejected.
    const struct { const char* instance; const char* id; bool counts; } cases[] = {
        { "alpha-beta-S17", "S17", true },
        { "alpha--S17", "S17", true },
        { "alpha-S17", "", false },
        { "alpha-beta-gamma-S17", "", false },
        { "alpha-beta-S\x01" "7", "S\x01" "7", false },  // control characters are no ID
        { "alpha-beta-S\xff" "7", "S\xff" "7", false },  // nor is broken UTF-8
        { "alpha-beta-S\xc3\xa9", "S\xc3\xa9", true },   // but any valid text is
    };
    for (const auto& c : cases)
    {
        const auto records = parse (responseFor (c.instance));
        ASSERT_EQ (records.size(), 1u) << c.instance;
        EXPECT_EQ (records[0], (mdns::UnitRecord { c.id, "192.168.1.30", c.counts })) << c.instance;
    }
}

TEST (MdnsParser, OtherServiceTypesAreIgnored)
{
    // Matching is exact and case-sensitive: a changed case, another protocol or service, or an
    // extra or missing label each yield no record.
    for (const auto* owner : { "_Halvorine._udp.local.", "_halvorine._UDP.local.", "_halvorine._tcp.local.",
                               "_other._udp.local.", "_halvorine._udp.local.lan.", "_halvorine._udp." })
    {
        const auto message = MdnsMessageBuilder (MdnsMessageBuilder::response, 0, 1)
                                 .ptr (owner, "alpha-beta-S17._halvorine._udp.local.")
                                 .build();
        EXPECT_TRUE (parse (message).empty()) << owner;
    }

    // Other record types of our name are not read either.
    const auto srv = MdnsMessageBuilder (MdnsMessageBuilder::response, 0, 1)
                         .name (service).u16 (33).u16 (1).u32 (120).u16 (2).u16 (0).build();
    // The record is type 33 on the service name itself with a 2-byte body. Only PTR records
    // produce unit records, so nothing comes back.
    EXPECT_TRUE (parse (srv).empty());
}

TEST (MdnsParser, OnlyLiveResponsesFromIpv4SendersCount)
{
    // A query's known answers are the asker's cache, not the asker's own service.
    const auto knownAnswer = parse (responseFor ("alpha-beta-S17", 4500, MdnsMessageBuilder::query));
    // The record is still returned, but a query's answer never counts as a live unit.
    ASSERT_EQ (knownAnswer.size(), 1u);
    EXPECT_FALSE (knownAnswer[0].counts);

    // A ttl of 0 marks the unit as leaving, so the record is kept but does not count.
    const auto goodbye = parse (responseFor ("alpha-beta-S17", 0));
    ASSERT_EQ (goodbye.size(), 1u);
    EXPECT_FALSE (goodbye[0].counts);

    // An IPv6 sender gives no address text, and its record never counts.
    const auto fromIpv6 = parse (responseFor ("alpha-beta-S17"), ipv6Sender());
    ASSERT_EQ (fromIpv6.size(), 1u);
    EXPECT_EQ (fromIpv6[0], (mdns::UnitRecord { "S17", "", false }));

    // The source port is not checked: a reply from port 40000 still counts and carries its own
    // address.
    const auto otherPort = parse (responseFor ("alpha-beta-S17"), ipv4Sender (10, 0, 0, 7, 40000));
    ASSERT_EQ (otherPort.size(), 1u);
    EXPECT_EQ (otherPort[0], (mdns::UnitRecord { "S17", "10.0.0.7", true }));
}

TEST (MdnsParser, CompressedNamesAndAllSectionsAreRead)
{
    // Question, then answers pointing back at it, as responders write them; one PTR in
    // each section.
    MdnsMessageBuilder b (MdnsMessageBuilder::response, 1, 1, 1, 1);
    // The question's name starts right after the 12-byte header, which is why serviceAt is 12.
    b.question (service);
    const std::uint16_t serviceAt = 12;
    for (const auto* instance : { "a-b-S1", "a-b-S2", "a-b-S3" })
    {
        // Each answer's owner is a 2-byte pointer back to the question name, followed by PTR type
        // 12, class 1 and ttl 120.
        b.pointer (serviceAt).u16 (12).u16 (1).u32 (120);
        // The data length is one length byte, plus the label, plus a 2-byte pointer. For example,
        // "a-b-S1" gives 1 + 6 + 2 = 9.
        b.u16 (static_cast<std::uint16_t> (1 + std::string_view (instance).size() + 2));
        b.u8 (static_cast<std::uint8_t> (std::string_view (instance).size())).raw (instance).pointer (serviceAt);
    }
    // Records come back in message order across the answer, authority and additional sections.
    const auto records = parse (b.build());
    ASSERT_EQ (records.size(), 3u);
    EXPECT_EQ (records[0].unitId, "S1");
    EXPECT_EQ (records[1].unitId, "S2");
    EXPECT_EQ (records[2].unitId, "S3");
}

TEST (MdnsParser, HostileStructureIsReadOnlyAsFarAsItHolds)
{
    const auto valid = responseFor ("alpha-beta-S17");

    struct Case { const char* what; std::vector<std::uint8_t> bytes; size_t records; };
    std::vector<Case> cases;

    cases.push_back ({ "header only", MdnsMessageBuilder (MdnsMessageBuilder::response, 0, 0).build(), 0 });
    // Eight bytes are fewer than the 12-byte header, so nothing is read.
    cases.push_back ({ "short header", { 0, 0, 0x84, 0, 0, 0, 0, 1 }, 0 });

    {   // Counts far beyond the bytes present: the one real record is read, no more.
        auto bytes = valid;
        // Bytes 6 to 11 are the answer, authority and additional counts, set to 65535. Parsing
        // stops when the bytes run out, keeping the one whole PTR.
        bytes[6] = bytes[7] = bytes[8] = bytes[9] = bytes[10] = bytes[11] = 0xff;
        cases.push_back ({ "answer counts beyond the message", bytes, 1 });
        // With the question count at 65535 as well, the PTR's bytes are consumed as questions, so
        // no answer is left to read.
        bytes[4] = bytes[5] = 0xff;
        cases.push_back ({ "question count beyond the message", bytes, 0 });
    }
    {   // Owner name that is a pointer to itself; the next record still counts.
        MdnsMessageBuilder b (MdnsMessageBuilder::response, 0, 2);
        // The owner name at offset 12 is a pointer to offset 12, and the record has a data length
        // of 0.
        b.pointer (12).u16 (12).u16 (1).u32 (120).u16 (0);
        const auto rest = valid;
        cases.push_back ({ "self pointer", b.build(), 0 });
        auto bytes = b.build();
        // Appending valid past its 12-byte header adds a good PTR as the second answer. The bad
        // first record must not stop the second from being read.
        bytes.insert (bytes.end(), rest.begin() + 12, rest.end());
        cases.push_back ({ "record after a self pointer", bytes, 1 });
    }
    {   // The owner name points at the data, which points back at the owner name.
        MdnsMessageBuilder b (MdnsMessageBuilder::response, 0, 1);
        // Offset 24 is 12 plus the 2-byte owner pointer plus 10 bytes of type, class, ttl and
        // length, which is where the data starts. That data points back at 12.
        b.pointer (24).u16 (12).u16 (1).u32 (120).u16 (2).pointer (12);
        cases.push_back ({ "pointer loop", b.build(), 0 });
    }
    {   // A label followed by a pointer back to it: the name never ends.
        MdnsMessageBuilder b (MdnsMessageBuilder::response, 0, 1);
        // The label "a" at offset 12 is followed by a pointer to 12, so following it would repeat
        // "a." without end. The name must be rejected instead.
        b.u8 (1).raw ("a").pointer (12).u16 (12).u16 (1).u32 (120).u16 (2).pointer (12);
        cases.push_back ({ "label loop", b.build(), 0 });
    }
    {   // A PTR whose target loops: the record is read, the ID is empty and ignored.
        MdnsMessageBuilder b (MdnsMessageBuilder::response, 0, 1);
        b.name (service).u16 (12).u16 (1).u32 (120).u16 (2);
        // The data is a pointer to its own offset. The record is still produced, with an empty ID
        // that does not count, at the default sender's address.
        b.pointer (static_cast<std::uint16_t> (b.size()));
        auto bytes = b.build();
        const auto records = parse (bytes);
        ASSERT_EQ (records.size(), 1u);
        EXPECT_EQ (records[0], (mdns::UnitRecord { "", "192.168.1.30", false }));
    }
    {
        MdnsMessageBuilder b (MdnsMessageBuilder::response, 0, 1);
        // 0x3fff is the largest offset a 14-bit pointer can hold, far beyond this message.
        b.pointer (0x3fff).u16 (12).u16 (1).u32 (120).u16 (0);
        cases.push_back ({ "pointer past the end", b.build(), 0 });
    }
    {
        MdnsMessageBuilder b (MdnsMessageBuilder::response, 1, 0);
        // The label length claims 63 bytes, but only the 10 bytes of "_halvorine" follow.
        b.u8 (63).raw ("_halvorine");
        cases.push_back ({ "question label past the end", b.build(), 0 });
    }
    {
        auto bytes = valid;
        // The offset is 12 header bytes + 23 name bytes + 8 bytes of type, class and ttl = 43,
        // where the data length begins. Setting it to 0xffff claims more bytes than remain.
        const size_t dataLengthAt = 12 + service.size() + 1 + 8;
        bytes[dataLengthAt] = bytes[dataLengthAt + 1] = 0xff;
        cases.push_back ({ "data length past the end", bytes, 0 });
    }
    {
        MdnsMessageBuilder b (MdnsMessageBuilder::response, 0, 1);
        // The data holds half a pointer. The record is still counted among the results because its
        // owner, type and length are whole.
        b.name (service).u16 (12).u16 (1).u32 (120).u16 (1).u8 (0xc0);
        cases.push_back ({ "one byte of target", b.build(), 1 });
    }
    {   // Reserved label types (0x40, 0x80) are no names.
        MdnsMessageBuilder b (MdnsMessageBuilder::response, 1, 1);
        // 0x41 has its top two bits set to 01, a reserved label type, so the question fails and
        // parsing stops.
        b.u8 (0x41).raw ("x").u8 (0).u16 (12).u16 (1);
        auto bytes = b.build();
        cases.push_back ({ "reserved label type in question", bytes, 0 });
    }

    // Every cut of a good message: never a record that is not wholly there.
    for (size_t size = 0; size < valid.size(); ++size)
        cases.push_back ({ "truncated", std::vector<std::uint8_t> (valid.begin(), valid.begin() + long (size)), 0 });

    // Each failure reports the case's description and byte count, so the failing truncation length
    // can be seen.
    for (const auto& c : cases)
        EXPECT_EQ (parse (c.bytes).size(), c.records) << c.what << " (" << c.bytes.size() << " bytes)";
}

TEST (MdnsNames, LimitsOnPointersLabelsAndLength)
{
    std::string out;

    {   // 16 pointer hops to reach a label are fine, 17 are not.
        // The first pointer targets the name at 12, and each later pointer targets the one before
        // it. Decoding from the last pointer therefore follows exactly `hops` pointers.
        for (int hops : { 16, 17 })
        {
            MdnsMessageBuilder b (0, 0, 0);
            b.name ("unit.local.");
            for (int i = 0; i < hops; ++i)
                b.pointer (static_cast<std::uint16_t> (i == 0 ? 12 : b.size() - 2));
            const auto bytes = b.build();
            // On failure the output is left empty rather than holding a partial name.
            const bool ok = mdns::decodeName (bytes.data(), bytes.size(), bytes.size() - 2, out);
            EXPECT_EQ (ok, hops <= 16) << hops;
            EXPECT_EQ (out, ok ? "unit.local." : "");
        }
    }
    {   // 64 labels decode, the 65th fails.
        for (int labels : { 64, 65 })
        {
            MdnsMessageBuilder b (0, 0, 0);
            // Each label is one "x". The 65th label fails on the label count alone, since the name
            // is short in bytes.
            for (int i = 0; i < labels; ++i)
                b.u8 (1).raw ("x");
            b.u8 (0);
            const auto bytes = b.build();
            EXPECT_EQ (mdns::decodeName (bytes.data(), bytes.size(), 12, out), labels <= 64) << labels;
        }
    }
    {   // Long names are cut to what fits with the closing NUL.
        MdnsMessageBuilder b (0, 0, 0);
        // Five labels of 63 characters come to 320 characters with dots, beyond maxNameLength.
        // Decoding still succeeds but truncates.
        for (int i = 0; i < 5; ++i)
            b.u8 (63).raw (std::string (63, char ('a' + i)));
        b.u8 (0);
        const auto bytes = b.build();
        EXPECT_TRUE (mdns::decodeName (bytes.data(), bytes.size(), 12, out));
        EXPECT_EQ (out.size(), mdns::maxNameLength);
        EXPECT_EQ (out.substr (0, 64), std::string (63, 'a') + ".");
    }
    {   // An offset outside the message is no name.
        // A single zero byte is the root name and decodes to "". Offset 1 equals the size, so it
        // lies outside the message.
        const std::vector<std::uint8_t> bytes { 0 };
        EXPECT_FALSE (mdns::decodeName (bytes.data(), bytes.size(), 1, out));
        EXPECT_TRUE (mdns::decodeName (bytes.data(), bytes.size(), 0, out));
        EXPECT_EQ (out, "");
    }
}

TEST (MdnsParser, RecordedAvahiPackets)
{
    // The recorded packets were captured between these two addresses. The responder's replies
    // count, while the browser's known-answer query does not.
    const auto responder = ipv4Sender (192, 0, 2, 2);
    const auto browser = ipv4Sender (192, 0, 2, 1);
    const mdns::UnitRecord live { "S17", "192.0.2.2", true };

    const struct
    {
        const char* file;
        mdns::Sender from;
        std::vector<mdns::UnitRecord> expected;
    } cases[] = {
        { "avahi-response.bin", responder, { live } },
        { "avahi-announcement.bin", responder, { live } },
        { "avahi-service-goodbye.bin", responder, { { "S17", "192.0.2.2", false } } },
        { "avahi-shutdown-goodbye.bin", responder, { { "S17", "192.0.2.2", false } } },
        { "avahi-known-answer-query.bin", browser, { { "S17", "192.0.2.1", false } } },
        { "avahi-host-announcement.bin", responder, {} },
        { "avahi-host-probe.bin", responder, {} },
        { "avahi-service-probe.bin", responder, {} },
        { "service-question.bin", browser, {} },
    };

    for (const auto& c : cases)
    {
        const auto bytes = readPacket (c.file);
        // An empty read means the file was not found, so comparing it would prove nothing.
        ASSERT_FALSE (bytes.empty()) << c.file;
        EXPECT_EQ (parse (bytes, c.from), c.expected) << c.file;
    }

    // Our own question as recorded on the wire is the one we build.
    EXPECT_EQ (readPacket ("service-question.bin"), mdns::buildServiceQuery (5353));
}

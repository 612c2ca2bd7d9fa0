/*
 * Turns raw multicast DNS bytes into unit records and builds the one question that discovery
 * sends. parseMessage walks the header, then the questions, then every answer, authority and
 * additional record. It uses skipName to find where each record's fixed fields start and passes
 * each record to handleRecord. handleRecord keeps only PTR records whose owner name decodes to
 * serviceType, cuts the instance label from the PTR target and derives the unit ID with
 * getDeviceKeyFromInstanceName. isUsableId and the header flags then decide whether the record
 * counts. All multi-byte fields are big-endian, read and written by the helpers at the top.
 */
#include "link/MdnsPacket.h"

#include <algorithm>
#include <cstdio>

namespace mdns
{
namespace
{
std::uint16_t read16 (const std::uint8_t* p) noexcept
{
    // Big-endian, as every DNS field is: bytes 0x12 0x34 give 0x1234.
    return static_cast<std::uint16_t> ((p[0] << 8) | p[1]);
}

std::uint32_t read32 (const std::uint8_t* p) noexcept
{
    return (static_cast<std::uint32_t> (p[0]) << 24) | (static_cast<std::uint32_t> (p[1]) << 16)
         | (static_cast<std::uint32_t> (p[2]) << 8) | static_cast<std::uint32_t> (p[3]);
}

void write16 (std::uint8_t* p, std::uint16_t v) noexcept
{
    p[0] = static_cast<std::uint8_t> (v >> 8);
    p[1] = static_cast<std::uint8_t> (v & 0xff);
}

// Both top bits set mark a compression pointer, whose low 14 bits are an offset into the message.
constexpr std::uint8_t pointerMask = 0xc0;

// Steps over a name where it is written, without following pointers, to find where the
// record goes on. Returns false when the name runs past the message.
bool skipName (const std::uint8_t* message, std::size_t size, std::size_t offset, std::size_t& next) noexcept
{
    auto pos = offset;
    while (pos < size)
    {
        const auto length = message[pos];
        // A pointer ends the name in place, two bytes on, wherever it points.
        if ((length & pointerMask) == pointerMask)
        {
            if (size - pos < 2)
                return false;
            next = pos + 2;
            return true;
        }
        if ((length & pointerMask) != 0)
            return false; // the extended label types are not in use
        if (length == 0)
        {
            next = pos + 1;
            return true;
        }
        // pos < size holds here, so size - pos - 1 cannot wrap; the label text must fit in the
        // bytes after its length byte.
        if (size - pos - 1 < length)
            return false;
        pos += 1u + length;
    }
    return false;
}

// Unit IDs travel on into the UI and the settings file as text: keep to valid UTF-8
// without control characters, so a hostile label cannot smuggle bytes into either.
bool isUsableId (std::string_view id) noexcept
{
    // An empty ID is refused, so a record whose target failed to decode, or had no third part,
    // never counts.
    if (id.empty())
        return false;

    for (std::size_t i = 0; i < id.size();)
    {
        const auto c = static_cast<std::uint8_t> (id[i]);
        if (c < 0x80)
        {
            if (c < 0x20 || c == 0x7f)
                return false;
            ++i;
            continue;
        }

        // The lead byte gives the sequence length and its payload bits. minimum is the smallest
        // code point that needs that length, so overlong forms are refused: 0xC0 0x80 decodes to
        // 0. Stray continuation bytes (10xxxxxx) and leads of 0xF8 and above fall to the else.
        int extra = 0;
        std::uint32_t cp = 0, minimum = 0;
        if ((c & 0xe0) == 0xc0)      { extra = 1; cp = c & 0x1fu; minimum = 0x80; }
        else if ((c & 0xf0) == 0xe0) { extra = 2; cp = c & 0x0fu; minimum = 0x800; }
        else if ((c & 0xf8) == 0xf0) { extra = 3; cp = c & 0x07u; minimum = 0x10000; }
        else return false;

        // i < size here, so the subtraction cannot wrap, and a sequence cut off at the end is
        // refused.
        if (id.size() - i - 1 < static_cast<std::size_t> (extra))
            return false;
        for (int k = 1; k <= extra; ++k)
        {
            const auto cc = static_cast<std::uint8_t> (id[i + static_cast<std::size_t> (k)]);
            if ((cc & 0xc0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3fu);
        }
        // Refuses overlong forms, values past U+10FFFF, UTF-16 surrogates and the C1 controls
        // U+0080 to U+009F, which match the ASCII control check above. For example, 0xC2 0x85
        // decodes to 0x85 and fails.
        if (cp < minimum || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff) || (cp >= 0x80 && cp < 0xa0))
            return false;
        i += 1u + static_cast<std::size_t> (extra);
    }
    return true;
}

struct Header
{
    std::uint16_t id, flags, questions, answers, authorities, additionals;
};

void handleRecord (const std::uint8_t* message, std::size_t size, const Header& header, const Sender& sender,
                   std::size_t nameOffset, std::uint16_t type, std::uint32_t ttl,
                   std::size_t dataOffset, std::size_t dataLength, std::vector<UnitRecord>& out)
{
    // Records of any other type give no output, but parseMessage has already stepped over them.
    if (type != typePtr)
        return;

    std::string name;
    if (! decodeName (message, size, nameOffset, name) || name != serviceType)
        return;

    std::string target;
    // The target is decoded from the whole message, so it may follow pointers outside the record
    // data. If the data is under 2 bytes or fails to decode, target stays empty, the unit ID comes
    // out "" and the record is kept with counts false.
    if (dataLength >= 2)
        decodeName (message, size, dataOffset, target);

    // The instance label is the text before the first dot. "alpha-beta-S17._halvorine._udp.local."
    // gives "alpha-beta-S17" and so the unit ID "S17"; with no dot, npos keeps the whole target.
    const auto dot = target.find ('.');
    const auto label = std::string_view (target).substr (0, dot);

    UnitRecord record;
    record.unitId = getDeviceKeyFromInstanceName (label);
    const bool fromIpv4 = sender.family == AddressFamily::ipv4;
    if (fromIpv4)
        record.ipAddress = formatIpv4 (sender);

    // Only a response speaks for the sender: a query's known answers are what the
    // asking host has cached about others. A TTL of 0 says the unit is leaving. The
    // link reaches units over IPv4 only.
    const bool isResponse = (header.flags & 0x8000) != 0;
    record.counts = isResponse && ttl != 0 && fromIpv4 && isUsableId (record.unitId);
    // Records that do not count are appended too, so callers must check counts themselves.
    out.push_back (std::move (record));
}
} // namespace

std::size_t buildServiceQuery (std::uint8_t* out, std::size_t capacity, std::uint16_t localPort, std::string_view name)
{
    // A single trailing dot is dropped, so "x.local." and "x.local" build the same message; a
    // second dot would leave an empty label and fail below.
    if (! name.empty() && name.back() == '.')
        name.remove_suffix (1);
    if (out == nullptr || name.empty())
        return 0;

    // Header, labels (each one length byte more than its text, plus the closing zero),
    // type and class.
    const std::size_t needed = headerSize + name.size() + 2 + 4;
    // For the default name of 21 characters, needed is 12 + 21 + 2 + 4 = 39 bytes.
    if (capacity < needed)
        return 0;

    // Zeroing gives ID 0, flags 0 and zero answer, authority and additional counts.
    std::fill (out, out + headerSize, std::uint8_t { 0 });
    write16 (out + 4, 1); // one question

    std::size_t pos = headerSize;
    // The bound uses <= so the text after the last dot is written as the final label. An empty
    // label, from a leading or doubled dot, or one over 63 bytes makes the whole build return 0.
    for (std::size_t start = 0; start <= name.size();)
    {
        auto end = name.find ('.', start);
        if (end == std::string_view::npos)
            end = name.size();
        const auto length = end - start;
        if (length == 0 || length > 63)
            return 0;
        out[pos++] = static_cast<std::uint8_t> (length);
        for (std::size_t i = start; i < end; ++i)
            out[pos++] = static_cast<std::uint8_t> (name[i]);
        start = end + 1;
    }
    out[pos++] = 0;

    write16 (out + pos, typePtr);
    // Asking from port 5353 itself, we want the answers multicast, not unicast.
    const auto questionClass = static_cast<std::uint16_t> (localPort == port ? classIn : (classIn | unicastResponseBit));
    write16 (out + pos + 2, questionClass);
    // The size covers the header, labels, closing zero, type and class; bytes of out past it are
    // left untouched.
    return pos + 4;
}

std::vector<std::uint8_t> buildServiceQuery (std::uint16_t localPort, std::string_view name)
{
    // Sized for the untrimmed name, which is always enough; resize then trims to the real length,
    // or to empty when the build returned 0.
    std::vector<std::uint8_t> message (headerSize + name.size() + 6);
    message.resize (buildServiceQuery (message.data(), message.size(), localPort, name));
    return message;
}

bool decodeName (const std::uint8_t* message, std::size_t size, std::size_t offset, std::string& out)
{
    // The caller's string is reused, and every failure path clears it, so false always comes with
    // an empty out.
    out.clear();
    auto pos = offset;

    for (int labels = 0;; ++labels)
    {
        if (pos >= size)
            break;

        // Follow pointers to the next label; a bounded count stops loops and pointers
        // to themselves.
        int hops = 0;
        auto length = message[pos];
        // hops counts only the pointers in front of one label, so up to 16 are followed per label.
        // A target is not required to lie before its pointer, so this count is what ends a loop.
        // For example, 0xC0 0x0C jumps to offset 12, the first name after the header.
        while ((length & pointerMask) == pointerMask)
        {
            if (++hops > maxPointerHopsPerLabel || size - pos < 2)
            {
                out.clear();
                return false;
            }
            const auto target = static_cast<std::size_t> (read16 (message + pos) & 0x3fff);
            if (target >= size)
            {
                out.clear();
                return false;
            }
            pos = target;
            length = message[pos];
        }

        // Extended label types (top bits 01 or 10) end the name as a failure.
        if ((length & pointerMask) != 0)
            break;
        if (length == 0)
            return true;
        // At most 64 labels are read; with the bounded hops per label, this bounds the work on any
        // input.
        if (labels >= maxLabels || size - pos - 1 < length)
            break;

        // Text beyond maxNameLength is dropped rather than failing: the name still decodes, only
        // its stored form is cut, and the dot after a cut label is left out.
        for (std::size_t i = 0; i < length && out.size() < maxNameLength; ++i)
            out.push_back (static_cast<char> (message[pos + 1 + i]));
        if (out.size() < maxNameLength)
            out.push_back ('.');
        pos += 1u + length;
    }

    out.clear();
    return false;
}

void parseMessage (const std::uint8_t* message, std::size_t size, const Sender& sender, std::vector<UnitRecord>& out)
{
    if (message == nullptr || size < headerSize)
        return;

    // Six 16-bit fields in order: ID, flags, then the counts of questions, answers, authorities
    // and additionals.
    const Header header { read16 (message), read16 (message + 2), read16 (message + 4),
                          read16 (message + 6), read16 (message + 8), read16 (message + 10) };

    // Counts are only what the sender claims: every step below checks the bytes that
    // are really there, so a count larger than the message just ends the reading.
    std::size_t pos = headerSize;
    std::string scratch;
    for (std::uint32_t q = 0; q < header.questions; ++q)
    {
        std::size_t next = 0;
        // decodeName checks that the question's name is well formed, pointers included. skipName
        // then finds where it ends in place, and the 4 bytes after it are type and class.
        if (! decodeName (message, size, pos, scratch) || ! skipName (message, size, pos, next) || size - next < 4)
            return;
        pos = next + 4;
    }

    // The three sections are read alike, so a PTR for our service in any of them yields a record.
    for (const auto count : { header.answers, header.authorities, header.additionals })
    {
        for (std::uint32_t r = 0; r < count; ++r)
        {
            std::size_t dataOffset = 0;
            // skipName's end always lies past its start, so pos advances on every step and even
            // counts of 65535 stop once the bytes run out. The fixed part after the name is type,
            // class, TTL and data length, 10 bytes; the class is not read.
            if (! skipName (message, size, pos, dataOffset) || size - dataOffset < 10)
                return;

            const auto type = read16 (message + dataOffset);
            const auto ttl = read32 (message + dataOffset + 4);
            const auto dataLength = static_cast<std::size_t> (read16 (message + dataOffset + 8));
            dataOffset += 10;
            if (size - dataOffset < dataLength)
                return;

            // handleRecord gets the record's start so that it can decode the owner name itself,
            // pointers included.
            handleRecord (message, size, header, sender, pos, type, ttl, dataOffset, dataLength, out);
            pos = dataOffset + dataLength;
        }
    }
}

std::vector<UnitRecord> parseMessage (const std::uint8_t* message, std::size_t size, const Sender& sender)
{
    std::vector<UnitRecord> out;
    parseMessage (message, size, sender, out);
    return out;
}

std::string getDeviceKeyFromInstanceName (std::string_view label)
{
    if (label.empty())
        return {};

    std::vector<std::string_view> parts;
    std::size_t start = 0;
    bool quoted = false;
    // Quotes only toggle a flag and stay in the part: a-"b-c"-S17 splits into a, "b-c" and S17,
    // giving S17. Adjacent dashes leave empty parts, so a--S17 also gives S17.
    for (std::size_t i = 0; i < label.size(); ++i)
    {
        const char c = label[i];
        if (c == '"')
            quoted = ! quoted;
        else if (c == '-' && ! quoted)
        {
            parts.push_back (label.substr (start, i - start));
            start = i + 1;
            // Once four parts exist, a three-part result is impossible, so the scan stops early.
            if (parts.size() > 3)
                return {};
        }
    }
    parts.push_back (label.substr (start));

    return parts.size() == 3 ? std::string (parts[2]) : std::string();
}

std::string formatIpv4 (const Sender& sender)
{
    char text[16] = {};
    std::snprintf (text, sizeof (text), "%u.%u.%u.%u", sender.address[0], sender.address[1],
                   sender.address[2], sender.address[3]);
    return text;
}
} // namespace mdns

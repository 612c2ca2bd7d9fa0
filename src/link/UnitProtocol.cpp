/*
 * Builds and reads the unit's messages for two transports: HID reports, which start with a report
 * id, and UDP datagrams. A control change becomes a three-byte report or a two-byte datagram, with
 * the control index cut to its low byte. A full state copies the device state's control block,
 * padded with zeros, into a message of fixed size. Network settings text is packed as three dotted
 * addresses and a MAC address. Each reader checks the size and the leading bytes first, and on
 * rejection it leaves its output untouched.
 */
#include "link/UnitProtocol.h"

#include "link/CommandQueue.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace
{
std::uint8_t lowByte (int value) noexcept
{
    // The value is cast to unsigned before the mask so that negative values wrap instead of being
    // undefined: -1 gives 0xFF and 300 gives 44.
    return static_cast<std::uint8_t> (static_cast<unsigned int> (value) & 0xFFu);
}

// Splits at blanks; a pair of double quotes keeps blanks inside one word (the quotes stay
// part of it). Neighbouring blanks give empty words; an empty text gives no words.
std::vector<std::string> splitWords (const std::string& text)
{
    std::vector<std::string> words;
    if (text.empty())
        return words;

    std::string word;
    bool quoted = false;
    for (const char c : text)
    {
        // A quote flips the state before the blank test and is still added to the word, so `a "b
        // c" d` splits into a, "b c" and d.
        if (c == '"')
            quoted = ! quoted;

        // Each unquoted blank ends a word, so two blanks in a row add an empty word, and
        // buildNetworkSettingsReport then no longer finds exactly four words.
        if (c == ' ' && ! quoted)
        {
            words.push_back (word);
            word.clear();
        }
        else
        {
            word += c;
        }
    }
    // The last word is added even when it is empty, so a trailing blank also counts as a word.
    words.push_back (word);
    return words;
}

// Always returns at least one part, and empty parts are kept: "1..2.3" gives four parts, the
// second one empty.
std::vector<std::string> splitAt (const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char c : text)
    {
        if (c == separator)
        {
            parts.push_back (part);
            part.clear();
        }
        else
        {
            part += c;
        }
    }
    parts.push_back (part);
    return parts;
}

// Reads a number the way atoi does (leading white space, a sign, decimal digits; 0 when
// there are none) and keeps its low 8 bits. Working modulo 256 keeps long digit runs,
// which would overflow atoi, well defined.
std::uint8_t leadingDecimalLowByte (const std::string& text) noexcept
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace (static_cast<unsigned char> (text[i])))
        ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    unsigned int value = 0;
    // Masking after every digit keeps the value below 256: "300" goes 3, 30, then 300 & 255 = 44.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = (value * 10u + static_cast<unsigned int> (text[i] - '0')) & 0xFFu;

    // A negative value is subtracted from 256 and masked, so "-1" gives 255 and "-0" gives 256 &
    // 255 = 0.
    return static_cast<std::uint8_t> ((negative ? 256u - value : value) & 0xFFu);
}

// The number formed by every hexadecimal digit of the text, low 8 bits.
std::uint8_t hexDigitsLowByte (const std::string& text) noexcept
{
    // Characters that are not hex digits are skipped, so "0x1F" reads its digits 0, 1, F and gives
    // 31, and "abc" gives 0xABC & 0xFF = 0xBC.
    unsigned int value = 0;
    for (const char c : text)
        if (std::isxdigit (static_cast<unsigned char> (c)))
        {
            const auto digit = std::isdigit (static_cast<unsigned char> (c))
                                   ? static_cast<unsigned int> (c - '0')
                                   : static_cast<unsigned int> (std::tolower (static_cast<unsigned char> (c)) - 'a' + 10);
            value = (value * 16u + digit) & 0xFFu;
        }

    return static_cast<std::uint8_t> (value);
}

bool appendAddress (std::string word, std::vector<std::uint8_t>& out)
{
    if (word == "Automatic")
        word = "0.0.0.0";

    // Only the count of parts is checked; a part with no digits, including an empty one, is
    // written as 0 rather than rejected.
    const auto parts = splitAt (word, '.');
    if (parts.size() != 4)
        return false;

    for (const auto& part : parts)
        out.push_back (leadingDecimalLowByte (part));
    return true;
}

bool appendMacAddress (std::string word, std::vector<std::uint8_t>& out)
{
    if (word == "Automatic")
        word = "00:00:00:00:00:00";

    const auto parts = splitAt (word, ':');
    if (parts.size() != 6)
        return false;

    for (const auto& part : parts)
        out.push_back (hexDigitsLowByte (part));
    return true;
}

void appendControlBlock (const DeviceState& state, std::vector<std::uint8_t>& out)
{
    // A state shorter than the control block is padded with zeros, and a longer one is cut to the
    // block.
    const auto available = std::min (state.size(), controlBlockSize);
    out.insert (out.end(), state.begin(), state.begin() + static_cast<std::ptrdiff_t> (available));
    out.resize (out.size() + (controlBlockSize - available), 0);
}
} // namespace

DeviceState makeDeviceState()
{
    return DeviceState (deviceStateSize, 0);
}

std::uint8_t commandValueByte (float value) noexcept
{
    // Beyond this range (and for NaN) the conversion to int would be undefined.
    if (! (value > -2147483648.0f && value < 2147483648.0f))
        return 0;
    // The value is truncated toward zero before the low byte is taken: 3.7 gives 3 and -1.5 gives
    // -1, which becomes 255.
    return lowByte (static_cast<int> (value));
}

std::vector<std::uint8_t> buildControlReport (int controlIndex, std::uint8_t step)
{
    return { HidReportId::control, lowByte (controlIndex), step };
}

std::vector<std::uint8_t> buildControlReport (const Command& command)
{
    return buildControlReport (command.controlIndex, commandValueByte (command.value));
}

std::vector<std::uint8_t> buildStateRequestReport()
{
    return { HidReportId::control, 0xFF, 0xFF };
}

std::vector<std::uint8_t> buildVersionRequestReport()
{
    return { HidReportId::control, 0xFF, 0xEE };
}

std::vector<std::uint8_t> buildFullStateReport (const DeviceState& state)
{
    std::vector<std::uint8_t> report { HidReportId::block, HidReportId::fullStateBlock };
    report.reserve (fullStateReportSize);
    appendControlBlock (state, report);
    // The report is resized after the two id bytes and the control block, which pads it or cuts it
    // to the fixed report size.
    report.resize (fullStateReportSize, 0);
    return report;
}

bool buildNetworkSettingsReport (const Command& command, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (command.type != CommandType::SendNetworkSettings)
        return false;

    const auto words = splitWords (command.text.toStdString());
    if (words.size() != 4)
        return false;

    out = { HidReportId::block, HidReportId::networkSettingsBlock };
    bool valid = true;
    // The call comes before `&& valid` so that every word is still appended after an earlier
    // failure; any failure clears the output anyway.
    for (std::size_t i = 0; i < 3; ++i)
        valid = appendAddress (words[i], out) && valid;
    valid = appendMacAddress (words[3], out) && valid;

    if (! valid)
    {
        out.clear();
        return false;
    }
    return true;
}

FirmwareVersion readUsbVersionAnswer (const std::uint8_t* data, std::size_t size) noexcept
{
    if (data == nullptr || size == 0)
        return {};

    // Bytes the read did not deliver count as 0, as in a zeroed receive buffer.
    const auto byteAt = [data, size] (std::size_t i) { return i < size ? static_cast<int> (data[i]) : 0; };

    // byteAt reads bytes past the delivered size as 0, so a short read still gives a version.
    if (data[0] == HidReportId::data)
        return { byteAt (1), byteAt (2), byteAt (3) };
    return { byteAt (1), byteAt (2), byteAt (2) };
}

std::vector<std::uint8_t> buildConnectRequestDatagram()
{
    return { LinkMessage::prefix, LinkMessage::connect };
}

std::vector<std::uint8_t> buildVersionRequestDatagram()
{
    return { LinkMessage::prefix, LinkMessage::version };
}

std::vector<std::uint8_t> buildControlDatagram (int controlIndex, std::uint8_t step)
{
    return { lowByte (controlIndex), step };
}

std::vector<std::uint8_t> buildFullStateDatagram (const DeviceState& state)
{
    std::vector<std::uint8_t> datagram;
    datagram.reserve (deviceStateSize);
    appendControlBlock (state, datagram);
    datagram.resize (deviceStateSize, 0);
    return datagram;
}

bool readVersionDatagram (const std::uint8_t* data, std::size_t size, FirmwareVersion& version) noexcept
{
    // Only a datagram of exactly five bytes with both leading bytes matching is taken as a version
    // reply.
    if (data == nullptr || size != 5 || data[0] != LinkMessage::prefix || data[1] != LinkMessage::version)
        return false;

    version = { data[2], data[3], data[4] };
    return true;
}

bool isLinkDroppedDatagram (const std::uint8_t* data, std::size_t size) noexcept
{
    return data != nullptr && size == 2 && data[0] == LinkMessage::prefix && data[1] == LinkMessage::dropped;
}

bool readConnectReply (const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& state)
{
    if (data == nullptr || size < 2 || data[0] != LinkMessage::prefix || data[1] != LinkMessage::connect)
        return false;

    // A reply of any other length of two bytes or more still counts as a connect, but the state is
    // left unchanged; the copy never goes past state.size().
    if (size == connectReplySize)
        std::copy_n (data + 2, std::min (unitStateSize, state.size()), state.begin());
    return true;
}

/*
 * Parses dotted decimal IPv4 text and colon-separated MAC text into byte arrays, and builds on
 * those parses the field checks behind Apply. Both parsers share forEachPart, which splits the
 * text on one separator and hands each part, with its index, to a lambda that checks it and stores
 * one byte. A refused part or a wrong part count gives std::nullopt. The juce::String wrappers
 * only ask whether a parse succeeded, and the check functions turn the first failing field into a
 * title and message for a message box.
 */
#include "link/NetworkAddressText.h"

#include <string>

namespace
{
bool isDecimalDigit (char c) noexcept { return c >= '0' && c <= '9'; }

// Returns -1 for any character that is not a hex digit, so a caller can refuse a pair with one
// test for a negative value.
int hexDigitValue (char c) noexcept
{
    if (isDecimalDigit (c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Calls readPart for each of exactly `count` parts between separators; false as soon as
// the count differs or a part is refused.
template <typename ReadPart>
bool forEachPart (std::string_view text, char separator, std::size_t count, ReadPart&& readPart)
{
    std::size_t index = 0;
    for (std::size_t start = 0;; ++index)
    {
        const auto end = text.find (separator, start);
        // A trailing separator yields an empty last part: "1.2.3." hands "" to readPart as part 3,
        // and the IPv4 lambda refuses it.
        const auto part = text.substr (start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // The count is tested before readPart, so a fifth IPv4 part returns false without writing
        // past the four-byte array.
        if (index >= count || ! readPart (index, part))
            return false;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    // index is the last part's index, so the part count is index + 1: "1.2.3" ends with index 2,
    // three parts, which is refused when four are needed.
    return index + 1 == count;
}
} // namespace

std::optional<Ipv4Bytes> parseIPv4Address (std::string_view text)
{
    Ipv4Bytes bytes {};
    const auto valid = forEachPart (text, '.', bytes.size(), [&bytes] (std::size_t i, std::string_view part) {
        // At most three digits keeps value at or below 999, so the int cannot overflow, and "256"
        // still fails the test against 255.
        if (part.empty() || part.size() > 3)
            return false;
        int value = 0;
        for (const auto c : part)
        {
            if (! isDecimalDigit (c))
                return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255)
            return false;
        bytes[i] = static_cast<std::uint8_t> (value);
        return true;
    });

    if (! valid)
        return std::nullopt;
    return bytes;
}

std::optional<MacBytes> parseMacAddress (std::string_view text)
{
    MacBytes bytes {};
    const auto valid = forEachPart (text, ':', bytes.size(), [&bytes] (std::size_t i, std::string_view part) {
        if (part.size() != 2)
            return false;
        const auto high = hexDigitValue (part[0]);
        const auto low = hexDigitValue (part[1]);
        if (high < 0 || low < 0)
            return false;
        // "Fe" gives 15 * 16 + 14 = 254.
        bytes[i] = static_cast<std::uint8_t> (high * 16 + low);
        return true;
    });

    if (! valid)
        return std::nullopt;
    return bytes;
}

bool isValidIPv4 (const juce::String& text)
{
    // The std::string from toStdString lives until the end of the full expression, which is long
    // enough for the string_view that the parse uses.
    return parseIPv4Address (text.toStdString()).has_value();
}

bool isValidMacAddress (const juce::String& text)
{
    return parseMacAddress (text.toStdString()).has_value();
}

std::optional<AddressError> checkNetworkAddresses (const juce::String& ipAddress, const juce::String& subnetMask,
                                                   const juce::String& gateway)
{
    // Only all three fields saying "Automatic" skips the checks; an "Automatic" IP beside a typed
    // mask fails at the IP check.
    if (ipAddress == automaticAddressText && subnetMask == automaticAddressText && gateway == automaticAddressText)
        return std::nullopt;

    if (! isValidIPv4 (ipAddress))
        return AddressError { "Invalid IP Address", "Please enter a valid IP address in the format XXX.XXX.XXX.XXX" };
    if (! isValidIPv4 (subnetMask))
        return AddressError { "Invalid subnet mask", "Please enter a valid subnet mask in the format XXX.XXX.XXX.XXX" };
    if (! isValidIPv4 (gateway))
        return AddressError { "Invalid gateway", "Please enter a valid gateway address in the format XXX.XXX.XXX.XXX" };
    return std::nullopt;
}

std::optional<AddressError> checkMacAddress (const juce::String& macAddress)
{
    if (macAddress == automaticAddressText || isValidMacAddress (macAddress))
        return std::nullopt;
    return AddressError { "Invalid MAC Address", "Please enter a valid MAC address in the format AA:BB:CC:DD:EE:FF" };
}

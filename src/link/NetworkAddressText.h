#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The unit's network settings as the user types them: dotted decimal addresses and
// colon-separated MAC addresses, their checks, and the messages that name a bad field.
// Pure functions; any thread.

using Ipv4Bytes = std::array<std::uint8_t, 4>;
using MacBytes = std::array<std::uint8_t, 6>;

// The word that stands in a field whose value the unit obtains itself.
inline const juce::String automaticAddressText { "Automatic" };

// Four numbers of one to three decimal digits, each at most 255, joined by "." and
// nothing else. Leading zeros are decimal: "010" is 10, never octal 8.
std::optional<Ipv4Bytes> parseIPv4Address (std::string_view text);
// Six pairs of hexadecimal digits of either case joined by ":" and nothing else.
std::optional<MacBytes> parseMacAddress (std::string_view text);

bool isValidIPv4 (const juce::String& text);
bool isValidMacAddress (const juce::String& text);

// What a message box says about the first field that cannot be sent.
struct AddressError
{
    juce::String title;
    juce::String message;
};

// Apply's checks on the trimmed field texts. The three addresses pass when all three
// are "Automatic" or each is a valid address; otherwise the first failing one of IP,
// subnet mask and gateway is named. The MAC passes when "Automatic" or valid.
std::optional<AddressError> checkNetworkAddresses (const juce::String& ipAddress, const juce::String& subnetMask,
                                                   const juce::String& gateway);
std::optional<AddressError> checkMacAddress (const juce::String& macAddress);

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Writes multicast DNS messages byte by byte, including broken ones, for tests that
// feed the discovery reader what a LAN might send.
namespace testing_support
{
class MdnsMessageBuilder
{
public:
    static constexpr std::uint16_t response = 0x8400; // QR and AA, as responders send
    static constexpr std::uint16_t query = 0x0000;

    MdnsMessageBuilder (std::uint16_t flags, std::uint16_t questions, std::uint16_t answers,
                        std::uint16_t authorities = 0, std::uint16_t additionals = 0, std::uint16_t id = 0)
    {
        u16 (id).u16 (flags).u16 (questions).u16 (answers).u16 (authorities).u16 (additionals);
    }

    MdnsMessageBuilder& u8 (std::uint8_t v) { bytes.push_back (v); return *this; }
    MdnsMessageBuilder& u16 (std::uint16_t v) { return u8 (std::uint8_t (v >> 8)).u8 (std::uint8_t (v)); }
    MdnsMessageBuilder& u32 (std::uint32_t v) { return u16 (std::uint16_t (v >> 16)).u16 (std::uint16_t (v)); }
    MdnsMessageBuilder& raw (std::string_view text)
    {
        bytes.insert (bytes.end(), text.begin(), text.end());
        return *this;
    }

    // Dotted name as labels, closed by the root label unless `terminate` is false (so
    // that a pointer may follow).
    MdnsMessageBuilder& name (std::string_view dotted, bool terminate = true)
    {
        while (! dotted.empty())
        {
            const auto dot = dotted.find ('.');
            const auto label = dotted.substr (0, dot);
            if (! label.empty())
                u8 (std::uint8_t (label.size())).raw (label);
            dotted = dot == std::string_view::npos ? std::string_view() : dotted.substr (dot + 1);
        }
        return terminate ? u8 (0) : *this;
    }

    MdnsMessageBuilder& pointer (std::uint16_t offset) { return u16 (std::uint16_t (0xc000 | offset)); }

    MdnsMessageBuilder& question (std::string_view dotted, std::uint16_t type = 12, std::uint16_t cls = 1)
    {
        return name (dotted).u16 (type).u16 (cls);
    }

    // A PTR record from `owner` to `target`, both written in full.
    MdnsMessageBuilder& ptr (std::string_view owner, std::string_view target, std::uint32_t ttl = 4500)
    {
        name (owner).u16 (12).u16 (1).u32 (ttl);
        const auto lengthAt = bytes.size();
        u16 (0).name (target);
        const auto length = bytes.size() - lengthAt - 2;
        bytes[lengthAt] = std::uint8_t (length >> 8);
        bytes[lengthAt + 1] = std::uint8_t (length);
        return *this;
    }

    std::size_t size() const { return bytes.size(); }
    std::vector<std::uint8_t> build() const { return bytes; }

private:
    std::vector<std::uint8_t> bytes;
};
} // namespace testing_support

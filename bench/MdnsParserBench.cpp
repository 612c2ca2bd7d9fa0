// Throughput of the multicast DNS reader on the recorded avahi packets: what one
// discovery thread can take from a busy LAN.
#include "link/MdnsPacket.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The recorded packets: $TK4_MDNS_DATA_DIR, else tests/data/mdns found by walking up
// from the program (build folders live inside the source tree).
fs::path findPacketFolder()
{
    if (const char* env = std::getenv ("TK4_MDNS_DATA_DIR"))
        return env;
    std::error_code ec;
    for (auto dir = fs::read_symlink ("/proc/self/exe", ec).parent_path(); ! dir.empty() && dir != dir.root_path();
         dir = dir.parent_path())
        if (fs::is_directory (dir / "tests" / "data" / "mdns"))
            return dir / "tests" / "data" / "mdns";
    return {};
}

std::vector<std::vector<std::uint8_t>> loadPackets (const char* prefix)
{
    std::vector<std::vector<std::uint8_t>> packets;
    const auto folder = findPacketFolder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator (folder, ec))
        if (entry.path().extension() == ".bin" && entry.path().filename().string().rfind (prefix, 0) == 0)
        {
            std::ifstream in (entry.path(), std::ios::binary);
            packets.emplace_back (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
        }
    return packets;
}

void run (benchmark::State& state, const std::vector<std::vector<std::uint8_t>>& packets)
{
    if (packets.empty())
    {
        state.SkipWithError ("no recorded packets found (set TK4_MDNS_DATA_DIR)");
        return;
    }

    mdns::Sender sender;
    sender.address = { 192, 0, 2, 2 };
    sender.port = 5353;
    std::vector<mdns::UnitRecord> records;
    std::int64_t bytes = 0;

    for (auto _ : state)
        for (const auto& packet : packets)
        {
            records.clear();
            mdns::parseMessage (packet.data(), packet.size(), sender, records);
            benchmark::DoNotOptimize (records.data());
            bytes += static_cast<std::int64_t> (packet.size());
        }

    const auto count = static_cast<double> (state.iterations()) * static_cast<double> (packets.size());
    state.SetBytesProcessed (bytes);
    state.counters["packets_per_s"] = benchmark::Counter (count, benchmark::Counter::kIsRate);
    state.counters["bytes_per_s"] = benchmark::Counter (static_cast<double> (bytes), benchmark::Counter::kIsRate);
}

// The announcements and answers that carry a unit.
void BM_MdnsParseAnnouncements (benchmark::State& state)
{
    static const auto packets = [] {
        auto p = loadPackets ("avahi-announcement");
        auto r = loadPackets ("avahi-response");
        p.insert (p.end(), r.begin(), r.end());
        return p;
    }();
    run (state, packets);
}

// Everything recorded, most of it traffic that is no unit of ours.
void BM_MdnsParseAllRecorded (benchmark::State& state)
{
    static const auto packets = loadPackets ("");
    run (state, packets);
}
} // namespace

BENCHMARK (BM_MdnsParseAnnouncements);
BENCHMARK (BM_MdnsParseAllRecorded);

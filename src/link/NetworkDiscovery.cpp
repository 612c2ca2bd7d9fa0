#include "link/NetworkDiscovery.h"

#include "link/MdnsPacket.h"
#include "link/MulticastSockets.h"

#include <array>
#include <chrono>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
// A LAN full of invented IDs must not grow the table without end.
constexpr size_t maxDiscoveredDevices = 256;
// A flood of datagrams must not hold a pass (and with it the cycle) forever.
constexpr int maxReceiveRoundsPerPass = 256;
constexpr std::chrono::microseconds receiveWait { 100 };

// Instances that use the process-wide table now; guarded by its lock below.
std::mutex tableUsersLock;
int tableUsers = 0;
} // namespace

// Everything one running thread owns; instances in one process never share buffers.
struct NetworkDiscovery::ThreadContext
{
    MulticastSockets sockets;
    std::array<std::uint8_t, 2048> message {};
    std::vector<std::size_t> readable;
    std::vector<mdns::UnitRecord> records;
};

DiscoveredDeviceMap& NetworkDiscovery::discoveredDevices()
{
    static DiscoveredDeviceMap table;
    return table;
}

NetworkDiscovery::NetworkDiscovery() : juce::Thread ("Halvorine Network Discovery Thread")
{
    // Built before any instance, the table also outlives every instance, even static ones.
    discoveredDevices();
}

NetworkDiscovery::~NetworkDiscovery()
{
    stopDiscovery();
}

void NetworkDiscovery::startDiscovery()
{
    if (discovering.load())
        return;

    stopThread (2000);
    if (! usesTable)
    {
        const std::lock_guard<std::mutex> guard (tableUsersLock);
        ++tableUsers;
        usesTable = true;
    }
    discovering.store (true);
    discoveredDevices().setAllStates (unconfirmedDevice);
    queryInterval = 1;
    tickCount.store (0);
    tick = 0;

    if (! isThreadRunning())
        startThread();
}

void NetworkDiscovery::stopDiscovery()
{
    stopThread (2000);
    {
        // Other open instances still show the units found so far.
        const std::lock_guard<std::mutex> guard (tableUsersLock);
        if (usesTable)
        {
            usesTable = false;
            --tableUsers;
        }
        if (tableUsers == 0)
            discoveredDevices().clear();
    }
    discovering.store (false);
}

double NetworkDiscovery::getProgress() const noexcept
{
    return static_cast<double> (tickCount.load()) / static_cast<double> (windowTicks);
}

std::uint64_t NetworkDiscovery::getDiscoveredDevices (std::map<std::string, DiscoveredDevice>& out) const
{
    auto copy = discoveredDevices().copy();
    out.swap (copy);
    return static_cast<std::uint64_t> (out.size());
}

juce::String NetworkDiscovery::getIpAddressForDevice (const juce::String& deviceId) const
{
    const auto copy = discoveredDevices().copy();
    const auto it = copy.find (deviceId.toStdString());
    return it != copy.end() ? juce::String (it->second.ipAddress) : juce::String();
}

void NetworkDiscovery::run()
{
    auto context = std::make_unique<ThreadContext>();
    context->sockets.open();
    stopWake.clear(); // a stop before this start is over

    while (! threadShouldExit())
    {
        pollOnce (*context);
        wait (1000);
        // Between cycles a pass only listens: rather than waking every second for
        // nothing, sleep until a datagram arrives or a stop is requested. The second's
        // wait above still paces the passes when datagrams keep coming.
        if (! discovering.load() && ! threadShouldExit())
            context->sockets.waitForTraffic (stopWake.getFd());
    }

    context->sockets.close();
}

void NetworkDiscovery::pollOnce (ThreadContext& context)
{
    if (discovering.load())
    {
        if (tick >= queryInterval || tickCount.load() >= windowTicks)
        {
            if (tickCount.load() >= windowTicks)
            {
                discovering.store (false);
                tickCount.store (0);
                tick = 0;
                discoveredDevices().setAllStates (missingDevice, unconfirmedDevice);
                return;
            }

            sendServiceQuery (context);
            queryInterval *= 2;
            tick = 0;
        }

        ++tick;
        ++tickCount;
    }

    receiveResponses (context);
}

void NetworkDiscovery::sendServiceQuery (ThreadContext& context)
{
    context.sockets.sendServiceQuery (context.message.data(), context.message.size());
}

void NetworkDiscovery::receiveResponses (ThreadContext& context)
{
    for (int round = 0; round < maxReceiveRoundsPerPass && ! threadShouldExit(); ++round)
    {
        if (! context.sockets.waitReadable (receiveWait, context.readable))
            return;

        for (const auto index : context.readable)
        {
            mdns::Sender sender;
            const auto size = context.sockets.receive (index, context.message.data(), context.message.size(), sender);
            if (size < static_cast<long> (mdns::headerSize))
                continue;

            // Our questions go out with ID 0 (or failed, -1): every message passes.
            const auto messageId = (context.message[0] << 8) | context.message[1];
            const auto queryId = context.sockets.queryIdOf (index);
            if (! (queryId < 1 || queryId == messageId))
                continue;

            context.records.clear();
            mdns::parseMessage (context.message.data(), static_cast<std::size_t> (size), sender, context.records);
            for (const auto& record : context.records)
                if (record.counts)
                    handleRecord (record.unitId, record.ipAddress);
        }
    }
}

void NetworkDiscovery::handleRecord (const std::string& unitId, const std::string& ipAddress)
{
    discoveredDevices().setIfRoom (unitId, { ipAddress, unitId, seenDevice }, maxDiscoveredDevices);
}

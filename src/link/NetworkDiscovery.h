#pragma once

#include "link/DiscoveredDevice.h"
#include "link/ThreadStopListener.h"
#include "link/WakeEvent.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

// Finds units on the LAN by multicast DNS ("_halvorine._udp.local.") and records them
// in one table per process, shared by every instance.
class NetworkDiscovery : public juce::Thread
{
public:
    NetworkDiscovery();
    ~NetworkDiscovery() override; // stops discovery

    // Message thread (or the thread destroying the processor). An instance uses the
    // shared table from its start until its stop; the last user's stop empties it.
    void startDiscovery();
    void stopDiscovery();

    bool isDiscovering() const noexcept { return discovering.load(); }
    bool isEnabled() const noexcept { return enabled.load(); }
    void setEnabled (bool shouldBeEnabled) noexcept { enabled.store (shouldBeEnabled); }
    double getProgress() const noexcept;

    // Any thread: copies of the process-wide table, taken under its lock.
    std::uint64_t getDiscoveredDevices (std::map<std::string, DiscoveredDevice>& out) const;
    juce::String getIpAddressForDevice (const juce::String& deviceId) const;

    // The process-wide table of discovered units.
    static DiscoveredDeviceMap& discoveredDevices();

    void run() override;

private:
    struct ThreadContext; // sockets, query IDs and buffers of one running thread

    void pollOnce (ThreadContext&);
    void sendServiceQuery (ThreadContext&);
    void receiveResponses (ThreadContext&);
    static void handleRecord (const std::string& unitId, const std::string& ipAddress);

    std::int32_t queryInterval = 1;
    std::int32_t tick = 0;
    std::atomic<bool> discovering { false };
    std::atomic<std::int32_t> tickCount { 0 };
    std::atomic<bool> enabled { false };
    bool usesTable = false;
    const std::int32_t windowTicks = 15;
    PollWakeEvent stopWake; // ends the sleep on the sockets between cycles
    ThreadStopListener stopListener { *this, [this] { stopWake.signal(); } };

    JUCE_DECLARE_NON_COPYABLE (NetworkDiscovery)
};

#pragma once

// The simulated units' shared state, private to libtk4_fake_hidapi: FakeHidapi.cpp
// serves hidapi's calls from it, SimulatedUsbUnit.cpp lets tests change it. One mutex
// guards all of it.

#include "support/SimulatedUsbUnit.h"

#include <hidapi/hidapi.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Named, not anonymous: hidapi's handle type below holds a unit.
namespace tk4sim_impl
{
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

struct InputReport
{
    Bytes bytes;
    Clock::time_point readyAt;
};

// A knob turned or the mode switched on the unit's panel, and when its report left.
struct PanelTurn
{
    int index = 0; // the control the unit's setting changed
    int value = 0;
    long long reportLeftNs = -1; // steady clock; -1 while the report is held
};

struct Unit
{
    int id = 0;
    std::string serial;
    unsigned short productId = TK4SIM_DEFAULT_PRODUCT_ID;

    bool removed = false;      // by tk4sim_reset
    bool plugged = true;
    unsigned int plugCount = 0; // handles opened before the last unplug stay dead
    bool openFails = false;
    int writeStallMs = 0;
    int answerMode = TK4SIM_ANSWER_NORMAL;
    int answerDelayMs = 0;

    std::array<std::uint8_t, TK4SIM_STATE_SIZE> state {};
    std::array<std::uint8_t, 3> version {};
    std::vector<Bytes> reports;
    std::vector<long long> reportTimesNs; // steady clock, one per report
    Bytes networkSettings;
    std::deque<InputReport> input;
    std::vector<Bytes> heldReports; // until the host's next change
    std::vector<PanelTurn> turns;
    int openCount = 0;
    int openHandles = 0;
};

struct Simulator
{
    std::mutex mutex;
    std::condition_variable changed; // input queued, a unit unplugged or removed
    std::vector<std::shared_ptr<Unit>> units;
    int nextId = 1;

    // Outside the mutex: they watch for calls that the mutex would otherwise serialise.
    std::atomic<int> globalCallsInFlight { 0 };
    std::atomic<int> overlappingGlobalCalls { 0 };
    std::atomic<int> initCalls { 0 };
    std::atomic<int> enumerateCalls { 0 };
    std::atomic<int> stalledWrites { 0 };
    std::atomic<int> waitingReads { 0 };
    std::atomic<int> readWaits { 0 };
    std::atomic<int> deadHandleCalls { 0 };
};

// Never destroyed: programs may still call in while static objects are torn down.
Simulator& simulator();

// The caller holds the mutex for these.
Unit* findUnit (int id);
void queueInput (Unit& unit, Bytes bytes, int delayMs);
// The held reports leave now, in the order they were made.
void releaseHeldReports (Unit& unit);
long long steadyNowNs();
} // namespace tk4sim_impl

struct hid_device_
{
    std::shared_ptr<tk4sim_impl::Unit> unit;
    unsigned int plugCount = 0; // the unit's plug count when this handle opened
};

// Simulated TK4 units behind hidapi's C interface. Linked ahead of libhidapi-hidraw (or
// preloaded), these definitions stand in for the real ones, so the code under test runs
// unchanged against units that a test controls through SimulatedUsbUnit.h.
//
// Plain C++ and threads only: this library is also preloaded into programs that carry
// their own copy of JUCE.

#include "support/SimulatedUsbUnitState.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

using namespace tk4sim_impl;

namespace
{
// Marks a call that touches hidapi's process-wide state. The real library frees and
// replaces that state without a lock, so two such calls at once can corrupt the heap;
// this one counts the overlap instead. The call stays in flight for a moment outside the
// simulator's mutex, as the real one does while it walks udev, so that callers without a
// lock of their own really overlap.
class GlobalCall
{
public:
    GlobalCall()
    {
        auto& sim = simulator();
        if (sim.globalCallsInFlight.fetch_add (1) != 0)
            ++sim.overlappingGlobalCalls;
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
    ~GlobalCall() { --simulator().globalCallsInFlight; }

    GlobalCall (const GlobalCall&) = delete;
    GlobalCall& operator= (const GlobalCall&) = delete;
};

// Counts a read while it waits for a report, as tk4sim_waiting_reads tells.
class WaitingRead
{
public:
    explicit WaitingRead (Simulator& s) : sim (s) {}
    ~WaitingRead()
    {
        if (waiting)
            --sim.waitingReads;
    }

    void begin()
    {
        if (waiting)
            return;
        waiting = true;
        ++sim.readWaits;
        ++sim.waitingReads;
    }

    WaitingRead (const WaitingRead&) = delete;
    WaitingRead& operator= (const WaitingRead&) = delete;

private:
    Simulator& sim;
    bool waiting = false;
};

// hidapi's last error text of a process-wide call: like the real one, replaced by every
// such call. Guarded by the simulator's mutex.
std::wstring lastGlobalError;

void answer (Unit& unit, Bytes bytes)
{
    if (unit.answerMode == TK4SIM_ANSWER_NEVER)
        return;
    queueInput (unit, std::move (bytes), unit.answerMode == TK4SIM_ANSWER_LATE ? unit.answerDelayMs : 0);
}

constexpr std::size_t controlBlockSize = 35;

// A report that sets controls of the block, as a host's change does (not the notifier's).
bool isHostChange (const std::uint8_t* data, std::size_t length)
{
    return (data[0] == 0x02 && length >= 3 && data[1] < controlBlockSize) || (data[0] == 0x04 && length >= 2 && data[1] == 0x01);
}

// What the unit does with a report written to it.
void applyReport (Unit& unit, const std::uint8_t* data, std::size_t length)
{
    if (data[0] == 0x02 && length >= 3)
    {
        if (data[1] == 0xFF && data[2] == 0xFF)
        {
            Bytes reply { 0x01 };
            reply.insert (reply.end(), unit.state.begin(), unit.state.end());
            answer (unit, std::move (reply));
        }
        else if (data[1] == 0xFF && data[2] == 0xEE)
        {
            answer (unit, { 0x01, unit.version[0], unit.version[1], unit.version[2] });
        }
        else if (data[1] < TK4SIM_STATE_SIZE)
        {
            unit.state[data[1]] = data[2];
        }
    }
    else if (data[0] == 0x04 && length >= 2 && data[1] == 0x01)
    {
        // Only the control block; the unit's own settings stay.
        const auto count = std::min<std::size_t> (length - 2, controlBlockSize);
        std::copy_n (data + 2, count, unit.state.begin());
    }
    else if (data[0] == 0x04 && length >= 2 && data[1] == 0x03)
    {
        unit.networkSettings.assign (data, data + length);
    }
}

bool serialMatches (const Unit& unit, const wchar_t* serial)
{
    if (serial == nullptr)
        return true;
    const std::wstring wanted (serial);
    return wanted == std::wstring (unit.serial.begin(), unit.serial.end());
}

wchar_t* wideCopy (const std::string& text)
{
    auto* const copy = static_cast<wchar_t*> (std::malloc ((text.size() + 1) * sizeof (wchar_t)));
    if (copy != nullptr)
    {
        for (std::size_t i = 0; i < text.size(); ++i)
            copy[i] = static_cast<wchar_t> (static_cast<unsigned char> (text[i]));
        copy[text.size()] = L'\0';
    }
    return copy;
}

// The caller holds the mutex.
bool isAlive (const hid_device* device)
{
    return ! device->unit->removed && device->unit->plugged && device->unit->plugCount == device->plugCount;
}
} // namespace

extern "C" {

int HID_API_EXPORT HID_API_CALL hid_init (void)
{
    const GlobalCall call;
    ++simulator().initCalls;
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit (void)
{
    const GlobalCall call;
    return 0;
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate (unsigned short vendor_id, unsigned short product_id)
{
    const GlobalCall call;
    auto& sim = simulator();
    ++sim.enumerateCalls;
    const std::lock_guard<std::mutex> lock (sim.mutex);

    hid_device_info* first = nullptr;
    hid_device_info** tail = &first;
    for (const auto& unit : sim.units)
    {
        if (! unit->plugged || (vendor_id != 0 && vendor_id != TK4SIM_VENDOR_ID)
            || (product_id != 0 && product_id != unit->productId))
            continue;

        auto* const info = static_cast<hid_device_info*> (std::calloc (1, sizeof (hid_device_info)));
        if (info == nullptr)
            break;
        const auto path = "tk4sim:" + std::to_string (unit->id);
        info->path = strdup (path.c_str());
        info->vendor_id = TK4SIM_VENDOR_ID;
        info->product_id = unit->productId;
        info->serial_number = wideCopy (unit->serial);
        info->release_number = 0x0100;
        info->manufacturer_string = wideCopy ("Tolvane");
        info->product_string = wideCopy ("TK4");
        info->usage_page = 0xFF00;
        info->usage = 0x01;
        info->interface_number = 0;
        info->bus_type = HID_API_BUS_USB;
        *tail = info;
        tail = &info->next;
    }
    return first;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration (struct hid_device_info* devs)
{
    while (devs != nullptr)
    {
        auto* const next = devs->next;
        std::free (devs->path);
        std::free (devs->serial_number);
        std::free (devs->manufacturer_string);
        std::free (devs->product_string);
        std::free (devs);
        devs = next;
    }
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open (unsigned short vendor_id, unsigned short product_id, const wchar_t* serial_number)
{
    const GlobalCall call;
    auto& sim = simulator();
    const std::lock_guard<std::mutex> lock (sim.mutex);
    lastGlobalError = L"No HID devices with requested VID/PID/SerialNumber found";

    for (const auto& unit : sim.units)
    {
        if (! unit->plugged || (vendor_id != 0 && vendor_id != TK4SIM_VENDOR_ID)
            || (product_id != 0 && product_id != unit->productId) || ! serialMatches (*unit, serial_number))
            continue;

        // Like hidapi, only the first match is tried.
        if (unit->openFails)
        {
            const auto path = "/dev/tk4sim" + std::to_string (unit->id);
            lastGlobalError = L"Failed to open a device with path '" + std::wstring (path.begin(), path.end()) + L"': Permission denied";
            return nullptr;
        }

        lastGlobalError = L"Success";
        unit->input.clear(); // a fresh handle sees only what comes after it opened
        ++unit->openCount;
        ++unit->openHandles;
        return new hid_device { unit, unit->plugCount };
    }
    return nullptr;
}

int HID_API_EXPORT HID_API_CALL hid_write (hid_device* dev, const unsigned char* data, size_t length)
{
    if (dev == nullptr || data == nullptr || length == 0)
        return -1;

    std::unique_lock<std::mutex> lock (simulator().mutex);
    if (! isAlive (dev))
    {
        ++simulator().deadHandleCalls;
        return -1;
    }

    if (const auto stallMs = dev->unit->writeStallMs; stallMs > 0)
    {
        // A stalled unit: the kernel's write blocks until its time-out, then fails.
        lock.unlock();
        ++simulator().stalledWrites;
        std::this_thread::sleep_for (std::chrono::milliseconds (stallMs));
        --simulator().stalledWrites;
        return -1;
    }

    auto& unit = *dev->unit;
    unit.reports.emplace_back (data, data + length);
    unit.reportTimesNs.push_back (steadyNowNs());
    applyReport (unit, data, length);
    if (isHostChange (data, length))
        releaseHeldReports (unit);
    return static_cast<int> (length);
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout (hid_device* dev, unsigned char* data, size_t length, int milliseconds)
{
    if (dev == nullptr || data == nullptr)
        return -1;

    auto& sim = simulator();
    std::unique_lock<std::mutex> lock (sim.mutex);
    const bool forever = milliseconds < 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds (std::max (milliseconds, 0));
    WaitingRead waiting (sim);

    for (;;)
    {
        if (! isAlive (dev))
        {
            ++sim.deadHandleCalls;
            return -1;
        }
        if (length == 0)
            return 0;

        // Reports come out in the order the unit made them ready.
        auto& input = dev->unit->input;
        const auto next = std::min_element (input.begin(), input.end(),
                                            [] (const InputReport& a, const InputReport& b) { return a.readyAt < b.readyAt; });
        const auto now = Clock::now();
        if (next != input.end() && next->readyAt <= now)
        {
            const auto count = std::min (length, next->bytes.size());
            std::copy_n (next->bytes.begin(), count, data);
            input.erase (next);
            return static_cast<int> (count);
        }

        if (! forever && now >= deadline)
            return 0;

        auto wakeAt = forever ? Clock::time_point::max() : deadline;
        if (next != input.end())
            wakeAt = std::min (wakeAt, next->readyAt);

        waiting.begin();
        if (wakeAt == Clock::time_point::max())
            sim.changed.wait (lock);
        else
            sim.changed.wait_until (lock, wakeAt);
    }
}

int HID_API_EXPORT HID_API_CALL hid_read (hid_device* dev, unsigned char* data, size_t length)
{
    return hid_read_timeout (dev, data, length, -1);
}

void HID_API_EXPORT HID_API_CALL hid_close (hid_device* dev)
{
    if (dev == nullptr)
        return;

    {
        const std::lock_guard<std::mutex> lock (simulator().mutex);
        if (dev->unit->openHandles > 0)
            --dev->unit->openHandles;
    }
    delete dev;
}

HID_API_EXPORT const wchar_t* HID_API_CALL hid_error (hid_device* dev)
{
    if (dev != nullptr)
        return L"simulated USB unit";

    // The process-wide text: valid only until the next process-wide call, as in hidapi.
    const GlobalCall call;
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    return lastGlobalError.c_str();
}
} // extern "C"

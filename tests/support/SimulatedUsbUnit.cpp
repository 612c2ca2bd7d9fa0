// The control side of the simulated USB units (SimulatedUsbUnit.h).

#include "support/SimulatedUsbUnitState.h"

#include <algorithm>
#include <cstdlib>

namespace tk4sim_impl
{
// The first call creates the simulator and later calls return the same one; C++ guarantees that
// only one thread runs this initialisation, even if several threads call at once.
Simulator& simulator()
{
    static auto* const instance = new Simulator;
    return *instance;
}

// The caller holds the mutex.
Unit* findUnit (int id)
{
    // Linear search by id. nextId only grows and tk4sim_reset does not rewind it, so an id handed
    // out before a reset finds nothing afterwards, and every call made with it does nothing.
    for (auto& unit : simulator().units)
        if (unit->id == id)
            return unit.get();
    return nullptr;
}

// The same steady-clock nanosecond scale is used for turn report times, so tests can compare them
// with steady_clock values of their own.
long long steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds> (Clock::now().time_since_epoch()).count();
}

// Held reports go to the input queue with no delay and keep the order they were made in. Then
// every turn still marked -1 gets one shared departure time, and turns that left earlier keep
// their own time.
void releaseHeldReports (Unit& unit)
{
    for (auto& report : unit.heldReports)
        queueInput (unit, std::move (report), 0);
    unit.heldReports.clear();
    const auto now = steadyNowNs();
    for (auto& turn : unit.turns)
        if (turn.reportLeftNs < 0)
            turn.reportLeftNs = now;
}

// readyAt is now plus delayMs, so a delay of 0 makes the report readable at once. notify_all wakes
// reads blocked on the condition variable so they can look at the queue again.
void queueInput (Unit& unit, Bytes bytes, int delayMs)
{
    unit.input.push_back ({ std::move (bytes), Clock::now() + std::chrono::milliseconds (delayMs) });
    simulator().changed.notify_all();
}
} // namespace tk4sim_impl

using namespace tk4sim_impl;

namespace
{
// Copies at most max bytes but always returns the full length, so a caller can spot truncation.
// For example, a 10-byte report with max 4 copies 4 bytes and returns 10. With a null out or max 0
// nothing is copied, which lets a caller ask for the length first.
int copyOut (const Bytes& bytes, std::uint8_t* out, int max)
{
    if (out != nullptr && max > 0)
        std::copy_n (bytes.begin(), std::min<std::size_t> (bytes.size(), static_cast<std::size_t> (max)), out);
    return static_cast<int> (bytes.size());
}

// Units named in the environment exist as soon as the library is loaded (preloaded use).
__attribute__ ((constructor)) void createUnitsFromEnvironment()
{
    // Runs when the library loads, before main. Empty names from leading, trailing or doubled
    // commas are skipped, so "A,,B," adds units A and B with the default product id.
    const char* const names = std::getenv ("TK4SIM_UNITS");
    if (names == nullptr)
        return;

    std::string name;
    for (const char* c = names;; ++c)
    {
        // A comma or the terminating zero ends the current name; the loop stops only after the
        // last name has been added.
        if (*c == ',' || *c == '\0')
        {
            if (! name.empty())
                tk4sim_add_unit (name.c_str(), TK4SIM_DEFAULT_PRODUCT_ID);
            name.clear();
            if (*c == '\0')
                break;
        }
        else
        {
            name += *c;
        }
    }
}
} // namespace

extern "C" {

// Each unit is marked removed before the list drops it. Open handles hold their own shared_ptr to
// the Unit, so they can still read the flag, and notify_all wakes reads blocked on those units.
// The init and enumerate counters and nextId are left as they are.
void tk4sim_reset (void)
{
    auto& sim = simulator();
    const std::lock_guard<std::mutex> lock (sim.mutex);
    for (auto& unit : sim.units)
        unit->removed = true;
    sim.units.clear();
    sim.overlappingGlobalCalls = 0;
    sim.changed.notify_all();
}

// A null serial becomes an empty string. Duplicate serials are accepted, and tk4sim_find_unit
// returns the earliest of them. Ids start at 1 and only increase.
int tk4sim_add_unit (const char* serial, unsigned short product_id)
{
    auto& sim = simulator();
    const std::lock_guard<std::mutex> lock (sim.mutex);
    auto unit = std::make_shared<Unit>();
    unit->id = sim.nextId++;
    unit->serial = serial != nullptr ? serial : "";
    unit->productId = product_id;
    sim.units.push_back (unit);
    return unit->id;
}

// A null serial matches nothing. Since ids start at 1, the result 0 never names a unit.
int tk4sim_find_unit (const char* serial)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    for (const auto& unit : simulator().units)
        if (serial != nullptr && unit->serial == serial)
            return unit->id;
    return 0;
}

// Only a plugged unit changes. Raising plugCount makes every handle opened before this point
// disagree with its stored count, so those handles stay dead even after a replug. Queued input and
// held reports are dropped, but turns still marked -1 keep that mark.
void tk4sim_unplug (int unit)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    if (auto* const u = findUnit (unit); u != nullptr && u->plugged)
    {
        u->plugged = false;
        ++u->plugCount;
        u->input.clear();
        u->heldReports.clear();
        simulator().changed.notify_all();
    }
}

// Only sets plugged; plugCount stays raised, so older handles remain dead and only new opens work.
void tk4sim_replug (int unit)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    if (auto* const u = findUnit (unit))
        u->plugged = true;
}

// Any non-zero value makes opens fail.
void tk4sim_set_open_fails (int unit, int fails)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    if (auto* const u = findUnit (unit))
        u->openFails = fails != 0;
}

// Negative durations are stored as 0, which means no stall.
void tk4sim_set_write_stall (int unit, int milliseconds)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    if (auto* const u = findUnit (unit))
        u->writeStallMs = std::max (milliseconds, 0);
}

// These counters are atomics and are read without taking the mutex.
int tk4sim_stalled_writes (void) { return simulator().stalledWrites.load(); }
int tk4sim_dead_handle_calls (void) { return simulator().deadHandleCalls.load(); }
int tk4sim_waiting_reads (void) { return simulator().waitingReads.load(); }
int tk4sim_read_waits (void) { return simulator().readWaits.load(); }
int tk4sim_overlapping_global_calls (void) { return simulator().overlappingGlobalCalls.load(); }
int tk4sim_init_calls (void) { return simulator().initCalls.load(); }
int tk4sim_enumerate_calls (void) { return simulator().enumerateCalls.load(); }

// The mode is stored without checking it against the TK4SIM_ANSWER values; a negative delay is
// stored as 0.
void tk4sim_set_answer_mode (int unit, int mode, int delay_ms)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    if (auto* const u = findUnit (unit))
    {
        u->answerMode = mode;
        u->answerDelayMs = std::max (delay_ms, 0);
    }
}

// Exactly TK4SIM_STATE_SIZE bytes are copied, so the caller's buffer must hold that many.
void tk4sim_set_state (int unit, const uint8_t* bytes61)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    if (auto* const u = findUnit (unit); u != nullptr && bytes61 != nullptr)
        std::copy_n (bytes61, TK4SIM_STATE_SIZE, u->state.begin());
}

void tk4sim_get_state (int unit, uint8_t* out61)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    if (auto* const u = findUnit (unit); u != nullptr && out61 != nullptr)
        std::copy_n (u->state.begin(), TK4SIM_STATE_SIZE, out61);
}

// Each part is narrowed to a byte, which keeps its low 8 bits: 257 is stored as 1.
void tk4sim_set_version (int unit, int major, int minor, int patch)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    if (auto* const u = findUnit (unit))
        u->version = { static_cast<std::uint8_t> (major), static_cast<std::uint8_t> (minor), static_cast<std::uint8_t> (patch) };
}

// Unlike tk4sim_turn_control, this leaves the unit's state unchanged and records no turn.
void tk4sim_send_control (int unit, int index, int value)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    if (auto* const u = findUnit (unit); u != nullptr && u->plugged)
        queueInput (*u, { 0x02, static_cast<std::uint8_t> (index), static_cast<std::uint8_t> (value) }, 0);
}

void tk4sim_turn_control (int unit, int index, int value, int report_timing)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    auto* const u = findUnit (unit);
    if (u == nullptr || ! u->plugged || index < 0 || index >= 35)
        return;

    // State byte 34 equal to 1 is Stereo. There, knobs 17 to 33 write the first channel's setting
    // at index minus 17: index 20 with value 9 sets state[3] to 9, yet the report still carries
    // index 20. The mode control 34 is never redirected.
    const bool linked = u->state[34] == 1 && index >= 17 && index < 34;
    const auto changed = linked ? index - 17 : index;
    u->state[static_cast<std::size_t> (changed)] = static_cast<std::uint8_t> (value);
    Bytes report { 0x02, static_cast<std::uint8_t> (index), static_cast<std::uint8_t> (value) };
    // A report also waits if any earlier report is still held, so reports always leave in the
    // order they were made.
    const bool held = report_timing == TK4SIM_REPORT_AFTER_NEXT_HOST_CHANGE || ! u->heldReports.empty();
    // The turn records the setting that actually changed, with -1 as its departure time while its
    // report is held.
    u->turns.push_back ({ changed, value, held ? -1 : steadyNowNs() });
    if (held)
        u->heldReports.push_back (std::move (report));
    else
        queueInput (*u, std::move (report), 0);
}

int tk4sim_turn_count (int unit)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    const auto* u = findUnit (unit);
    return u != nullptr ? static_cast<int> (u->turns.size()) : 0;
}

// Each null out pointer is skipped. Returns 0 for an unknown unit or an index outside 0 to
// count-1, and 1 otherwise.
int tk4sim_get_turn (int unit, int index, int* control, int* value, long long* report_left_ns)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    const auto* u = findUnit (unit);
    if (u == nullptr || index < 0 || static_cast<std::size_t> (index) >= u->turns.size())
        return 0;
    const auto& turn = u->turns[static_cast<std::size_t> (index)];
    if (control != nullptr)
        *control = turn.index;
    if (value != nullptr)
        *value = turn.value;
    if (report_left_ns != nullptr)
        *report_left_ns = turn.reportLeftNs;
    return 1;
}

void tk4sim_release_held_reports (int unit)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    if (auto* const u = findUnit (unit))
        releaseHeldReports (*u);
}

// Inputs with a length outside 1 to 64, a null buffer, or an unplugged or unknown unit are
// ignored; the bytes are copied into the queue.
void tk4sim_send_input (int unit, const uint8_t* bytes, int length)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    if (auto* const u = findUnit (unit); u != nullptr && u->plugged && bytes != nullptr && length > 0 && length <= 64)
        queueInput (*u, Bytes (bytes, bytes + length), 0);
}

int tk4sim_report_count (int unit)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    const auto* const u = findUnit (unit);
    return u != nullptr ? static_cast<int> (u->reports.size()) : 0;
}

// Returns -1 for an unknown unit or an index out of range; otherwise the report's full length, as
// copyOut gives it.
int tk4sim_get_report (int unit, int index, uint8_t* out, int max)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    const auto* const u = findUnit (unit);
    if (u == nullptr || index < 0 || static_cast<std::size_t> (index) >= u->reports.size())
        return -1;
    return copyOut (u->reports[static_cast<std::size_t> (index)], out, max);
}

// reportTimesNs is bounds-checked on its own, with the same -1 result for a missing entry.
long long tk4sim_get_report_time_ns (int unit, int index)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    const auto* const u = findUnit (unit);
    if (u == nullptr || index < 0 || static_cast<std::size_t> (index) >= u->reportTimesNs.size())
        return -1;
    return u->reportTimesNs[static_cast<std::size_t> (index)];
}

// Both lists are cleared together, so report i and time i stay paired.
void tk4sim_clear_reports (int unit)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    if (auto* const u = findUnit (unit))
    {
        u->reports.clear();
        u->reportTimesNs.clear();
    }
}

// Returns -1 only for an unknown unit. If no settings report has arrived, the stored bytes are
// empty and the result is 0.
int tk4sim_get_network_settings (int unit, uint8_t* out, int max)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    const auto* const u = findUnit (unit);
    return u != nullptr ? copyOut (u->networkSettings, out, max) : -1;
}

int tk4sim_open_count (int unit)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    const auto* const u = findUnit (unit);
    return u != nullptr ? u->openCount : 0;
}

// Returns 1 while any handle on the unit is open.
int tk4sim_is_open (int unit)
{
    const std::lock_guard<std::mutex> lock (simulator().mutex);
    const auto* const u = findUnit (unit);
    return u != nullptr && u->openHandles > 0 ? 1 : 0;
}

} // extern "C"

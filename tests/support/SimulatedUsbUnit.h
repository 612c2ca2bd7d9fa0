#pragma once

// Control of the simulated USB units that libtk4_fake_hidapi shows at hidapi's C interface.
//
// A test program linked with the library calls these directly. Preloaded into an
// unmodified program (LD_PRELOAD), the library creates one unit per serial listed in
// TK4SIM_UNITS (comma-separated) when it loads, and a test reaches these functions with
// dlsym (RTLD_DEFAULT, "tk4sim_...").
//
// A simulated unit answers the state request with report ID 1 and its 61 state bytes and
// the version request with report ID 1, major, minor, patch; applies control reports
// {0x02, index, value} (index below 61) and the control block of full-state reports
// {0x04, 0x01, ...} to its state; keeps the last network-settings report {0x04, 0x03, ...};
// and logs every report written to it. Units are named by the id tk4sim_add_unit returns.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TK4SIM_VENDOR_ID 0x31A7
#define TK4SIM_DEFAULT_PRODUCT_ID 0x0001
#define TK4SIM_STATE_SIZE 61

enum
{
    TK4SIM_ANSWER_NORMAL = 0, // answers at once
    TK4SIM_ANSWER_LATE = 1,   // answers after the delay
    TK4SIM_ANSWER_NEVER = 2   // never answers a request
};

// Removes every unit; handles still open on them fail from then on.
void tk4sim_reset (void);
// A plugged unit with a zeroed state and version 0.0.0; returns its id (> 0).
int tk4sim_add_unit (const char* serial, unsigned short product_id);
// The id of the first unit with that serial, or 0.
int tk4sim_find_unit (const char* serial);

// Unplugged: no longer enumerated or opened; its open handles fail for good.
void tk4sim_unplug (int unit);
void tk4sim_replug (int unit);
void tk4sim_set_open_fails (int unit, int fails);
void tk4sim_set_answer_mode (int unit, int mode, int delay_ms);

void tk4sim_set_state (int unit, const uint8_t* bytes61);
void tk4sim_get_state (int unit, uint8_t* out61);
void tk4sim_set_version (int unit, int major, int minor, int patch);

// Queues the input report {0x02, index, value}, as a control turned on the unit.
void tk4sim_send_control (int unit, int index, int value);

enum
{
    TK4SIM_REPORT_NOW = 0,
    // Only once the host's next write that sets controls (a control below 35 or the whole
    // state) has been applied: the report and that write crossed.
    TK4SIM_REPORT_AFTER_NEXT_HOST_CHANGE = 1
};
// A knob turned or the mode switched on the unit's own panel (index 0..34): the state
// changes at once and the unit reports the control. In Stereo both channels run the left
// settings, so a knob of the second channel moves the first channel's setting.
// Reports leave in order: one made behind a held report waits with it.
void tk4sim_turn_control (int unit, int index, int value, int report_timing);
// The held reports leave now.
void tk4sim_release_held_reports (int unit);
// The unit's panel turns so far, oldest first: the control whose setting changed (in
// Stereo a second-channel knob changes the first channel's), its value, and when its
// report left (steady_clock nanoseconds; -1 while held). get_turn returns 0 when there
// is no such turn.
int tk4sim_turn_count (int unit);
int tk4sim_get_turn (int unit, int index, int* control, int* value, long long* report_left_ns);
// Queues any input report, report ID first (length 1 to 64).
void tk4sim_send_input (int unit, const uint8_t* bytes, int length);

// Reports written to the unit, oldest first. get_report copies at most max bytes and
// returns the report's length, or -1 when there is no such report.
int tk4sim_report_count (int unit);
int tk4sim_get_report (int unit, int index, uint8_t* out, int max);
// When the report was written: std::chrono::steady_clock nanoseconds, -1 when none.
long long tk4sim_get_report_time_ns (int unit, int index);
void tk4sim_clear_reports (int unit);
// The last network-settings report (its length, 0 when none came), as get_report.
int tk4sim_get_network_settings (int unit, uint8_t* out, int max);

// A write to the unit blocks this long (outside every lock, as the kernel's write to a
// stalled unit does) and then fails; 0 writes at once.
void tk4sim_set_write_stall (int unit, int milliseconds);
// Writes blocked in a stall right now, over all units.
int tk4sim_stalled_writes (void);
// Reads waiting for an input report right now, over all units, and how many reads have
// had to wait so far (since the process began): a read seen waiting is the same read
// while both stay as they were.
int tk4sim_waiting_reads (void);
int tk4sim_read_waits (void);
// Reads and writes made on handles that had died (their unit unplugged or removed),
// since the process began.
int tk4sim_dead_handle_calls (void);

// hidapi's initialisation, enumeration, open and error text share process-wide state
// that the real library changes without a lock. These count the calls that overlapped
// another such call (since the last reset), and hid_init and hid_enumerate calls (since the
// process began).
int tk4sim_overlapping_global_calls (void);
int tk4sim_init_calls (void);
int tk4sim_enumerate_calls (void);

// Successful opens so far, and handles open now.
int tk4sim_open_count (int unit);
int tk4sim_is_open (int unit);

#ifdef __cplusplus
}
#endif

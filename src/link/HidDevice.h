#pragma once

#include "link/FirmwareVersion.h"

#include <juce_core/juce_core.h>

#include <hidapi/hidapi.h>

#include <atomic>
#include <cstdint>
#include <vector>

struct Command;

// The TK4's USB vendor ID. The build sets it (CMake's TK4_USB_VENDOR_ID), together with
// the udev rule that lets the logged-in user open the unit.
#ifndef TK4_USB_VENDOR_ID
 #define TK4_USB_VENDOR_ID 0x31A7
#endif
constexpr std::uint16_t tk4VendorId = TK4_USB_VENDOR_ID;

// One enumerated HID interface, as hidapi describes it.
struct HidDeviceInfo
{
    juce::String manufacturer;
    juce::String product;
    juce::String serialNumber;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

// The USB side of the hardware link: a thin wrapper around hidapi. Only the link's worker
// thread opens, reads, writes and closes; other threads ask whether a unit is open and
// refresh or read lists of units. Those threads never wait for a USB transfer: the handle
// is an atomic that they only test, and the lock, which guards the stored list and the
// failed opens, is never held across a call into hidapi that talks to the unit.
class HidDevice
{
public:
    // The longest a write can block: the kernel's time-out for a USB transfer. No write
    // starts once the calling thread is asked to exit, so a stop waits at most this long.
    static constexpr int longestWriteMs = 5000;

    explicit HidDevice (std::uint16_t unitVendorId = tk4VendorId);
    ~HidDevice();

    HidDevice (const HidDevice&) = delete;
    HidDevice& operator= (const HidDevice&) = delete;

    // Every interface with our vendor ID, of any product, in hidapi's order. Takes only
    // the process-wide hidapi lock, not this device's.
    std::vector<HidDeviceInfo> enumerate() const;
    // Serial numbers of a fresh enumeration; the stored list is not touched.
    juce::StringArray getSerials() const;
    // Stores a fresh enumeration as the list that openBySerial searches. A serial that
    // is no longer attached loses its failed open, so the unit is tried again when it is
    // plugged in again. Returns the serials of the stored list, so that a caller who also
    // shows them needs no second enumeration.
    juce::StringArray refreshDevices();
    // Any thread: the last open of this attached unit failed (no access rights, say).
    bool hasOpenFailed (const juce::String& serialNumber) const;

    bool open (std::uint16_t deviceVendorId, std::uint16_t productId, const juce::String& serialNumber);
    // Opens the first interface of the stored list with that serial that opens, asks it for
    // its state and stores the answer, without its report ID, in state. A unit that was
    // open is closed as soon as a matching entry exists, even when no open then succeeds.
    // stateReceived, when given, tells whether the unit answered the state request at all
    // (a zeroed state is then not mistaken for the unit's).
    bool openBySerial (const juce::String& serialNumber, std::vector<std::uint8_t>& state, bool* stateReceived = nullptr);

    // Reads one input report into buffer (at most its size). Returns 2 for a control
    // message (buffer starts index, step), the count read for a data report (its bytes
    // after the report ID moved to the front; a 3-byte data report is thus never taken
    // for a control message), 0 when nothing (or too little to mean anything) arrived,
    // and a negative count on an error or when no unit is open.
    int read (std::vector<std::uint8_t>& buffer, int timeoutMs);

    // False when the unit is open and the write failed (it was unplugged, say).
    bool sendControl (const Command& command);
    // Asks the open unit for its version and waits up to 200 ms; 0.0.0 without an answer.
    FirmwareVersion readFirmwareVersion();
    // Writes a whole report when a unit is open; an empty report is not written. False
    // only when a write to the open unit failed.
    bool writeReport (const std::vector<std::uint8_t>& report);

    // Any thread; never waits.
    bool isOpen() const;
    void close();

private:
    // The buffer is cleared first so no byte of an earlier read survives.
    int readRaw (std::uint8_t* data, std::size_t size, int timeoutMs);

    const std::uint16_t vendorId;
    // Set and cleared, and used for transfers, by the worker thread only, so a transfer
    // needs no lock to keep its handle open; other threads only test it.
    std::atomic<hid_device*> handle { nullptr };
    mutable juce::CriticalSection lock;
    std::vector<HidDeviceInfo> devices;
    juce::StringArray failedOpens; // serials whose last open failed, under the lock
    juce::String lastOpenError;    // worker thread only
};

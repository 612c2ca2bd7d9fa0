#include "link/HidDevice.h"

#include "link/CommandQueue.h"
#include "link/HidApiLock.h"
#include "link/UnitProtocol.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int answerTimeoutMs = 200;

juce::String fromWide (const wchar_t* text)
{
    return text != nullptr ? juce::String (text) : juce::String();
}

juce::StringArray serialsOf (const std::vector<HidDeviceInfo>& devices)
{
    juce::StringArray serials;
    for (const auto& info : devices)
        serials.add (info.serialNumber);
    return serials;
}
} // namespace

HidDevice::HidDevice (std::uint16_t unitVendorId) : vendorId (unitVendorId) {}

HidDevice::~HidDevice()
{
    // The owner closes the unit before it destroys us; a handle left open would leak.
    close();
}

std::vector<HidDeviceInfo> HidDevice::enumerate() const
{
    std::vector<HidDeviceInfo> result;
    const std::lock_guard<std::mutex> guard (hidApiLock());
    auto* const list = hid_enumerate (vendorId, 0);
    for (auto* entry = list; entry != nullptr; entry = entry->next)
        result.push_back ({ fromWide (entry->manufacturer_string),
                            fromWide (entry->product_string),
                            fromWide (entry->serial_number),
                            entry->vendor_id,
                            entry->product_id });
    hid_free_enumeration (list);
    return result;
}

juce::StringArray HidDevice::getSerials() const
{
    return serialsOf (enumerate());
}

juce::StringArray HidDevice::refreshDevices()
{
    auto fresh = enumerate();
    auto serials = serialsOf (fresh);
    const juce::ScopedLock sl (lock);
    devices = std::move (fresh);
    for (int i = failedOpens.size(); --i >= 0;)
        if (std::none_of (devices.begin(), devices.end(), [&] (const HidDeviceInfo& d) { return d.serialNumber == failedOpens[i]; }))
            failedOpens.remove (i);
    return serials;
}

bool HidDevice::hasOpenFailed (const juce::String& serialNumber) const
{
    const juce::ScopedLock sl (lock);
    return failedOpens.contains (serialNumber);
}

bool HidDevice::open (std::uint16_t deviceVendorId, std::uint16_t productId, const juce::String& serialNumber)
{
    hid_device* opened = nullptr;
    {
        const std::lock_guard<std::mutex> guard (hidApiLock());
        opened = hid_open (deviceVendorId, productId, serialNumber.toWideCharPointer());
        if (opened == nullptr)
            lastOpenError = lastHidApiError();
    }
    handle = opened;
    return opened != nullptr;
}

bool HidDevice::openBySerial (const juce::String& serialNumber, std::vector<std::uint8_t>& state, bool* stateReceived)
{
    if (stateReceived != nullptr)
        *stateReceived = false;

    std::vector<HidDeviceInfo> candidates;
    {
        const juce::ScopedLock sl (lock);
        candidates = devices;
    }

    auto matched = false;
    for (const auto& entry : candidates)
    {
        if (entry.serialNumber != serialNumber)
            continue;

        matched = true;
        close();
        if (! open (entry.vendorId, entry.productId, entry.serialNumber))
            continue;

        {
            const juce::ScopedLock sl (lock);
            failedOpens.removeString (serialNumber);
        }

        writeReport (buildStateRequestReport());
        const auto n = readRaw (state.data(), state.size(), answerTimeoutMs);
        if (n > 0)
        {
            // The report ID goes, whatever it is; the byte it leaves at the end is cleared.
            std::memmove (state.data(), state.data() + 1, state.size() - 1);
            state.back() = 0;
        }
        if (stateReceived != nullptr)
            *stateReceived = n > 0;
        return true;
    }

    if (matched)
    {
        {
            const juce::ScopedLock sl (lock);
            failedOpens.addIfNotAlreadyThere (serialNumber);
        }
        juce::Logger::writeToLog ("Tolvane TK4: cannot open the USB unit " + serialNumber + " (vendor ID "
                                  + juce::String::toHexString (vendorId).paddedLeft ('0', 4) + "): " + lastOpenError
                                  + " (without the udev rule only root may open it)");
    }
    return false;
}

int HidDevice::readRaw (std::uint8_t* data, std::size_t size, int timeoutMs)
{
    // No lock across the read: a silent unit holds it for the whole time-out, and every
    // thread that asks whether USB is open would wait that long.
    auto* const source = handle.load();
    if (source == nullptr)
        return -1;
    if (size == 0)
        return 0;

    std::fill (data, data + size, std::uint8_t { 0 });
    const auto n = hid_read_timeout (source, data, size, timeoutMs);
    return std::min (n, static_cast<int> (size));
}

int HidDevice::read (std::vector<std::uint8_t>& buffer, int timeoutMs)
{
    const auto n = readRaw (buffer.data(), buffer.size(), timeoutMs);
    if (n <= 0)
        return n;

    if (buffer[0] == HidReportId::data)
    {
        // The size stays, and so does the count: a data report must not count 2 and so
        // pass for a control message.
        std::memmove (buffer.data(), buffer.data() + 1, buffer.size() - 1);
        buffer.back() = 0;
        return n;
    }

    // A control message needs its report ID, index and step.
    if (n < 3)
        return 0;

    buffer[0] = buffer[1];
    buffer[1] = buffer[2];
    return 2;
}

bool HidDevice::sendControl (const Command& command)
{
    return writeReport (buildControlReport (command));
}

FirmwareVersion HidDevice::readFirmwareVersion()
{
    writeReport (buildVersionRequestReport());

    std::vector<std::uint8_t> answer (versionAnswerSize, 0);
    const auto n = readRaw (answer.data(), answer.size(), answerTimeoutMs);
    return readUsbVersionAnswer (answer.data(), n > 0 ? static_cast<std::size_t> (n) : 0);
}

bool HidDevice::writeReport (const std::vector<std::uint8_t>& report)
{
    if (report.empty())
        return true;

    auto* const target = handle.load();

    // Only the worker thread closes the handle, and it is the one writing here. A write
    // to a stalled unit blocks for up to longestWriteMs; none starts once the worker is
    // asked to stop, so the stop never waits for two of them.
    if (target == nullptr || juce::Thread::currentThreadShouldExit())
        return true;
    return hid_write (target, report.data(), report.size()) >= 0;
}

bool HidDevice::isOpen() const
{
    return handle.load() != nullptr;
}

void HidDevice::close()
{
    if (auto* const open = handle.exchange (nullptr))
        hid_close (open);
}

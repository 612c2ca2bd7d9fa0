#include "link/HidApiLock.h"

#include <hidapi/hidapi.h>

std::mutex& hidApiLock()
{
    // Never destroyed: instances may still call in while static objects are torn down.
    static auto* const lock = new std::mutex;
    return *lock;
}

void initialiseHidApiOnce()
{
    const std::lock_guard<std::mutex> guard (hidApiLock());
    static bool initialised = false;
    if (! initialised)
        initialised = hid_init() == 0;
}

juce::String lastHidApiError()
{
    const auto* const text = hid_error (nullptr);
    return text != nullptr ? juce::String (text) : juce::String ("unknown error");
}

#pragma once

// The unit's firmware version as it reports it; 0.0.0 until it has.
struct FirmwareVersion
{
    int major = 0;
    int minor = 0;
    int patch = 0;

    bool operator== (const FirmwareVersion& other) const noexcept
    {
        return major == other.major && minor == other.minor && patch == other.patch;
    }

    bool operator!= (const FirmwareVersion& other) const noexcept { return ! (*this == other); }
};

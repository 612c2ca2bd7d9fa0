#pragma once

#include "link/DiscoveredDevice.h"

#include <ostream>

// Readable failure messages for table entries.
inline void PrintTo (const DiscoveredDevice& device, std::ostream* os)
{
    *os << "{ address \"" << device.ipAddress << "\", ID \"" << device.deviceKey << "\", state " << device.state << " }";
}

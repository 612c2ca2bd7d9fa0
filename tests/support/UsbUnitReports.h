#pragma once

#include "support/SimulatedUsbUnit.h"

#include <cstdint>
#include <vector>

namespace testing_support
{
// Every report written to a simulated USB unit linked into the test program, oldest first.
inline std::vector<std::vector<std::uint8_t>> reportsWrittenTo (int unit)
{
    std::vector<std::vector<std::uint8_t>> all;
    for (int i = 0; i < tk4sim_report_count (unit); ++i)
    {
        std::vector<std::uint8_t> report (64);
        report.resize (static_cast<size_t> (tk4sim_get_report (unit, i, report.data(), 64)));
        all.push_back (report);
    }
    return all;
}
} // namespace testing_support

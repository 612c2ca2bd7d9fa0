#pragma once

#include "core/ParameterModel.h"
#include "processor/PluginProcessor.h"
#include "support/SimulatedUsbUnit.h"

#include <cstdint>
#include <map>
#include <string>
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

inline bool isSwitch (const std::string& parameterId)
{
    return parameterId.find ("button") != std::string::npos || parameterId.find ("switch") != std::string::npos;
}

// A state of the unit (61 bytes) unlike the plug-in's defaults: every control at a step
// it can take, the mode Mid Side, and the given brightness.
inline std::vector<std::uint8_t> unitStateUnlikeTheDefaults (const std::map<int, std::string>& indexToId, std::uint8_t brightness)
{
    std::vector<std::uint8_t> state (61, 0);
    for (const auto& [index, id] : indexToId)
        state[static_cast<size_t> (index)] = static_cast<std::uint8_t> (isSwitch (id) ? (index % 2) * 40 : (index * 7 + 3) % 41);
    state[34] = 2;
    state[37] = brightness;
    return state;
}

// Whether every parameter of the processor stands at the step the unit state holds for
// its control.
inline bool parametersMatch (AudioPluginAudioProcessor& processor, const std::vector<std::uint8_t>& state)
{
    auto& parameters = processor.getParameterState();
    for (const auto& [index, id] : processor.getControlIndexToParameterId())
        if (findParameterInfo (id)->converter->toDevice (parameters.getRawParameterValue (id)->load()) != state[static_cast<size_t> (index)])
            return false;
    return true;
}
} // namespace testing_support

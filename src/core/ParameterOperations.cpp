/*
 * Moves values between an instance's parameter state and the unit's byte block, using each table
 * entry's control index and converter. The write into the block runs on the calling thread and
 * reads the parameters' atomic values. Reading the block back into the parameters is posted to the
 * message thread through callAsyncWhileAlive. The left-to-right copy walks the table's left
 * entries and sets each right partner inside a begin/end gesture.
 */
#include "core/ParameterOperations.h"

#include "core/ParameterModel.h"
#include "core/ParameterStateLifetime.h"
#include "core/ParameterTree.h"

namespace
{
// Uses at rather than operator[], so the shared table is never inserted into; an unknown ID throws
// std::out_of_range.
const ParameterInfo& infoFor (const std::string& parameterId)
{
    return parameterTable.at (parameterId);
}
} // namespace

int getControlIndexForParameter (const std::string& parameterId)
{
    return infoFor (parameterId).controlIndex;
}

int convertParameterToDevice (const juce::String& parameterId, float value)
{
    return infoFor (parameterId.toStdString()).converter->toDevice (value);
}

int getPartnerControlIndex (const std::map<int, std::string>& controlIndexToParameterId, std::uint8_t controlIndex)
{
    const auto& id = controlIndexToParameterId.at (controlIndex);
    // Goes from the index to its ID, then to that entry's partner: index 3 maps to gain_lo_left,
    // whose partner gain_lo_right has index 20.
    return infoFor (infoFor (id).partnerId.toStdString()).controlIndex;
}

void writeParametersToDeviceState (const std::map<int, std::string>& controlIndexToParameterId,
                                   std::vector<std::uint8_t>& state,
                                   const juce::AudioProcessorValueTreeState& parameters)
{
    for (const auto& [index, id] : controlIndexToParameterId)
    {
        const auto& info = infoFor (id);
        const auto* value = parameters.getRawParameterValue (id);
        // Skips IDs that the state has no parameter for, and indices past the end of the block, so
        // a short block is written only as far as it reaches.
        if (value == nullptr || info.controlIndex >= state.size())
            continue;
        state[info.controlIndex] = static_cast<std::uint8_t> (info.converter->toDevice (value->load()));
    }
}

void applyDeviceStateToParameters (const std::map<int, std::string>& controlIndexToParameterId,
                                   const std::vector<std::uint8_t>& state,
                                   juce::AudioProcessorValueTreeState& parameters)
{
    // The posted loop reads byte i for each i below the map's size, so a shorter block would be
    // read past its end.
    if (state.size() < controlIndexToParameterId.size())
        return;

    // The copy is taken on the message thread: copyState writes the parameters into the
    // live tree, which fires the tree's listeners on the calling thread. The map belongs
    // to the same processor as the parameters, so it lives as long as the call may run.
    callAsyncWhileAlive (parameters, [&parameters, map = &controlIndexToParameterId, state]
                         {
                             auto copy = parameters.copyState();
                             // Assumes the map's keys are 0..size-1; at (i) throws for a missing
                             // index.
                             for (int i = 0; i < static_cast<int> (map->size()); ++i)
                             {
                                 const auto& id = map->at (i);
                                 // For a band gain, step 21 gives (21 − 0) × 20 / 40 − 10 = 0.5
                                 // dB.
                                 const auto value = infoFor (id).converter->fromDevice (state[static_cast<size_t> (i)]);
                                 auto child = copy.getChildWithProperty (parameter_tree::idKey, juce::String (id));
                                 // Only values that differ from the copy's stored value are
                                 // written into it.
                                 if (child.isValid() && static_cast<float> (child.getProperty (parameter_tree::valueKey)) != value)
                                     child.setProperty (parameter_tree::valueKey, value, nullptr);
                             }
                             // Hands the edited copy back as the whole state, and the parameters
                             // are updated from it.
                             parameters.replaceState (copy);
                         });
}

namespace
{
// Calls fn (right, value of its left partner) for every left-channel parameter.
template <typename Fn>
void forEachLeftToRight (juce::AudioProcessorValueTreeState& parameters, Fn&& fn)
{
    for (const auto& [id, info] : parameterTable)
    {
        // Right entries and "mode" fail this test, so each pair is visited once, from its left
        // side.
        if (! juce::String (id).contains ("left"))
            continue;
        auto* left = parameters.getParameter (id);
        auto* right = parameters.getParameter (info.partnerId);
        if (left != nullptr && right != nullptr)
            fn (*right, left->getValue());
    }
}

void setInsideGesture (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    // The gesture around the set lets a host record the change as one edit.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}
} // namespace

void copyLeftParametersToRight (juce::AudioProcessorValueTreeState& parameters)
{
    // The left value is read now, on the calling thread; only the write to the right partner is
    // posted, capturing the parameter's pointer and the value.
    forEachLeftToRight (parameters, [&parameters] (juce::RangedAudioParameter& right, float value)
                        { callAsyncWhileAlive (parameters, [right = &right, value] { setInsideGesture (*right, value); }); });
}

void copyLeftParametersToRightNow (juce::AudioProcessorValueTreeState& parameters)
{
    // Sets each right partner on the calling thread, before the call returns.
    forEachLeftToRight (parameters, [] (juce::RangedAudioParameter& right, float value) { setInsideGesture (right, value); });
}

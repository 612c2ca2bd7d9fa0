#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Moves values between an instance's parameters and the unit's control block
// (byte i = step of the control with index i, 0..34).

// Any thread. Throws std::out_of_range for an ID outside the parameter table.
int getControlIndexForParameter (const std::string& parameterId);

// Any thread, lock-free. Throws std::out_of_range for an ID outside the table.
int convertParameterToDevice (const juce::String& parameterId, float value);

// Throws std::out_of_range for an index that is not in the map.
int getPartnerControlIndex (const std::map<int, std::string>& controlIndexToParameterId, std::uint8_t controlIndex);

// Worker thread. Writes the step of every parameter's current value into bytes 0..34;
// the values are read from the parameters themselves (atomics), not from the tree's
// stored text, which may lag behind a restore that snapped to the current value.
void writeParametersToDeviceState (const std::map<int, std::string>& controlIndexToParameterId,
                                   std::vector<std::uint8_t>& state,
                                   const juce::AudioProcessorValueTreeState& parameters);

// Any thread. Posts to the message thread a call that compares the block with a copy of
// the state taken there and replaces the state with it; the calling thread never
// touches the live state. The posted call does nothing once the processor is gone. A
// block shorter than the map is ignored.
void applyDeviceStateToParameters (const std::map<int, std::string>& controlIndexToParameterId,
                                   const std::vector<std::uint8_t>& state,
                                   juce::AudioProcessorValueTreeState& parameters);

// Worker or message thread. Reads each left value now and posts its copy onto the
// right partner inside a change gesture; "mode" is not copied.
void copyLeftParametersToRight (juce::AudioProcessorValueTreeState& parameters);

// Message thread. The same copy, made at once.
void copyLeftParametersToRightNow (juce::AudioProcessorValueTreeState& parameters);

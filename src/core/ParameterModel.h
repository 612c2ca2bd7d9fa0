#pragma once

#include "core/ParameterConverter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The seventeen controls of a channel; a base ID's position is its left-channel
// control index, position + 17 its right-channel one, and "mode" is 34.
extern const std::vector<std::string> eqParameterIds;
extern const std::map<std::string, std::string> parameterDisplayNames;
// Reserved IDs that only preset files carry, always with an empty value.
extern const std::vector<std::string> dynamicsParameterIds;
extern const juce::StringArray channelModeNames;

constexpr int modeControlIndex = 34;
constexpr int channelControlCount = 17;

enum class ChannelMode : int
{
    DualMono = 0,
    Stereo = 1,
    MidSide = 2
};

// One parameter of the process-wide table: name, ID, the unit's control index, the
// same control on the other channel, and the converter to the unit's steps.
struct ParameterInfo
{
    juce::String name;
    juce::ParameterID parameterId;
    std::uint8_t controlIndex = 0;
    juce::String partnerId;
    std::unique_ptr<ParameterConverter> converter;

    std::unique_ptr<juce::AudioParameterFloat> createFloatParameter (float defaultValue, juce::NormalisableRange<float> range);
    std::unique_ptr<juce::AudioParameterBool> createBoolParameter (bool defaultValue);

    // Installs a converter while the table is first filled; afterwards the converter
    // stays as it is, so that no other instance's reader ever sees it replaced.
    void installConverter (std::unique_ptr<ParameterConverter> newConverter);
};

// Filled once per process, with every converter installed, the first time a processor
// is built; read-only afterwards. Look entries up with find or at, never operator[].
// The comparator is transparent so that a look-up by text view allocates nothing (the
// host's audio thread looks parameters up).
extern std::map<std::string, ParameterInfo, std::less<>> parameterTable;

// The menu-facing choice parameter "mode": hosts may not automate it.
class NonAutomatableAudioParameterChoice : public juce::AudioParameterChoice
{
public:
    using juce::AudioParameterChoice::AudioParameterChoice;
    bool isAutomatable() const override { return false; }
};

void fillParameterTable();
void addChannelParameterInfos (const std::string& baseId, const std::string& displayName, std::uint8_t leftIndex, std::uint8_t rightIndex);
void fillControlIndexToParameterId (std::map<int, std::string>& map);
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
void addEqAndModeParameters (std::vector<std::unique_ptr<juce::RangedAudioParameter>>& list);
void addChannelEqParameters (std::vector<std::unique_ptr<juce::RangedAudioParameter>>& list, const std::string& suffix);
std::unique_ptr<juce::AudioParameterFloat> createFrequencyParameter (ParameterInfo& entry, float defaultValue,
                                                                     juce::NormalisableRange<float> range, const juce::String& label,
                                                                     juce::String (*valueText) (float, int),
                                                                     std::function<float (const juce::String&)> valueFromText);
void addParameterListeners (juce::AudioProcessorValueTreeState& apvts, juce::AudioProcessorValueTreeState::Listener* listener);
bool isLeftChannelParameter (const juce::String& parameterId);

// The table entry of an ID, or nullptr; never inserts or allocates.
const ParameterInfo* findParameterInfo (std::string_view parameterId);

/*
 * Builds the process-wide parameter table and the processor's parameter layout from the same
 * entries. fillParameterTable runs fillParameterTableOnce once per process. That function creates
 * a left and a right entry for each channel control plus "mode", then builds one throwaway layout
 * whose construction installs each entry's converter. Later layouts call the same builders, but
 * installConverter keeps the first converter, so the table's converters are not replaced after the
 * first fill. Look-ups go through at, find or findParameterInfo; only assignEntry uses operator[].
 */
#include "core/ParameterModel.h"

#include "core/FrequencyRange.h"
#include "core/TypedNumber.h"

#include <mutex>

// The position of each base ID sets its control indices: "gain_lo" at position 3 becomes
// gain_lo_left with index 3 and gain_lo_right with index 20.
const std::vector<std::string> eqParameterIds {
    "lo", "mid", "hi", "gain_lo", "gain_mid", "gain_hi", "gain_input", "gain_output", "lo_cut", "hi_cut",
    "in_button", "ins_button", "lo_switch", "mid_switch", "hi_switch", "lo_cut_switch", "hi_cut_switch"
};

// Must hold a key for every entry of eqParameterIds: fillParameterTableOnce reads each with at,
// which throws on a missing one.
const std::map<std::string, std::string> parameterDisplayNames {
    { "lo", "Low Freq" },         { "mid", "Mid Freq" },          { "hi", "Hi Freq" },
    { "gain_lo", "Low Gain" },    { "gain_mid", "Mid Gain" },     { "gain_hi", "Hi Gain" },
    { "gain_input", "Input Gain" }, { "gain_output", "Output Gain" },
    { "lo_cut", "LoCut Freq" },   { "hi_cut", "HiCut Freq" },     { "in_button", "In" },
    { "ins_button", "Insert In" }, { "lo_switch", "Low In" },     { "mid_switch", "Mid In" },
    { "hi_switch", "Hi In" },     { "lo_cut_switch", "LoCut In" }, { "hi_cut_switch", "HiCut In" }
};

const std::vector<std::string> dynamicsParameterIds {
    "dynamics_mode1", "dynamics_mode2", "dynamics_mode3", "dynamics_mode4", "dynamics_mode5",
    "dynamics_mode2_gain", "dynamics_mode3_gain", "dynamics_mode4_gain",
    "dynamics_button1", "dynamics_button2", "dynamics_button3", "dynamics_button4", "dynamics_button5",
    "dynamics_button6", "dynamics_button7", "dynamics_button8", "dynamics_button9", "dynamics_button10"
};

// Index order matches ChannelMode: 0 Dual Mono, 1 Stereo, 2 Mid Side.
const juce::StringArray channelModeNames { "Dual Mono", "Stereo", "Mid Side" };

std::map<std::string, ParameterInfo, std::less<>> parameterTable;

namespace
{
// Guards fillParameterTableOnce: concurrent first callers fill the table once, and the others wait
// until the filling has ended.
std::once_flag parameterTableFilled;

// With steps 0..40, each 0.5 dB interval of -10..10 is one step: 20 / 0.5 = 40.
const juce::NormalisableRange<float> bandGainRange { -10.0f, 10.0f, 0.5f };
// Forty 1 dB intervals over -20..20, so one step per dB.
const juce::NormalisableRange<float> inputOutputGainRange { -20.0f, 20.0f, 1.0f };
// Range of the on/off switches; its linear converter maps 0 to step 0 and 1 to step 40.
const juce::NormalisableRange<float> switchRange { 0.0f, 1.0f };
constexpr int lowestStep = 0;
constexpr int highestStep = 40;

// Throws std::out_of_range for an unknown ID, so a misspelt base or suffix in the layout builders
// fails rather than inserting an empty entry.
ParameterInfo& entryFor (const std::string& id)
{
    return parameterTable.at (id);
}

void assignEntry (const std::string& id, juce::String name, std::uint8_t controlIndex, juce::String partnerId)
{
    auto& entry = parameterTable[id]; // only while the table is first filled
    entry.name = std::move (name);
    entry.parameterId = juce::ParameterID { id, 0 };
    entry.controlIndex = controlIndex;
    entry.partnerId = std::move (partnerId);
    // Clearing the converter leaves the slot empty, so the layout built next can install one;
    // installConverter only fills an empty slot.
    entry.converter.reset();
}

void fillParameterTableOnce()
{
    // 17 controls per channel, so the right channel's indices run 17..33 and "mode" takes 34.
    const auto channelLength = static_cast<std::uint8_t> (eqParameterIds.size());
    for (size_t i = 0; i < eqParameterIds.size(); ++i)
    {
        const auto& base = eqParameterIds[i];
        addChannelParameterInfos (base, parameterDisplayNames.at (base), static_cast<std::uint8_t> (i),
                                  static_cast<std::uint8_t> (i + channelLength));
    }
    // Mode has no partner, so its partnerId is empty.
    assignEntry ("mode", "Mode", modeControlIndex, {});

    // The first layout installs every converter; it is not kept.
    createParameterLayout();
}
} // namespace

// Only the first converter offered is kept; any later one is destroyed with the argument when the
// call returns.
void ParameterInfo::installConverter (std::unique_ptr<ParameterConverter> newConverter)
{
    if (converter == nullptr)
        converter = std::move (newConverter);
}

// Offers a linear converter from the given range onto steps 0..40 before the parameter is built,
// so the first layout is what fills the converter.
std::unique_ptr<juce::AudioParameterFloat> ParameterInfo::createFloatParameter (float defaultValue, juce::NormalisableRange<float> range)
{
    installConverter (std::make_unique<NormalizedConverter> (range, lowestStep, highestStep));
    // The framework's value text stays; its reading back cannot take a "dB" after the number.
    return std::make_unique<juce::AudioParameterFloat> (parameterId, name, range, defaultValue,
                                                        juce::AudioParameterFloatAttributes().withValueFromStringFunction (readGainText));
}

std::unique_ptr<juce::AudioParameterBool> ParameterInfo::createBoolParameter (bool defaultValue)
{
    installConverter (std::make_unique<NormalizedConverter> (switchRange, lowestStep, highestStep));
    return std::make_unique<juce::AudioParameterBool> (parameterId, name, defaultValue);
}

void fillParameterTable()
{
    // Called from each processor's construction; only the first call fills the table, and the rest
    // return once that fill is done.
    std::call_once (parameterTableFilled, fillParameterTableOnce);
}

// Creates both entries of one control, each naming the other as partner; "lo" with display name
// "Low Freq" becomes lo_left "1 Low Freq" and lo_right "2 Low Freq".
void addChannelParameterInfos (const std::string& baseId, const std::string& displayName, std::uint8_t leftIndex, std::uint8_t rightIndex)
{
    const auto leftId = baseId + "_left", rightId = baseId + "_right";
    assignEntry (leftId, "1 " + displayName, leftIndex, rightId);
    assignEntry (rightId, "2 " + displayName, rightIndex, leftId);
}

// As filled by fillParameterTableOnce, the table's 35 control indices 0..34 are distinct, so each
// index maps to exactly one ID.
void fillControlIndexToParameterId (std::map<int, std::string>& map)
{
    for (const auto& [id, entry] : parameterTable)
        map[entry.controlIndex] = id;
}

// Each call creates new parameter objects; the table's converters stay as they were first
// installed.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> list;
    addEqAndModeParameters (list);

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (auto& parameter : list)
        layout.add (std::move (parameter));
    return layout;
}

// Layout order: every left-channel parameter, then every right-channel one, then mode.
void addEqAndModeParameters (std::vector<std::unique_ptr<juce::RangedAudioParameter>>& list)
{
    addChannelEqParameters (list, "left");
    addChannelEqParameters (list, "right");

    auto& mode = entryFor ("mode");
    // BypassConverter defaults to choices 0..2, one per channelModeNames entry.
    mode.installConverter (std::make_unique<BypassConverter>());
    list.push_back (std::make_unique<NonAutomatableAudioParameterChoice> (mode.parameterId, mode.name, channelModeNames, 0));
}

void addChannelEqParameters (std::vector<std::unique_ptr<juce::RangedAudioParameter>>& list, const std::string& suffix)
{
    // Resolves a base such as "gain_lo" with suffix "left" to the entry "gain_lo_left"; at throws
    // if that entry was never filled.
    const auto entry = [&suffix] (const char* base) -> ParameterInfo& { return entryFor (std::string (base) + "_" + suffix); };
    const auto frequency = [&] (const char* base, std::unique_ptr<ParameterConverter> converter, const FrequencyBand& band,
                                int defaultFrequency, TextUnit shownUnit)
    {
        auto& e = entry (base);
        e.installConverter (std::move (converter));
        // Label, value text and its reading back all follow the one unit, so they never disagree.
        const auto inKiloHertz = shownUnit == TextUnit::kiloHertz;
        list.push_back (createFrequencyParameter (e, static_cast<float> (defaultFrequency), makeFrequencyRange (band),
                                                  inKiloHertz ? "kHz" : "Hz", inKiloHertz ? formatKiloHertz : formatWholeNumber,
                                                  makeFrequencyTextReader (band, shownUnit)));
    };
    const auto bandGain = [&] (const char* base) { list.push_back (entry (base).createFloatParameter (0.0f, bandGainRange)); };
    const auto levelGain = [&] (const char* base) { list.push_back (entry (base).createFloatParameter (0.0f, inputOutputGainRange)); };
    const auto toggle = [&] (const char* base, bool on) { list.push_back (entry (base).createBoolParameter (on)); };

    // The order of these calls sets the order of the channel's parameters in the layout, which
    // differs from the control index order of eqParameterIds (hi_cut comes before lo_cut here).
    toggle ("in_button", true);
    levelGain ("gain_input");
    // Defaults come from each band's table: index 20 of the three band tables, the last hi-cut
    // frequency and the first lo-cut frequency.
    frequency ("lo", std::make_unique<LowFrequencyConverter>(), lowFrequencyBand(), lowFrequencyTable()[20], TextUnit::hertz);
    frequency ("mid", std::make_unique<MidFrequencyConverter>(), midFrequencyBand(), midFrequencyTable()[20], TextUnit::hertz);
    frequency ("hi", std::make_unique<HiFrequencyConverter>(), hiFrequencyBand(), hiFrequencyTable()[20], TextUnit::kiloHertz);
    bandGain ("gain_lo");
    bandGain ("gain_mid");
    bandGain ("gain_hi");
    toggle ("lo_switch", true);
    toggle ("mid_switch", true);
    toggle ("hi_switch", true);
    frequency ("hi_cut", std::make_unique<HiCutFrequencyConverter>(), hiCutFrequencyBand(), hiCutFrequencyTable().back(), TextUnit::kiloHertz);
    frequency ("lo_cut", std::make_unique<LoCutFrequencyConverter>(), loCutFrequencyBand(), loCutFrequencyTable().front(), TextUnit::hertz);
    // The cut filters and the insert start off; In and the three band switches start on.
    toggle ("hi_cut_switch", false);
    toggle ("lo_cut_switch", false);
    toggle ("ins_button", false);
    levelGain ("gain_output");
}

// Frequency parameters get a label and explicit text conversion in both directions, whereas the
// gain parameters keep the framework's value text.
std::unique_ptr<juce::AudioParameterFloat> createFrequencyParameter (ParameterInfo& entry, float defaultValue,
                                                                     juce::NormalisableRange<float> range, const juce::String& label,
                                                                     juce::String (*valueText) (float, int),
                                                                     std::function<float (const juce::String&)> valueFromText)
{
    return std::make_unique<juce::AudioParameterFloat> (entry.parameterId, entry.name, range, defaultValue,
                                                        juce::AudioParameterFloatAttributes()
                                                            .withLabel (label)
                                                            .withCategory (juce::AudioProcessorParameter::genericParameter)
                                                            .withStringFromValueFunction (valueText)
                                                            .withValueFromStringFunction (std::move (valueFromText)));
}

// Skips table IDs that the given state has no parameter for, so a listener is added only for the
// IDs the state holds.
void addParameterListeners (juce::AudioProcessorValueTreeState& apvts, juce::AudioProcessorValueTreeState::Listener* listener)
{
    for (const auto& [id, entry] : parameterTable)
        if (apvts.getParameter (id) != nullptr)
            apvts.addParameterListener (id, listener);
}

// Matches "left" anywhere in the ID: "gain_lo_left" counts, while "mode" and right-channel IDs do
// not.
bool isLeftChannelParameter (const juce::String& parameterId)
{
    return parameterId.contains ("left");
}

// With the transparent comparator, find takes the string_view directly without building a
// std::string.
const ParameterInfo* findParameterInfo (std::string_view parameterId)
{
    const auto found = parameterTable.find (parameterId);
    return found != parameterTable.end() ? &found->second : nullptr;
}

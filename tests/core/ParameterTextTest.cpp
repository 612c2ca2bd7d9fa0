#include "core/ParameterModel.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// What a user types into a knob's text box, or a host passes through its own text
// entry, reaches the parameter's getValueForText; what it then shows is its getText.
namespace
{
// The unit a parameter's text is read in: its label, or "dB" for the unlabelled gains.
juce::String unitAfterText (const juce::RangedAudioParameter& parameter)
{
    if (parameter.getLabel().isNotEmpty())
        return parameter.getLabel();
    if (parameter.getParameterID().startsWith ("gain_"))
        return "dB";
    return {};
}

juce::String shownAfterTyping (const juce::RangedAudioParameter& parameter, const juce::String& typed)
{
    return parameter.getText (parameter.getValueForText (typed), 0);
}

juce::RangedAudioParameter& parameterWithId (AudioPluginAudioProcessor& processor, const juce::String& id)
{
    auto* parameter = processor.getParameterState().getParameter (id);
    if (parameter == nullptr)
        throw std::runtime_error ("no parameter " + id.toStdString());
    return *parameter;
}
} // namespace

TEST (ParameterText, EveryShownTextTypedBackShowsTheSameText)
{
    AudioPluginAudioProcessor processor;

    int entries = 0, parameters = 0;
    std::vector<std::string> mismatches;
    for (auto* each : processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (each);
        ASSERT_NE (parameter, nullptr);
        if (! parameter->isAutomatable())
            continue;
        ++parameters;

        const auto unit = unitAfterText (*parameter);
        for (int position = 0; position <= 40; ++position)
        {
            const auto shown = parameter->getText (static_cast<float> (position) / 40.0f, 0);
            for (const auto& typed : { shown, unit.isEmpty() ? shown : shown + " " + unit })
            {
                ++entries;
                const auto again = shownAfterTyping (*parameter, typed);
                if (again != shown)
                    mismatches.push_back (parameter->getParameterID().toStdString() + ": \"" + typed.toStdString()
                                          + "\" shows \"" + again.toStdString() + "\"");
            }
        }
    }

    EXPECT_EQ (parameters, 34);
    EXPECT_EQ (entries, 34 * 41 * 2);
    std::string listed;
    for (size_t i = 0; i < mismatches.size() && i < 12; ++i)
        listed += "\n  " + mismatches[i];
    EXPECT_TRUE (mismatches.empty()) << mismatches.size() << " of " << entries << " typed texts land elsewhere:" << listed;
}

TEST (ParameterText, LabelsAndUnitsStayAsTheTextsShowThem)
{
    AudioPluginAudioProcessor processor;
    struct Case { const char* id; const char* label; float value; const char* shown; };
    const Case cases[] { { "lo_left", "Hz", 100, "100" },        { "mid_right", "Hz", 1032, "1032" },
                         { "lo_cut_left", "Hz", 18, "18" },      { "hi_left", "kHz", 5225, "5.2" },
                         { "hi_cut_right", "kHz", 40000, "40.0" }, { "gain_lo_left", "", 0.5f, "0.5" },
                         { "gain_output_right", "", -20, "-20" } };
    for (const auto& c : cases)
    {
        auto& parameter = parameterWithId (processor, c.id);
        EXPECT_EQ (parameter.getLabel(), juce::String (c.label)) << c.id;
        EXPECT_EQ (parameter.getText (parameter.convertTo0to1 (c.value), 0), juce::String (c.shown)) << c.id;
    }
}

TEST (ParameterText, TypedTextsLandOnTheNearestValueInTheUnitTheyName)
{
    AudioPluginAudioProcessor processor;
    struct Case { const char* id; const char* typed; const char* shown; };
    const Case cases[] {
        // A kHz knob reads a bare number as kHz; "kHz", "k" and "Hz" name the unit, in any case and spacing.
        { "hi_left", "15", "15.0" },             { "hi_left", "15 kHz", "15.0" },      { "hi_left", "15kHz", "15.0" },
        { "hi_left", " 15.0 KHZ ", "15.0" },     { "hi_left", "15 k", "15.0" },        { "hi_left", "15000 Hz", "15.0" },
        { "hi_left", "15000hz", "15.0" },        { "hi_left", "1 5 . 0 k Hz", "15.0" }, { "hi_right", "5.3", "5.2" },
        { "hi_cut_right", "10.0 kHz", "10.0" },  { "hi_cut_right", "10.1", "10.0" },   { "hi_cut_right", "10.3", "10.5" },
        // 25.2 kHz lies between 24 and 26.5: the nearer entry, not the next one up.
        { "hi_cut_left", "25.2", "24.0" },       { "hi_cut_left", "26", "26.5" },      { "hi_cut_left", "99", "40.0" },
        // An Hz knob reads a bare number as Hz.
        { "mid_left", "1.5k", "1500" },          { "mid_left", "1.5 kHz", "1500" },    { "mid_left", "1500 Hz", "1500" },
        { "mid_left", "1520", "1500" },          { "mid_right", "1560", "1611" },      { "lo_left", "5", "20" },
        { "lo_left", "-50 Hz", "20" },           { "lo_left", "1000", "420" },         { "lo_left", "101", "100" },
        // Halves go to the higher entry.
        { "lo_cut_left", "19", "20" },           { "lo_cut_left", "22", "20" },        { "lo_cut_right", "23", "25" },
        // Gains read the number, with or without "dB", and the range snaps it.
        { "gain_lo_left", "-9.5 dB", "-9.5" },   { "gain_mid_left", "3dB", "3.0" },    { "gain_hi_right", "3.2 db", "3.0" },
        { "gain_hi_right", "3.3", "3.5" },       { "gain_lo_right", "+4 dB", "4.0" },  { "gain_lo_right", "99", "10.0" },
        { "gain_input_left", "-7 dB", "-7" },    { "gain_output_right", "7.4", "7" },  { "gain_output_right", "- 3 dB", "-3" },
        // Text that is no number reads as 0, as the framework's default does; past the ends is the end.
        { "hi_left", "", "5.0" },                { "hi_left", "abc", "5.0" },          { "hi_left", "kHz", "5.0" },
        { "hi_left", "12abc", "12.0" },          { "hi_left", "nan", "5.0" },          { "hi_left", "inf", "25.0" },
        { "hi_left", "-inf kHz", "5.0" },        { "hi_left", "1e40", "25.0" },        { "mid_left", "1e400", "6200" },
        { "gain_lo_left", "nan", "0.0" },        { "gain_lo_left", "", "0.0" },        { "gain_lo_left", "inf dB", "10.0" },
        { "gain_lo_left", "-1e40", "-10.0" },    { "gain_input_left", "x", "0" },
        // Switches keep the framework's own reading.
        { "lo_switch_left", "On", "On" },        { "lo_switch_left", "off", "Off" },   { "hi_switch_right", "1", "On" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (shownAfterTyping (parameterWithId (processor, c.id), c.typed), juce::String (c.shown))
            << c.id << " typed \"" << c.typed << "\"";
}

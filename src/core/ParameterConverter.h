#pragma once

#include "core/FrequencyTables.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Conversion between a parameter's plain value and the unit's integer step for that
// control. Converters hold no mutable state: any thread may convert without a lock.
class ParameterConverter
{
public:
    virtual ~ParameterConverter() = default;
    virtual int toDevice (float value) const = 0;
    virtual float fromDevice (int step) const = 0;
};

// A linear map of the value range onto the steps; steps from outside are clamped
// into the converter's own steps.
class NormalizedConverter : public ParameterConverter
{
public:
    NormalizedConverter (juce::NormalisableRange<float> range, int lowestStep, int highestStep);
    int toDevice (float value) const override;
    float fromDevice (int step) const override;

private:
    juce::NormalisableRange<float> range;
    float lowestStep, highestStep;
};

// Position of a frequency in its band's table; steps beyond 0..40 are clamped so that
// no step from the unit or a file reads outside the table.
class FrequencyConverter : public ParameterConverter
{
public:
    explicit FrequencyConverter (const FrequencyBand& tableBand) : band (tableBand) {}
    int toDevice (float value) const override;
    float fromDevice (int step) const override;

private:
    const FrequencyBand& band;
};

class LowFrequencyConverter : public FrequencyConverter { public: LowFrequencyConverter() : FrequencyConverter (lowFrequencyBand()) {} };
class MidFrequencyConverter : public FrequencyConverter { public: MidFrequencyConverter() : FrequencyConverter (midFrequencyBand()) {} };
class HiFrequencyConverter : public FrequencyConverter { public: HiFrequencyConverter() : FrequencyConverter (hiFrequencyBand()) {} };
class LoCutFrequencyConverter : public FrequencyConverter { public: LoCutFrequencyConverter() : FrequencyConverter (loCutFrequencyBand()) {} };
class HiCutFrequencyConverter : public FrequencyConverter { public: HiCutFrequencyConverter() : FrequencyConverter (hiCutFrequencyBand()) {} };

// The step is the value itself (the channel mode's choice index); steps from outside
// are clamped into the choices.
class BypassConverter : public ParameterConverter
{
public:
    explicit BypassConverter (int highestChoice = 2) : highestStep (highestChoice) {}
    int toDevice (float value) const override;
    float fromDevice (int step) const override;

private:
    int highestStep;
};

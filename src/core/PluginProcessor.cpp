/*
 * Implements the pass-through processor: mono or stereo buses with matching input and output, no
 * audio work beyond silencing extra outputs, a generic editor, and the parameter state saved and
 * restored as XML. The parameter tables are filled and the ID map is built while the state's
 * layout is made, inside the constructor's initialiser list.
 */
#include "core/PluginProcessor.h"

namespace
{
// The root type of the saved state; setStateInformation refuses XML whose tag differs from it,
// ignoring case.
const juce::Identifier stateType { "HarmonicEqualizer" };
} // namespace

juce::AudioProcessor::BusesProperties AudioPluginAudioProcessor::stereoInAndOut()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

// controlIndexToParameterId is declared before apvts, so it is already constructed when
// prepareParameterLayout fills it here.
AudioPluginAudioProcessor::AudioPluginAudioProcessor()
    : juce::AudioProcessor (stereoInAndOut()),
      apvts (*this, nullptr, stateType, prepareParameterLayout (controlIndexToParameterId))
{
}

AudioPluginAudioProcessor::~AudioPluginAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout AudioPluginAudioProcessor::prepareParameterLayout (std::map<int, std::string>& map)
{
    fillParameterTable();
    fillControlIndexToParameterId (map);
    return createParameterLayout();
}

const juce::String AudioPluginAudioProcessor::getName() const { return "Tolvane TK4 Control"; }
void AudioPluginAudioProcessor::prepareToPlay (double, int) {}
void AudioPluginAudioProcessor::releaseResources() {}

// Example: mono in with stereo out is refused; the output must be mono or stereo and the input
// must match it exactly.
bool AudioPluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == output;
}

void AudioPluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    const auto inputs = getTotalNumInputChannels();
    // Outputs beyond the input count carry no input, so they are cleared. With the layouts
    // isBusesLayoutSupported accepts, the counts match and the loop does nothing.
    for (auto channel = inputs; channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
    // The input channels leave as they came: the unit does the processing.
}

juce::AudioProcessorEditor* AudioPluginAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool AudioPluginAudioProcessor::hasEditor() const { return true; }
double AudioPluginAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool AudioPluginAudioProcessor::acceptsMidi() const { return false; }
bool AudioPluginAudioProcessor::producesMidi() const { return false; }
bool AudioPluginAudioProcessor::isMidiEffect() const { return false; }
int AudioPluginAudioProcessor::getNumPrograms() { return 1; }
int AudioPluginAudioProcessor::getCurrentProgram() { return 0; }
void AudioPluginAudioProcessor::setCurrentProgram (int) {}
const juce::String AudioPluginAudioProcessor::getProgramName (int) { return {}; }
void AudioPluginAudioProcessor::changeProgramName (int, const juce::String&) {}

void AudioPluginAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState copies the tree under the state's lock, so the host gets one consistent snapshot;
    // a null XML leaves destData untouched.
    if (const auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void AudioPluginAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);
    // A blob that is not XML, or whose root is not this plug-in's state, is ignored and the
    // current values stay.
    if (xml != nullptr && xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        apvts.replaceState (juce::ValueTree::fromXml (*xml));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new AudioPluginAudioProcessor();
}

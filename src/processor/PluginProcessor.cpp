#include "processor/PluginProcessor.h"

#include "core/SettingsFile.h"
#include "editor/AudioPluginAudioProcessorEditor.h"

namespace
{
const juce::Identifier stateType { "HarmonicEqualizer" };

// The framework's framing of an XML state block (copyXmlToBinary): a magic number, the
// text's length, the text. The text goes through the same checks as the settings file,
// since the framework's parser recurses per element and a deeply nested block from the
// host would overflow the stack.
std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 xmlMagic = 0x21324356;
    constexpr int headerBytes = 8;
    if (data == nullptr || sizeInBytes <= headerBytes || juce::ByteOrder::littleEndianInt (data) != xmlMagic)
        return nullptr;

    const auto length = (juce::int64) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    const auto available = (juce::int64) (sizeInBytes - headerBytes);
    if (length <= 0 || juce::jmin (length, available) > settings_file::maxFileSize)
        return nullptr;

    // The framework's strings read past the end of malformed UTF-8.
    const auto* const text = static_cast<const char*> (data) + headerBytes;
    const auto textBytes = (int) juce::jmin (length, available);
    if (! juce::CharPointer_UTF8::isValidString (text, textBytes))
        return nullptr;

    return settings_file::parseXml (juce::String::fromUTF8 (text, textBytes));
}
} // namespace

juce::AudioProcessor::BusesProperties AudioPluginAudioProcessor::stereoInAndOut()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

AudioPluginAudioProcessor::AudioPluginAudioProcessor()
    : juce::AudioProcessor (stereoInAndOut()),
      apvts (*this, nullptr, stateType, prepareParameterLayout (controlIndexToParameterId)),
      modeParameter (apvts.getParameter ("mode")),
      remoteControl (apvts, &controlIndexToParameterId),
      deviceNotifier ("Halvorine Usb Notifier Thread", &remoteControl),
      deviceManager (remoteControl),
      deviceStateHolder (&apvts, &deviceManager, false)
{
    deviceNotifier.startThread();
    deviceStateHolder.addDefaultDeviceNode();
    if (deviceStateHolder.isNetworkDiscoveryEnabled())
        deviceManager.enableNetworkDiscovery();
    addParameterListeners (apvts, this);
    startTimer (1000);
}

AudioPluginAudioProcessor::~AudioPluginAudioProcessor()
{
    remoteControl.getCommandQueue().post ({ CommandType::DisconnectUsb });
    stopTimer();
    // No change may reach the link while it is being torn down.
    for (const auto& [id, info] : parameterTable)
        apvts.removeParameterListener (id, this);
    // The members go in reverse order: the settings holder, the device manager, the
    // notifier (stopped within 1000 ms), then the link.
}

juce::AudioProcessorValueTreeState::ParameterLayout AudioPluginAudioProcessor::prepareParameterLayout (std::map<int, std::string>& map)
{
    fillParameterTable();
    fillControlIndexToParameterId (map);
    return createParameterLayout();
}

const juce::String AudioPluginAudioProcessor::getName() const { return "Tolvane TK4 Control"; }
void AudioPluginAudioProcessor::prepareToPlay (double, int) {}
void AudioPluginAudioProcessor::releaseResources() {}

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
    for (auto channel = inputs; channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
    // The input channels leave as they came: the unit does the processing.
}

juce::AudioProcessorEditor* AudioPluginAudioProcessor::createEditor()
{
    return new AudioPluginAudioProcessorEditor (*this, apvts, &remoteControl, &controlIndexToParameterId, &deviceManager);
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
    if (const auto xml = deviceStateHolder.createStateXml())
        copyXmlToBinary (*xml, destData);
}

void AudioPluginAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    deviceStateHolder.restoreStateXml (parseStateBlock (data, sizeInBytes));
}

void AudioPluginAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID == "mode")
    {
        sendToUnit (parameterID, newValue);
        // Right-channel changes made in Stereo never reached the unit: leaving Stereo, by
        // whichever road and in whichever order the other parameters change, sends the
        // whole state after the mode.
        const auto stereo = juce::roundToInt (newValue) == static_cast<int> (ChannelMode::Stereo);
        if (modeWasStereo.exchange (stereo) && ! stereo)
            remoteControl.getCommandQueue().postFullStateRequest();
        return;
    }

    // In Stereo the right channel follows the left: the unit gets only the left changes.
    const auto mode = modeParameter->getValue();
    const auto stereo = mode > 0.0f && mode < 1.0f;
    if (stereo && ! isLeftChannelParameter (parameterID))
        return;
    sendToUnit (parameterID, newValue);
}

void AudioPluginAudioProcessor::sendToUnit (const juce::String& parameterID, float value)
{
    // Two threads can change one parameter at once (the host's automation, and the message
    // thread applying the unit's report): the one that read the older value may post
    // after the other. Whoever finds the parameter moved on after its post posts again,
    // so the last post carries what the parameter holds. Lock-free, as on the audio thread.
    auto* const parameter = apvts.getParameter (parameterID);
    for (;;)
    {
        remoteControl.setParameter (parameterID, value);
        if (parameter == nullptr)
            return;
        const auto now = parameter->convertFrom0to1 (parameter->getValue());
        if (now == value)
            return;
        value = now;
    }
}

void AudioPluginAudioProcessor::timerCallback()
{
    deviceManager.update();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new AudioPluginAudioProcessor();
}

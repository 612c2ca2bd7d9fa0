#include "link/RemoteControl.h"

#include "core/ParameterModel.h"
#include "core/ParameterOperations.h"
#include "link/HidApiLock.h"

#include <algorithm>

namespace
{
constexpr int idleWaitMs = 1;
constexpr int controlPrefixBytes = 34; // both channels' controls, not the mode
} // namespace

RemoteControl::RemoteControl (juce::AudioProcessorValueTreeState& state, const std::map<int, std::string>* indexToId)
    : juce::Thread ("Halvorine Hid Control Thread"),
      hidDevice (tk4VendorId),
      parameters (state),
      readBuffer (static_cast<size_t> (stateBufferSize), 0),
      previousDeviceState (static_cast<size_t> (stateBufferSize), 0),
      deviceState (makeDeviceState()),
      controlIndexToParameterId (indexToId),
      networkController (commandQueue),
      modeParameter (state.getParameter ("mode"))
{
    initialiseHidApiOnce();
    startThread();
}

RemoteControl::~RemoteControl()
{
    // Every wait of the worker is cut short by this request, but a USB write to a stalled
    // unit is not: the limit covers it, since a thread that overruns it is killed, and
    // that aborts the host.
    stopThread (HidDevice::longestWriteMs + 1000);
    closeUsbDevice();
    cancelPendingUpdate();
}

//==============================================================================
void RemoteControl::setParameter (const juce::String& parameterId, float value)
{
    // Runs on the host's threads, the audio thread included: no exceptions, no locks, no
    // allocation.
    // JUCE keeps the text as UTF-8, so the view costs no copy.
    const auto* info = findParameterInfo (std::string_view (parameterId.toRawUTF8(), parameterId.getNumBytesAsUTF8()));
    if (info == nullptr || info->converter == nullptr)
        return;
    const auto step = info->converter->toDevice (value);
    // The unit takes the low byte of the step.
    const auto unitStep = static_cast<std::uint8_t> (step);
    commandQueue.postParameterChange (info->controlIndex, unitStep, isApplyingReportOf (info->controlIndex, unitStep));
}

bool RemoteControl::isApplyingReportOf (int controlIndex, std::uint8_t step) const noexcept
{
    // Only the message thread, inside applyDeviceEvent, ever finds its own ID here. The
    // host's automation may have set the parameter again before it was read back: that
    // value is the host's, not the unit's.
    return applyingThread.load() == juce::Thread::getCurrentThreadId() && applyingControl.load() == controlIndex
           && applyingStep.load() == step;
}

FirmwareVersion RemoteControl::getFirmwareVersion()
{
    const juce::ScopedLock sl (versionLock);
    return firmwareVersion;
}

juce::StringArray RemoteControl::getUsbDeviceSerials() { return hidDevice.getSerials(); }
bool RemoteControl::isUsbConnected() { return hidDevice.isOpen(); }
bool RemoteControl::hasUsbOpenFailed (const juce::String& serialNumber) { return hidDevice.hasOpenFailed (serialNumber); }
juce::StringArray RemoteControl::refreshUsbDevices() { return hidDevice.refreshDevices(); }

void RemoteControl::restorePreviousDeviceState()
{
    // Another unit's state would overwrite the connected unit's settings.
    if (! previousDeviceStateCaptured || previousDeviceStateUnit.get() != connectedUnit.get())
        return;
    applyDeviceStateToParameters (*controlIndexToParameterId, previousDeviceState, parameters);
}

//==============================================================================
void RemoteControl::run()
{
    while (! threadShouldExit())
    {
        Command command;
        if (commandQueue.peekNext (command))
        {
            dispatchUsbCommand (command);
            dispatchNetworkCommand (command);
            commandQueue.popNext();
            continue;
        }

        // Nothing can arrive from a closed transport: sleep until a post or a stop
        // request instead of waking every millisecond.
        const auto anyTransportOpen = hidDevice.isOpen() || networkController.getLink().isOpen();
        const auto readUsb = pollUsb();
        const auto readNetwork = pollNetwork();
        // Only once everything waiting is read is the unit's last report its latest.
        if (! readUsb && ! readNetwork)
            sendDueSendBacks();
        if (commandQueue.isEmpty())
            commandQueue.waitForWork (anyTransportOpen ? idleWaitMs : -1);
    }
}

bool RemoteControl::pollUsb()
{
    if (! hidDevice.isOpen())
        return false;
    const auto count = hidDevice.read (readBuffer, 0);
    if (count < 0)
        closeLostUsbDevice();
    else if (count == 0)
        unitMirror.noteNothingWaiting (UnitMirror::Clock::now());
    else
        handleDeviceMessage (readBuffer, count);
    return count > 0;
}

bool RemoteControl::pollNetwork()
{
    auto& link = networkController.getLink();
    if (! link.isOpen())
        return false;

    const auto count = link.receive (readBuffer.data(), stateBufferSize - 1);
    if (count <= 0)
    {
        unitMirror.noteNothingWaiting (UnitMirror::Clock::now());
        return false;
    }

    handleDeviceMessage (readBuffer, count);
    FirmwareVersion version;
    if (isLinkDroppedDatagram (readBuffer.data(), static_cast<size_t> (count)))
        link.disconnect();
    else if (readVersionDatagram (readBuffer.data(), static_cast<size_t> (count), version))
        setFirmwareVersion (version);
    return true;
}

bool RemoteControl::isUnitInStereo() const
{
    // The unit's own mode, which the parameter follows only once the message thread has
    // applied the unit's report; the parameter only while nothing is known of the unit.
    if (const auto unitMode = unitMirror.getUnitMode(); unitMode >= 0)
        return unitMode == static_cast<int> (ChannelMode::Stereo);
    const auto mode = modeParameter != nullptr ? modeParameter->getValue() : 0.0f;
    return mode > 0.0f && mode < 1.0f;
}

void RemoteControl::handleDeviceMessage (const std::vector<std::uint8_t>& buffer, int count)
{
    if (count != 2 || buffer.size() < 2 || buffer[0] > modeControlIndex)
        return;

    int index = buffer[0];
    const auto value = buffer[1];
    const auto isRightChannel = index >= channelControlCount && index < 2 * channelControlCount;
    if (isRightChannel && isUnitInStereo())
        index = getPartnerControlIndex (*controlIndexToParameterId, static_cast<std::uint8_t> (index));

    unitMirror.noteReport (index, value, isRightChannel);
    ++unappliedReports[static_cast<size_t> (index)];
    deviceEvents.push ({ CommandType::SetControl, index, static_cast<float> (value) });
    triggerAsyncUpdate();
}

void RemoteControl::handleAsyncUpdate()
{
    while (deviceEvents.size() != 0)
    {
        const auto event = deviceEvents.front();
        deviceEvents.pop();
        applyDeviceEvent (event);

        // Only now do the parameters hold the unit's value.
        if (event.controlIndex >= 0 && static_cast<std::size_t> (event.controlIndex) < reportableControls)
            --unappliedReports[static_cast<size_t> (event.controlIndex)];
    }
}

int RemoteControl::getUnappliedReportCount() const noexcept
{
    int count = 0;
    for (const auto& unapplied : unappliedReports)
        count += unapplied.load();
    return count;
}

void RemoteControl::applyDeviceEvent (const Command& event)
{
    const auto found = controlIndexToParameterId->find (event.controlIndex);
    if (found == controlIndexToParameterId->end())
        return;
    const auto* info = findParameterInfo (found->second);
    auto* parameter = parameters.getParameter (found->second);
    if (info == nullptr || parameter == nullptr)
        return;

    // A mode report copies the first channel onto the second before the mode changes,
    // here rather than on the worker, so that the copy keeps its place among the unit's
    // reports: a report read after it is applied after it.
    if (event.controlIndex == modeControlIndex)
        copyLeftParametersToRightNow (parameters);

    const auto value = info->converter->fromDevice (static_cast<int> (event.value));
    // The parameter's own value, not the tree's text, which can lag behind it.
    if (value == parameters.getRawParameterValue (found->second)->load())
        return;

    applyingControl = event.controlIndex;
    applyingStep = commandValueByte (event.value);
    applyingThread = juce::Thread::getCurrentThreadId();
    const auto& range = parameter->getNormalisableRange();
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (value)));
    parameter->endChangeGesture();
    applyingThread = nullptr;
    applyingControl = -1;
}

//==============================================================================
bool RemoteControl::isEcho (const Command& command) const
{
    return unitMirror.isEcho (command.controlIndex, commandValueByte (command.value), command.fromUnitReport);
}

bool RemoteControl::isHostChangeToSend (const Command& command)
{
    if (isEcho (command))
        return false;
    if (! command.fromUnitReport)
        return true;
    unitMirror.noteSendBackWanted (command.controlIndex);
    sendBacksWaiting = unitMirror.countSendBacksWaiting();
    return false;
}

void RemoteControl::sendDueSendBacks()
{
    if (sendBacksWaiting.load() == 0)
        return;
    // Nothing goes back to a unit no longer connected; the next connect forgets them.
    if (! hidDevice.isOpen() && ! networkController.getLink().isConnected())
    {
        sendBacksWaiting = 0;
        return;
    }

    std::uint8_t step = 0;
    for (int index; (index = unitMirror.takeDueSendBack (step)) >= 0;)
    {
        if (hidDevice.isOpen())
        {
            writeParametersIntoState();
            if (static_cast<size_t> (index) < deviceState.size())
                deviceState[static_cast<size_t> (index)] = step;
            sendFullState();
        }
        else
        {
            networkController.getLink().send (static_cast<std::uint8_t> (index), step);
        }
        unitMirror.noteSentBack (index, step);
    }
    sendBacksWaiting = unitMirror.countSendBacksWaiting();
}

void RemoteControl::writeParametersIntoState()
{
    // Which reports are unapplied is read before the parameters: one applied in between
    // is then already in them.
    std::array<bool, reportableControls> unapplied {};
    for (size_t i = 0; i < unapplied.size(); ++i)
        unapplied[i] = unappliedReports[i].load() > 0;

    writeParametersToDeviceState (*controlIndexToParameterId, deviceState, parameters);

    for (size_t i = 0; i < unapplied.size() && i < deviceState.size(); ++i)
        if (const auto reported = unitMirror.getReported (static_cast<int> (i)); unapplied[i] && reported >= 0)
            deviceState[i] = static_cast<std::uint8_t> (reported);
}

void RemoteControl::sendFullState()
{
    checkUsbWrite (hidDevice.writeReport (buildFullStateReport (deviceState)));
    noteWholeStateSent();
}

void RemoteControl::noteWholeStateSent()
{
    // Every control it carries changes: a knob turned while it was on its way is
    // overwritten, so its report may cross it.
    const auto now = UnitMirror::Clock::now();
    for (int i = 0; i < UnitMirror::controlCount && static_cast<size_t> (i) < deviceState.size(); ++i)
        unitMirror.noteChangeSent (i, deviceState[static_cast<size_t> (i)], now);
}

void RemoteControl::checkUsbWrite (bool written)
{
    if (! written)
        closeLostUsbDevice();
}

void RemoteControl::closeLostUsbDevice()
{
    // A unit that fails a transfer is gone, and stays gone: a replugged unit comes back
    // as a new device that only a new open reaches.
    closeUsbDevice();
    usbDeviceLost = true;
}

void RemoteControl::dispatchUsbCommand (const Command& command)
{
    const auto value = commandValueByte (command.value);
    switch (command.type)
    {
        case CommandType::SetControl:
            if (hidDevice.isOpen() && ! isEcho (command))
            {
                checkUsbWrite (hidDevice.sendControl (command));
                unitMirror.noteChangeSent (command.controlIndex, value, UnitMirror::Clock::now());
                if (command.delayMs > 0)
                    wait (command.delayMs);
            }
            break;
        case CommandType::DisconnectUsb:
            closeUsbDevice();
            break;
        case CommandType::ConnectUsb:
            connectBySerial (command.text);
            break;
        case CommandType::SetBrightness:
            if (hidDevice.isOpen())
            {
                networkInfo.setBrightness (value);
                checkUsbWrite (hidDevice.writeReport (buildControlReport (brightnessControlIndex, value)));
            }
            break;
        case CommandType::RestoreDeviceState:
            if (hidDevice.isOpen())
                restorePreviousDeviceState();
            break;
        case CommandType::SendFullState:
            if (hidDevice.isOpen())
            {
                writeParametersIntoState();
                sendFullState();
            }
            break;
        case CommandType::SetParameter:
            if (hidDevice.isOpen() && isHostChangeToSend (command))
            {
                writeParametersIntoState();
                if (command.controlIndex >= 0 && static_cast<size_t> (command.controlIndex) < deviceState.size())
                    deviceState[static_cast<size_t> (command.controlIndex)] = value;
                sendFullState();
                unitMirror.noteChangeSent (command.controlIndex, value, UnitMirror::Clock::now());
            }
            break;
        case CommandType::SendNetworkSettings:
            if (hidDevice.isOpen())
            {
                std::vector<std::uint8_t> report;
                if (buildNetworkSettingsReport (command, report))
                    checkUsbWrite (hidDevice.writeReport (report));
            }
            break;
        case CommandType::ConnectNetworkDevice:
        case CommandType::DisconnectNetwork:
        default:
            break;
    }
}

void RemoteControl::dispatchNetworkCommand (const Command& command)
{
    auto& link = networkController.getLink();
    const auto value = commandValueByte (command.value);
    switch (command.type)
    {
        case CommandType::SetControl:
        case CommandType::SetParameter:
            if (link.isConnected() && isHostChangeToSend (command))
            {
                link.send (static_cast<std::uint8_t> (command.controlIndex), value);
                unitMirror.noteChangeSent (command.controlIndex, value, UnitMirror::Clock::now());
            }
            break;
        case CommandType::ConnectNetworkDevice:
        {
            const auto address = networkController.getIpAddressForDevice (command.text);
            if (address.isNotEmpty())
                connectNetwork (address, command.text);
            break;
        }
        case CommandType::DisconnectNetwork:
            link.disconnect();
            break;
        case CommandType::SetBrightness:
            if (link.isConnected())
            {
                networkInfo.setBrightness (value);
                link.send (static_cast<std::uint8_t> (brightnessControlIndex), value);
            }
            break;
        case CommandType::RestoreDeviceState:
            if (link.isConnected())
                restorePreviousDeviceState();
            break;
        case CommandType::SendFullState:
            if (link.isConnected())
            {
                writeParametersIntoState();
                const auto datagram = buildFullStateDatagram (deviceState);
                link.sendBytes (datagram.data(), static_cast<int> (datagram.size()));
                noteWholeStateSent();
            }
            break;
        case CommandType::DisconnectUsb:
        case CommandType::ConnectUsb:
        case CommandType::SendNetworkSettings:
        default:
            break;
    }
}

//==============================================================================
void RemoteControl::connectBySerial (const juce::String& serialNumber)
{
    std::vector<std::uint8_t> state (static_cast<size_t> (stateBufferSize), 0);
    bool stateReceived = false;
    const auto opened = hidDevice.openBySerial (serialNumber, state, &stateReceived);
    if (opened)
        unitMirror.reset();

    // Only a real answer is the unit's state: a zeroed buffer must never become the state
    // that a later restore puts on the parameters.
    if (stateReceived)
        capturePreviousDeviceState (state, serialNumber);

    if (! opened)
        return;

    connectedUnit.set (serialNumber);
    setFirmwareVersion (hidDevice.readFirmwareVersion());
    if (stateReceived)
    {
        const juce::ScopedLock sl (networkInfo.lock);
        networkInfo.parseDeviceState (state);
    }
    networkController.getLink().disconnect(); // one transport at a time
}

void RemoteControl::connectNetwork (const juce::String& address, const juce::String& unitId)
{
    auto& link = networkController.getLink();
    std::vector<std::uint8_t> state (static_cast<size_t> (stateBufferSize), 0);
    bool stateReceived = false;
    link.connect (address, state, &stateReceived);

    if (link.isConnected())
    {
        connectedUnit.set (unitId);
        unitMirror.reset();
    }
    if (stateReceived)
    {
        capturePreviousDeviceState (state, unitId);
        const juce::ScopedLock sl (networkInfo.lock);
        networkInfo.parseDeviceState (state);
    }

    link.send (LinkMessage::prefix, LinkMessage::version);
    // The device manager relies on this close when it moves a unit from USB to the network.
    closeUsbDevice();
}

void RemoteControl::capturePreviousDeviceState (const std::vector<std::uint8_t>& received, const juce::String& unitId)
{
    writeParametersIntoState();
    if (received.size() < controlPrefixBytes)
        return;
    if (! std::equal (deviceState.begin(), deviceState.begin() + controlPrefixBytes, received.begin()))
    {
        previousDeviceState = received;
        previousDeviceStateCaptured = true;
        previousDeviceStateUnit.set (unitId);
    }
}

void RemoteControl::closeUsbDevice()
{
    hidDevice.close();
    setFirmwareVersion ({});
}

void RemoteControl::setFirmwareVersion (FirmwareVersion version)
{
    const juce::ScopedLock sl (versionLock);
    firmwareVersion = version;
}

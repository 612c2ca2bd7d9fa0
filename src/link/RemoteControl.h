#pragma once

#include "core/ParameterModel.h"
#include "link/CommandQueue.h"
#include "link/HidDevice.h"
#include "link/IRemoteControl.h"
#include "link/LockedString.h"
#include "link/NetworkController.h"
#include "link/NetworkInfo.h"
#include "link/ThreadStopListener.h"
#include "link/UnitMirror.h"
#include "link/UnitProtocol.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <map>
#include <string>
#include <vector>

// The hardware link of one processor. Its worker thread carries out the queued commands
// on USB and then on the network, and, whenever nothing is queued, polls both for the
// unit's messages; those reach the parameters on the message thread. With neither
// transport open it sleeps until something is posted.
class RemoteControl : public juce::Thread,
                      public juce::AsyncUpdater,
                      public IRemoteControl
{
public:
    RemoteControl (juce::AudioProcessorValueTreeState& parameters, const std::map<int, std::string>* controlIndexToParameterId);
    ~RemoteControl() override;

    void setParameter (const juce::String& parameterId, float value) override;
    FirmwareVersion getFirmwareVersion() override;
    CommandQueue& getCommandQueue() override { return commandQueue; }
    NetworkControl& getNetworkControl() override { return networkController; }
    juce::StringArray getUsbDeviceSerials() override;
    bool isUsbConnected() override;
    bool takeUsbDeviceLost() override { return usbDeviceLost.exchange (false); }
    bool hasUsbOpenFailed (const juce::String& serialNumber) override;
    juce::StringArray refreshUsbDevices() override;
    void restorePreviousDeviceState() override;
    NetworkInfo& getNetworkInfo() override { return networkInfo; }
    void run() override;
    void handleAsyncUpdate() override;

    // Any thread: the unit's reports read but not yet applied to the parameters.
    int getUnappliedReportCount() const noexcept;
    // Any thread: the controls whose report waits to go back to the unit.
    int getSendBacksWaiting() const noexcept { return sendBacksWaiting.load(); }

private:
    void dispatchUsbCommand (const Command& command);
    void dispatchNetworkCommand (const Command& command);
    bool pollUsb();     // true when it read a message
    bool pollNetwork(); // likewise
    void handleDeviceMessage (const std::vector<std::uint8_t>& buffer, int count);
    void applyDeviceEvent (const Command& event);
    bool isEcho (const Command& command) const;
    // False for an echo, and for a change made by applying the unit's report, which is
    // noted instead to go back once it is due.
    bool isHostChangeToSend (const Command& command);
    void sendDueSendBacks();
    bool isApplyingReportOf (int controlIndex, std::uint8_t step) const noexcept;
    void writeParametersIntoState();
    void sendFullState();
    void noteWholeStateSent();
    void checkUsbWrite (bool written);
    void closeLostUsbDevice();
    void connectBySerial (const juce::String& serialNumber);
    void connectNetwork (const juce::String& address, const juce::String& unitId);
    void capturePreviousDeviceState (const std::vector<std::uint8_t>& received, const juce::String& unitId);
    void closeUsbDevice();
    void setFirmwareVersion (FirmwareVersion version);
    bool isUnitInStereo() const;

    HidDevice hidDevice;
    juce::AudioProcessorValueTreeState& parameters;
    const int stateBufferSize = static_cast<int> (::stateBufferSize);
    std::vector<std::uint8_t> readBuffer;
    std::vector<std::uint8_t> previousDeviceState;
    bool previousDeviceStateCaptured = false; // only a real state reply is ever restored
    LockedString previousDeviceStateUnit;     // the unit it came from: restored to no other
    LockedString connectedUnit;               // the unit of the last successful connect
    DeviceState deviceState;
    UnitMirror unitMirror; // worker only
    const std::map<int, std::string>* controlIndexToParameterId;
    CommandDeque deviceEvents;
    CommandQueue commandQueue;
    ThreadStopListener stopListener { *this, [this] { commandQueue.wake(); } }; // ends the worker's sleep
    NetworkController networkController;
    NetworkInfo networkInfo;
    juce::CriticalSection versionLock;
    FirmwareVersion firmwareVersion;
    juce::RangedAudioParameter* modeParameter;

    // A control the unit reported is the unit's value (its last report, in the mirror)
    // until the message thread has put it on the parameter; a full state built in between
    // must carry it, or it would undo the unit's change.
    static constexpr std::size_t reportableControls = modeControlIndex + 1;
    std::array<std::atomic<int>, reportableControls> unappliedReports {}; // worker adds, message thread removes

    // While the message thread applies a report, the parameter change that this makes is
    // marked as coming from the unit, so that the worker can tell it from the host's.
    std::atomic<juce::Thread::ThreadID> applyingThread { nullptr };
    std::atomic<int> applyingControl { -1 };
    std::atomic<std::uint8_t> applyingStep { 0 };

    std::atomic<bool> usbDeviceLost { false };
    std::atomic<int> sendBacksWaiting { 0 }; // the mirror's count, kept by the worker; 0 while nothing is connected

    JUCE_DECLARE_NON_COPYABLE (RemoteControl)
};

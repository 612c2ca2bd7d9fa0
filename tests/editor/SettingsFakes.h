#pragma once

// Stand-ins for the link's interfaces, so the settings page and the device selector can
// be driven into any state the link can be in, and a processor-less state holder with
// its own global settings. Message thread, like the components they serve.
#include "link/CommandQueue.h"
#include "link/IDeviceManager.h"
#include "link/IRemoteControl.h"
#include "link/NetworkControl.h"
#include "processor/DeviceStateHolder.h"
#include "support/MessagePump.h"
#include "support/QueuedCommands.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

namespace testing_support
{
class FakeDeviceManager : public IDeviceManager
{
public:
    void selectDevice (const juce::String& id, bool) override { selected = id; }
    void update() override {}
    DeviceList getDevices() override { return devices; }
    // As the real manager: a listed unit becomes the selection even when it is on
    // neither transport (and the result is false); an unlisted one changes nothing.
    bool connectDevice (const juce::String& id) override
    {
        connects.push_back (id);
        const auto found = devices.find (id.toStdString());
        if (found == devices.end())
            return false;

        selected = id;
        if (! found->second.onUsb && ! found->second.onNetwork)
            return false;

        if (pending.isNotEmpty() && pending == selected)
            pending.clear();
        return true;
    }
    void disconnect() override { ++disconnects; }
    ConnectionType getConnectionType() override { return connectionType; }
    void setSelectedDevice (const juce::String& id) override { selected = id; }
    juce::String getSelectedDevice() override { return selected; }
    bool isSelectedDeviceAvailable() override
    {
        const auto found = devices.find (selected.toStdString());
        return selected.isEmpty() || (found != devices.end() && (found->second.onUsb || found->second.onNetwork));
    }
    bool isUsbConnected() override { return usbConnected; }
    bool isNetworkConnected() override { return networkConnected; }
    juce::String getNetworkAddress() override { return {}; }
    bool takeChanged() override { return false; }
    bool isChanged() override { return false; }
    void setPendingDevice (const juce::String& id, bool) override { selected = pending = id; }
    void enableNetworkDiscovery() override {}
    DeviceEntry getSelectedDeviceEntry() override
    {
        const auto found = devices.find (selected.toStdString());
        return found != devices.end() ? found->second : DeviceEntry {};
    }
    void clearPendingDevice() override { pending.clear(); }

    DeviceList devices;
    juce::String selected, pending;
    bool usbConnected = false, networkConnected = false;
    ConnectionType connectionType = ConnectionType::none;
    std::vector<juce::String> connects;
    int disconnects = 0;
};

class FakeNetworkControl : public NetworkControl
{
public:
    void sendNetworkSettings (const juce::String& ip, const juce::String& mac, const juce::String& subnet,
                              const juce::String& gateway) override
    {
        sent.push_back ({ ip, mac, subnet, gateway });
    }
    void disconnect() override {}
    bool isConnected() const override { return false; }
    bool isDisconnected() const override { return ! isConnected(); }
    juce::String getHostAddress() const override { return {}; }
    std::uint64_t getDiscoveredDevices (std::map<std::string, DiscoveredDevice>& out) const override
    {
        out.clear();
        return 0;
    }
    void setDiscoveryEnabled (bool enabled) override
    {
        enableCalls.push_back (enabled);
        discoveryEnabled = enabled;
    }
    bool isDiscoveryEnabled() const override { return discoveryEnabled; }
    juce::String getIpAddressForDevice (const juce::String&) const override { return {}; }
    bool isDiscovering() const override { return discovering; }
    double getDiscoveryProgress() const override { return progress; }
    void startDiscovery() override { ++starts; }

    bool discoveryEnabled = false, discovering = false;
    double progress = 0.0;
    int starts = 0;
    std::vector<bool> enableCalls;
    std::vector<std::array<juce::String, 4>> sent; // ip, mac, subnet, gateway
};

class FakeRemoteControl : public IRemoteControl
{
public:
    void setParameter (const juce::String&, float) override {}
    FirmwareVersion getFirmwareVersion() override { return {}; }
    CommandQueue& getCommandQueue() override { return queue; }
    NetworkControl& getNetworkControl() override { return network; }
    juce::StringArray getUsbDeviceSerials() override { return {}; }
    bool isUsbConnected() override { return false; }
    bool takeUsbDeviceLost() override { return false; }
    bool hasUsbOpenFailed (const juce::String&) override { return false; }
    juce::StringArray refreshUsbDevices() override { return {}; }
    void restorePreviousDeviceState() override {}
    NetworkInfo& getNetworkInfo() override { return info; }
    void run() override {}
    void handleAsyncUpdate() override {}

    void report (int brightness, const char* ip, const char* mac, const char* subnet, const char* gateway)
    {
        const juce::ScopedLock sl (info.lock);
        info.brightness = brightness;
        info.ipAddress = ip;
        info.macAddress = mac;
        info.subnetMask = subnet;
        info.gateway = gateway;
    }

    // Empties the queue and returns what it held, oldest first.
    std::vector<Command> takePosted() { return takeQueued (queue); }

    CommandQueue queue;
    FakeNetworkControl network;
    NetworkInfo info;
};

// The smallest processor a parameter state can belong to.
class BareProcessor : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "bare"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

// A state holder over an empty parameter state; its global settings start from a
// removed settings.xml.
struct FakeStateHolder
{
    explicit FakeStateHolder (IDeviceManager& manager) : holder (&parameters, &manager, false) {}

    static bool removeSettingsFile() { return GlobalSettings().getSettingsFile().deleteFile(); }
    juce::File settingsFile() { return holder.getGlobalSettings().getSettingsFile(); }

    bool removed = removeSettingsFile();
    BareProcessor processor;
    juce::AudioProcessorValueTreeState parameters { processor, nullptr, "HarmonicEqualizer",
                                                    juce::AudioProcessorValueTreeState::ParameterLayout {} };
    DeviceStateHolder holder;
};

// Counts the repaints that reach a component, its children's included, without a
// window on screen: the framework tells a component's cached image of every area that
// needs painting again. The component owns the counter (and paints nothing while it
// has one); the returned count lives on.
inline std::shared_ptr<int> countRepaints (juce::Component& component)
{
    struct Counter : juce::CachedComponentImage
    {
        explicit Counter (std::shared_ptr<int> c) : count (std::move (c)) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return ++*count, true; }
        bool invalidate (const juce::Rectangle<int>&) override { return ++*count, true; }
        void releaseResources() override {}
        std::shared_ptr<int> count;
    };
    auto count = std::make_shared<int> (0);
    component.setCachedComponentImage (new Counter (count));
    *count = 0;
    return count;
}
} // namespace testing_support

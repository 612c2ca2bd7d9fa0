// The device selector and the settings sections on a whole processor with its real
// link: simulated USB units behind hidapi's C interface and a simulated network unit on
// port 5000. What the user does in them reaches the unit, and what the unit reports
// shows in them.
#include "editor/DeviceComboBoxManager.h"
#include "editor/HardwareSettings.h"
#include "editor/NetworkSettings.h"
#include "link/NetworkDiscovery.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/SimulatedNetworkUnit.h"
#include "support/SimulatedUsbUnit.h"
#include "support/UsbUnitReports.h"

#include <gtest/gtest.h>

using testing_support::pumpUntil;

namespace
{
using Bytes = std::vector<std::uint8_t>;
constexpr const char* usbSerial = "TK4-SET-USB";
constexpr const char* networkUnitId = "TK4-SET-NET";

class SettingsE2e : public ::testing::Test
{
protected:
    SettingsE2e()
    {
        tk4sim_reset();
        NetworkDiscovery::discoveredDevices().clear();
        GlobalSettings().getSettingsFile().deleteFile();
        processor = std::make_unique<AudioPluginAudioProcessor>();
    }

    ~SettingsE2e() override
    {
        processor.reset();
        NetworkDiscovery::discoveredDevices().clear();
        tk4sim_reset();
    }

    // A USB unit whose controls all differ from the plug-in's defaults, mode Mid Side,
    // brightness 200.
    int plugInUsbUnit()
    {
        const auto unit = tk4sim_add_unit (usbSerial, TK4SIM_DEFAULT_PRODUCT_ID);
        unitState = testing_support::unitStateUnlikeTheDefaults (processor->getControlIndexToParameterId(), 200);
        tk4sim_set_state (unit, unitState.data());
        tk4sim_set_version (unit, 1, 0, 2);
        return unit;
    }

    // The user's pick of the item that shows the text.
    void pick (DeviceComboBoxManager& selector, const juce::String& text)
    {
        auto& box = selector.getDeviceBox();
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == text)
                return box.setSelectedId (box.getItemId (i), juce::sendNotificationSync);
        ADD_FAILURE() << "no item " << text;
    }

    bool parametersMatch (const Bytes& state) { return testing_support::parametersMatch (*processor, state); }
    bool queueDrained() { return link().getCommandQueue().isEmpty(); }
    IRemoteControl& link() { return processor->getRemoteControl(); }
    IDeviceManager& manager() { return processor->getDeviceManager(); }
    DeviceStateHolder& holder() { return processor->getDeviceStateHolder(); }

    std::unique_ptr<AudioPluginAudioProcessor> processor;
    Bytes unitState;
};
} // namespace

TEST_F (SettingsE2e, UsbUnitPickedInTheSelectorIsConnectedAndItsSettingsReachIt)
{
    const auto unit = plugInUsbUnit();
    manager().update();
    DeviceComboBoxManager selector (manager(), holder());
    pick (selector, usbSerial);
    ASSERT_TRUE (pumpUntil ([&] { return link().isUsbConnected() && queueDrained(); }, 15000));

    selector.refresh();
    EXPECT_TRUE (selector.getConnectButton().getToggleState());
    EXPECT_TRUE (selector.getConnectionTypeLabel().isVisible());
    EXPECT_EQ (selector.getConnectionTypeLabel().getText(), "USB");

    // The reported brightness shows; a new one goes out as the brightness control.
    HardwareSettings hardware (link(), link().getCommandQueue(), holder(), manager());
    hardware.setConnected (true);
    EXPECT_EQ (hardware.getBrightnessSlider().getValue(), 78.0); // 200 / 2.55
    tk4sim_clear_reports (unit);
    hardware.getBrightnessSlider().setValue (50.0, juce::sendNotificationSync);
    EXPECT_TRUE (pumpUntil ([&] {
        for (const auto& report : testing_support::reportsWrittenTo (unit))
            if (report == Bytes { 0x02, 37, 127 })
                return true;
        return false;
    }));

    // Restore brings back what the unit held when it was connected.
    ASSERT_FALSE (parametersMatch (unitState)) << "the connect sends the plug-in's state";
    hardware.getRestoreButton().triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return parametersMatch (unitState); }));

    // The network section's Apply sends the unit its addresses over USB, leading zeros
    // read as decimal.
    holder().getGlobalSettings().setNetworkDiscoveryEnabled (true);
    NetworkSettings network (link(), manager());
    network.setConnected (holder().isNetworkDiscoveryEnabled());
    for (auto* toggle : { &network.getDhcpToggle(), &network.getMacToggle() })
        if (toggle->getToggleState())
        {
            toggle->triggerClick();
            pumpUntil ([&] { return ! toggle->getToggleState(); });
        }
    network.getIpEditor().setText ("192.168.001.010");
    network.getSubnetEditor().setText ("255.255.255.000");
    network.getGatewayEditor().setText ("010.000.000.001");
    network.getMacEditor().setText ("0a:1B:2c:3D:4e:5F");
    network.getApplyButton().triggerClick();
    const Bytes expected { 0x04, 0x03, 192, 168, 1, 10, 255, 255, 255, 0, 10, 0, 0, 1, 0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f };
    EXPECT_TRUE (pumpUntil ([&] {
        Bytes report (64);
        report.resize ((size_t) tk4sim_get_network_settings (unit, report.data(), 64));
        return report == expected;
    }));
    EXPECT_TRUE (link().getNetworkControl().isDiscoveryEnabled());
}

TEST_F (SettingsE2e, NetworkUnitPickedInTheSelectorIsConnected)
{
    testing_support::SimulatedNetworkUnit unit;
    ASSERT_TRUE (unit.isListening());
    NetworkDiscovery::discoveredDevices().set (networkUnitId, { "127.0.0.1", networkUnitId, seenDevice });
    holder().getGlobalSettings().setAlternativeDeviceName (networkUnitId, "Rack Unit");
    manager().update();

    DeviceComboBoxManager selector (manager(), holder());
    pick (selector, "Rack Unit");
    ASSERT_TRUE (pumpUntil ([&] { return manager().isNetworkConnected(); }, 15000));

    selector.refresh();
    EXPECT_TRUE (selector.getConnectButton().getToggleState());
    EXPECT_EQ (selector.getConnectionTypeLabel().getText(), "NET");
    EXPECT_FALSE (selector.getStateLabel().isVisible());

    // The connect button ends the link.
    selector.getConnectButton().triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return ! manager().isNetworkConnected(); }, 15000));
    selector.refresh();
    EXPECT_FALSE (selector.getConnectButton().getToggleState());
}

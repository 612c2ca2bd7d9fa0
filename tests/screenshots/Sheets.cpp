#include "screenshots/Sheets.h"

// To add a sheet: write its factory in a file of its own, declare it in Sheets.h, add
// the file to CMakeLists.txt and one line here.
const std::vector<Sheet>& allSheets()
{
    static const std::vector<Sheet> sheets {
        { "lookandfeel", "every state of the knob, button, combo-box, menu and tab looks", createLookAndFeelSheet },
        { "channelpage-dualmono", "the channel page in Dual Mono", [] { return createChannelPageSheet (0); } },
        { "channelpage-stereo", "the channel page in Stereo", [] { return createChannelPageSheet (1); } },
        { "channelpage-midside", "the channel page in Mid Side", [] { return createChannelPageSheet (2); } },
        { "presetstrips", "both preset strips, and each enlarged", createPresetStripSheet },
        { "settings-usb", "the settings page connected over USB with network use on", createSettingsUsbSheet },
        { "settings-network", "the settings page connected over the network", createSettingsNetworkSheet },
        { "settings-disconnected", "the settings page disconnected with network use off", createSettingsDisconnectedSheet },
        { "device-selector", "the header's device selector in each state, and its open pop-up", createDeviceSelectorSheet },
    };
    return sheets;
}

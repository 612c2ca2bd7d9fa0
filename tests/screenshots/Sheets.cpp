#include "screenshots/Sheets.h"

// To add a sheet: write its factory in a file of its own, declare it in Sheets.h, add
// the file to CMakeLists.txt and one line here.
const std::vector<Sheet>& allSheets()
{
    static const std::vector<Sheet> sheets {
        { "lookandfeel", "every state of the knob, button, combo-box, menu and tab looks", createLookAndFeelSheet },
        { "settings-usb", "the settings page connected over USB with network use on", createSettingsUsbSheet },
        { "settings-network", "the settings page connected over the network", createSettingsNetworkSheet },
        { "settings-disconnected", "the settings page disconnected with network use off", createSettingsDisconnectedSheet },
        { "device-selector", "the header's device selector in each state, and its open pop-up", createDeviceSelectorSheet },
    };
    return sheets;
}

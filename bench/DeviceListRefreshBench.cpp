// The device selector's and the device list's once-a-second refresh with 256 known
// units (a third with custom names, on USB, on the network and gone), against fakes of
// the device manager and the network side. "repaints" is the number of repaint requests
// that one refresh sends up to the window: none while nothing changed.
#include "editor/DeviceComboBoxManager.h"
#include "editor/DeviceListComponent.h"
#include "editor/SettingsFakes.h"
#include "support/ScopedHome.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace testing_support;

constexpr int knownUnits = 256;

struct ManyUnits
{
    ManyUnits()
    {
        for (int i = 0; i < knownUnits; ++i)
        {
            const auto id = "TK4-" + juce::String (i).paddedLeft ('0', 4);
            DeviceEntry entry;
            entry.onUsb = i % 3 == 0;
            entry.onNetwork = i % 3 == 1;
            entry.ipAddress = entry.onNetwork ? "10.0." + juce::String (i / 250) + "." + juce::String (i % 250) : juce::String();
            manager.devices[id.toStdString()] = entry;
            if (i % 3 == 0)
                state.holder.getGlobalSettings().setAlternativeDeviceName (id, "Room " + juce::String (i));
        }
        manager.selected = "TK4-0003";
        manager.usbConnected = true;
        manager.connectionType = ConnectionType::usb;
        network.discoveryEnabled = true;

        window.setBounds (0, 0, 700, 520);
        window.setVisible (true);
    }

    // Each step changes one unit, so that every refresh has something new to show.
    void changeOneUnit (std::int64_t step)
    {
        auto& entry = manager.devices["TK4-0101"]; // on neither transport otherwise
        entry.onUsb = (step % 2) == 0;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    ScopedHome home;
    FakeDeviceManager manager;
    FakeNetworkControl network;
    FakeStateHolder state { manager };
    juce::Component window;
};

template <typename Refresh>
void runRefreshes (benchmark::State& state, ManyUnits& units, juce::Component& shown, bool changing, Refresh&& refresh)
{
    units.window.addAndMakeVisible (shown);
    refresh();
    const auto repaints = countRepaints (units.window);
    std::int64_t step = 0;
    for (auto _ : state)
    {
        if (changing)
            units.changeOneUnit (++step);
        refresh();
    }
    state.counters["repaints"] = benchmark::Counter ((double) *repaints / (double) state.iterations());
    state.counters["units"] = knownUnits;
}

void BM_DeviceSelectorRefresh (benchmark::State& state)
{
    ManyUnits units;
    DeviceComboBoxManager selector (units.manager, units.state.holder);
    selector.setBounds (0, 0, 640, 25);
    runRefreshes (state, units, selector, state.range (0) != 0, [&] { selector.refresh(); });
}

void BM_DeviceListRefresh (benchmark::State& state)
{
    ManyUnits units;
    DeviceListComponent list (units.network, units.manager, units.state.holder);
    list.setBounds (0, 40, 580, 450);
    runRefreshes (state, units, list, state.range (0) != 0, [&] { list.timerCallback(); });
}
} // namespace

// Argument 0: nothing changed since the last refresh; 1: one unit changed.
BENCHMARK (BM_DeviceSelectorRefresh)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DeviceListRefresh)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

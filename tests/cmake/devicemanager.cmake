# The global settings file, the device manager and the plug-in state's unit choice.
# Each case gets a home folder of its own (HOME, XDG_CONFIG_HOME), so no test ever
# touches the settings of the user running it.
tk4_add_test(global_settings_tests
    SOURCES core/GlobalSettingsTest.cpp
    LABELS core)

# The device manager and the plug-in state's unit choice over a real hardware link:
# simulated USB units behind hidapi's C interface, and a simulated network unit on the
# unit's fixed port 5000, hence a network namespace of its own.
tk4_add_test(device_manager_tests NETNS
    SOURCES
        link/DeviceManagerTest.cpp
        processor/DeviceStateHolderTest.cpp
        support/LinkUnderTest.cpp
    LIBRARIES tk4_fake_hidapi tk4_sim_network_unit
    LABELS link core)

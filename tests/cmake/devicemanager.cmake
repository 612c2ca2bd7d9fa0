# The global settings file, the device manager and the plug-in state's unit choice.
get_filename_component(TK4_DM_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

# Each case gets a home folder of its own (HOME, XDG_CONFIG_HOME), so no test ever
# touches the settings of the user running it.
tk4_add_test(global_settings_tests
    SOURCES ${TK4_DM_TESTS_DIR}/core/GlobalSettingsTest.cpp
    LABELS core)

# The device manager and the plug-in state's unit choice over a real hardware link:
# simulated USB units behind hidapi's C interface, and a simulated network unit on the
# unit's fixed port 5000, hence a network namespace of its own.
tk4_add_test(device_manager_tests NETNS
    SOURCES
        ${TK4_DM_TESTS_DIR}/link/DeviceManagerTest.cpp
        ${TK4_DM_TESTS_DIR}/processor/DeviceStateHolderTest.cpp
        ${TK4_DM_TESTS_DIR}/support/LinkUnderTest.cpp
    LIBRARIES tk4_fake_hidapi tk4_sim_network_unit
    LABELS link core)

# The global settings file, the device manager and the plug-in state's unit choice.
get_filename_component(TK4_DM_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

# Each case gets a home folder of its own (HOME, XDG_CONFIG_HOME), so no test ever
# touches the settings of the user running it.
tk4_add_test(global_settings_tests
    SOURCES
        ${TK4_DM_TESTS_DIR}/core/GlobalSettingsTest.cpp
        ${TK4_DM_TESTS_DIR}/support/ScopedHome.cpp
    LABELS core)

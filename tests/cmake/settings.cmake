# The settings page and the device selector: against fakes of the link's interfaces,
# and end to end over a real link to the simulated units (USB behind hidapi's C
# interface, the network unit on port 5000, hence a network namespace of its own).
get_filename_component(TK4_SETTINGS_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

tk4_add_test(settings_page_tests
    SOURCES
        ${TK4_SETTINGS_TESTS_DIR}/editor/DeviceSelectionTest.cpp
        ${TK4_SETTINGS_TESTS_DIR}/editor/SettingsSectionsTest.cpp
        ${TK4_SETTINGS_TESTS_DIR}/editor/SettingsTabTest.cpp
    LABELS gui)

tk4_add_test(settings_e2e_tests NETNS
    SOURCES ${TK4_SETTINGS_TESTS_DIR}/editor/SettingsE2eTest.cpp
    LIBRARIES tk4_fake_hidapi tk4_sim_network_unit
    LABELS gui e2e link)

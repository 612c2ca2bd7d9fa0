# The settings page and the device selector: against fakes of the link's interfaces,
# and end to end over a real link to the simulated units (USB behind hidapi's C
# interface, the network unit on port 5000, hence a network namespace of its own).
tk4_add_test(settings_page_tests
    SOURCES
        editor/DeviceSelectionTest.cpp
        editor/SettingsSectionsTest.cpp
        editor/SettingsTabTest.cpp
    LABELS gui)

tk4_add_test(settings_e2e_tests NETNS
    SOURCES editor/SettingsE2eTest.cpp
    LIBRARIES tk4_fake_hidapi tk4_sim_network_unit
    LABELS gui e2e link)

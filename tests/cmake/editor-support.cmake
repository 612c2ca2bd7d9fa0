# The pieces of the editor that need no window: the preset store, custom names, the
# brightness scale, the status texts and the network address fields.
tk4_add_test(editor_core_tests
    SOURCES
        core/PresetStoreTest.cpp
        core/CustomNameTest.cpp
        core/BrightnessScaleTest.cpp
    LABELS core)

# The status texts also over a real link to a simulated USB unit behind hidapi's C
# interface.
tk4_add_test(editor_link_tests
    SOURCES
        link/ConnectionStatusTextTest.cpp
        link/NetworkAddressTextTest.cpp
    LIBRARIES tk4_fake_hidapi
    LABELS link)

# The pieces of the editor that need no window: the preset store, custom names, the
# brightness scale, the status texts and the network address fields.
get_filename_component(TK4_EDITOR_SUPPORT_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

tk4_add_test(editor_core_tests
    SOURCES
        ${TK4_EDITOR_SUPPORT_TESTS_DIR}/core/PresetStoreTest.cpp
        ${TK4_EDITOR_SUPPORT_TESTS_DIR}/core/CustomNameTest.cpp
        ${TK4_EDITOR_SUPPORT_TESTS_DIR}/core/BrightnessScaleTest.cpp
    LABELS core)

# The status texts also over a real link to a simulated USB unit behind hidapi's C
# interface.
tk4_add_test(editor_link_tests
    SOURCES
        ${TK4_EDITOR_SUPPORT_TESTS_DIR}/link/ConnectionStatusTextTest.cpp
        ${TK4_EDITOR_SUPPORT_TESTS_DIR}/link/NetworkAddressTextTest.cpp
    LIBRARIES tk4_fake_hidapi
    LABELS link)

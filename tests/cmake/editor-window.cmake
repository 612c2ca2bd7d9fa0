# The editor window on a real processor, with fakes of the link and the device manager
# for the status timer; GUI initialised, run under Xvfb in CI.
tk4_add_test(editor_window_tests
    SOURCES ${CMAKE_SOURCE_DIR}/tests/editor/EditorWindowTest.cpp
    LABELS gui)

# The editor of the built bundle, through JUCE's VST3 hosting, with the simulated USB unit
# preloaded in place of hidapi (as vst3_usb_e2e_tests) and in a network namespace of its
# own. The about-box case clicks with xdotool on the test's display.
add_executable(vst3_editor_tests ${CMAKE_SOURCE_DIR}/tests/host/EditorHostTest.cpp)
target_link_libraries(vst3_editor_tests PRIVATE tk4_host_e2e_support ${CMAKE_DL_LIBS})
add_dependencies(vst3_editor_tests tk4_fake_hidapi)
add_test(NAME vst3_editor_tests
    COMMAND ${TK4_RUN_IN_NETNS} env "LD_PRELOAD=$<TARGET_FILE:tk4_fake_hidapi>" "TK4SIM_UNITS=TK4USB0002"
            $<TARGET_FILE:vst3_editor_tests>)
set_tests_properties(vst3_editor_tests PROPERTIES TIMEOUT 600 LABELS "host;gui")
if(TK4_SANITIZE MATCHES "address")
    set_tests_properties(vst3_editor_tests PROPERTIES
        ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::verify_asan_link_order=0")
endif()

# The editor window on a real processor, with fakes of the link and the device manager
# for the status timer; GUI initialised, run under Xvfb in CI.
tk4_add_test(editor_window_tests
    SOURCES editor/EditorWindowTest.cpp
    LABELS gui)

# The editor of the built bundle, through JUCE's VST3 hosting, with the simulated USB unit
# preloaded in place of hidapi (as vst3_usb_e2e_tests) and in a network namespace of its
# own. The about-box case clicks with xdotool on the test's display.
tk4_add_preloaded_host_test(vst3_editor_tests host/EditorHostTest.cpp TK4USB0002 "host;gui")

# A click that the message thread took off the display connection before the loop
# dispatched it, in the editor's windows: a host's and the standalone program's. XTest
# moves and clicks the pointer, on a display of the test's own: on the run's shared one,
# other tests' windows and pointer moves would take its clicks.
add_executable(editor_click_tests
    editor/QueuedXEventWakeTest.cpp
    support/FrameworkConnection.cpp
    support/XTestPointer.cpp)
target_link_libraries(editor_click_tests PRIVATE tk4_standalone_app X11::Xtst tk4_test_main)
string(COMPARE NOTEQUAL "${TK4_SANITIZE}" "" sanitized)
target_compile_definitions(editor_click_tests PRIVATE TK4_SANITIZED=${sanitized})
add_test(NAME editor_click_tests
    COMMAND xvfb-run -a -s "-screen 0 1920x1200x24 -nolisten tcp"
        ${CMAKE_CURRENT_SOURCE_DIR}/support/with-xsettings.sh $<TARGET_FILE:editor_click_tests>)
set_tests_properties(editor_click_tests PROPERTIES TIMEOUT 600 LABELS gui)

# The editor window on a real processor, with fakes of the link and the device manager
# for the status timer; GUI initialised, run under Xvfb in CI.
tk4_add_test(editor_window_tests
    SOURCES ${CMAKE_SOURCE_DIR}/tests/editor/EditorWindowTest.cpp
    LABELS gui)

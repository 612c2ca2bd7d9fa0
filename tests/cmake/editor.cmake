# The editor's look-and-feels and set-up helpers, checked on rendered pixels. They run
# with JUCE's GUI initialised; CI runs them under Xvfb (scripts/test-all.sh).
tk4_add_test(editor_toolkit_tests
    SOURCES
        ${CMAKE_SOURCE_DIR}/tests/editor/KnobLookAndFeelTest.cpp
        ${CMAKE_SOURCE_DIR}/tests/editor/ButtonLookAndFeelTest.cpp
        ${CMAKE_SOURCE_DIR}/tests/editor/ComboBoxLookAndFeelTest.cpp
        ${CMAKE_SOURCE_DIR}/tests/editor/TabLookAndFeelTest.cpp
        ${CMAKE_SOURCE_DIR}/tests/editor/WidgetsTest.cpp
    LABELS gui)

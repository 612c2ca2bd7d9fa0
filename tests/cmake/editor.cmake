# The editor's look-and-feels and set-up helpers, checked on rendered pixels. They run
# with JUCE's GUI initialised; CI runs them under Xvfb (scripts/test-all.sh).
tk4_add_test(editor_toolkit_tests
    SOURCES
        editor/KnobLookAndFeelTest.cpp
        editor/ButtonLookAndFeelTest.cpp
        editor/ComboBoxLookAndFeelTest.cpp
        editor/TabLookAndFeelTest.cpp
        editor/WidgetsTest.cpp
    LABELS gui)

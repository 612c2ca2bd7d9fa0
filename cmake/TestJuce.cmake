# The tests' own JUCE configuration: VST3 hosting and modal loops on. Compiled once
# and shared by every test program that hosts the built bundle or pumps a dialog.
add_library(tk4_test_juce STATIC)
target_link_libraries(tk4_test_juce
    PRIVATE
        ${TK4_JUCE_MODULES}
        juce::juce_recommended_config_flags
    PUBLIC
        tk4_juce_options
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
        Threads::Threads)
target_compile_definitions(tk4_test_juce PUBLIC
    JUCE_PLUGINHOST_VST3=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STANDALONE_APPLICATION=1)
_juce_get_module_definitions(tk4_test_juce ON tk4_test_juce_modules)
target_compile_definitions(tk4_test_juce INTERFACE ${tk4_test_juce_modules})

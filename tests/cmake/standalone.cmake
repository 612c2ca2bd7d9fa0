# The standalone program. Its classes are tested in-process under xvfb-run; the built
# program itself is run under X servers that its test starts (with openbox and without
# a window manager) and driven with xdotool, as a user would.
add_executable(standalone_class_tests standalone/StandaloneClassesTest.cpp)
target_link_libraries(standalone_class_tests PRIVATE tk4_standalone_app tk4_test_main)
add_test(NAME standalone_class_tests
    COMMAND xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp"
        ${CMAKE_CURRENT_SOURCE_DIR}/support/with-xsettings.sh $<TARGET_FILE:standalone_class_tests>)
set_tests_properties(standalone_class_tests PROPERTIES TIMEOUT 600 LABELS standalone)

add_executable(standalone_program_tests
    standalone/StandaloneProgramTest.cpp
    standalone/XvfbScreen.cpp
    support/TestProcess.cpp)
target_link_libraries(standalone_program_tests PRIVATE tk4_test_main)
target_compile_definitions(standalone_program_tests PRIVATE
    TK4_STANDALONE_PROGRAM="$<TARGET_FILE:TolvaneTK4Control_Standalone>"
    TK4_XSETTINGS_CONF="${CMAKE_CURRENT_SOURCE_DIR}/support/xsettingsd.conf")
add_dependencies(standalone_program_tests TolvaneTK4Control_Standalone)
add_test(NAME standalone_program_tests COMMAND standalone_program_tests)
set_tests_properties(standalone_program_tests PROPERTIES TIMEOUT 900 LABELS standalone)

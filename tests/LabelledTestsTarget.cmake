# tk4_link_core_e2e_gui_tests builds the program of every test labelled link, core, e2e
# or gui (our threads, the bundle end to end, the editor's GUI), so that a build which
# runs only those, as the ThreadSanitizer run of scripts/test-all.sh does, builds
# nothing else. A test's program is the target of the test's name, or the target that
# its TK4_TEST_PROGRAM property names. CMake reads a test's properties only in the
# directory that added it, so every directory that adds tests calls
# tk4_collect_labelled_tests() once; configuring fails when one does not, or when a
# labelled test's program is no target, rather than the run failing later on a program
# that was never built.
add_custom_target(tk4_link_core_e2e_gui_tests)

function(tk4_add_labelled_tests_of_directory)
    get_property(names DIRECTORY PROPERTY TESTS)
    foreach(name IN LISTS names)
        get_test_property(${name} LABELS labels)
        set(wanted FALSE)
        foreach(label IN ITEMS link core e2e gui)
            if(label IN_LIST labels)
                set(wanted TRUE)
            endif()
        endforeach()
        if(NOT wanted)
            continue()
        endif()

        get_test_property(${name} TK4_TEST_PROGRAM program)
        if(NOT program)
            set(program ${name})
        endif()
        if(NOT TARGET ${program})
            message(FATAL_ERROR "Test ${name} (labels ${labels}) runs no target named ${program}: "
                "set its TK4_TEST_PROGRAM property to the target of its program")
        endif()
        add_dependencies(tk4_link_core_e2e_gui_tests ${program})
    endforeach()
    set_property(DIRECTORY PROPERTY TK4_LABELLED_TESTS_COLLECTED TRUE)
endfunction()

# Collects the current directory's tests once all of them are known.
function(tk4_collect_labelled_tests)
    cmake_language(DEFER CALL tk4_add_labelled_tests_of_directory)
endfunction()

function(tk4_check_every_test_directory_collected directory)
    get_property(tests DIRECTORY ${directory} PROPERTY TESTS)
    get_property(collected DIRECTORY ${directory} PROPERTY TK4_LABELLED_TESTS_COLLECTED)
    if(tests AND NOT collected)
        message(FATAL_ERROR "${directory} adds tests but does not call tk4_collect_labelled_tests()")
    endif()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        tk4_check_every_test_directory_collected(${subdirectory})
    endforeach()
endfunction()

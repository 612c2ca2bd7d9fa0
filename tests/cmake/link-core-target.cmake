# tk4_link_core_tests builds every test program of the link and the processor (the
# tests labelled link or core), so that a build which runs only those, as the
# ThreadSanitizer run of scripts/test-all.sh does, builds nothing else. Collected once
# every test of this folder is known; a test whose name is not its program's target
# name is not found here.
function(tk4_add_link_core_tests_target)
    get_property(names DIRECTORY PROPERTY TESTS)
    add_custom_target(tk4_link_core_tests)
    foreach(name IN LISTS names)
        get_test_property(${name} LABELS labels)
        if(NOT labels OR NOT TARGET ${name})
            continue()
        endif()
        if("link" IN_LIST labels OR "core" IN_LIST labels)
            add_dependencies(tk4_link_core_tests ${name})
        endif()
    endforeach()
endfunction()
cmake_language(DEFER CALL tk4_add_link_core_tests_target)

# End-to-end tests: the built VST3 bundle, hosted as a DAW hosts it, working simulated
# units over the LAN and over USB (the in-process part is tests/cmake/processor-e2e.cmake).
# Each program runs in a network namespace of its own (the unit's port 5000, multicast
# DNS, the peer host's veth link).
set(TK4_E2E_DIR ${CMAKE_CURRENT_LIST_DIR})

add_library(tk4_host_e2e_support STATIC ${TK4_E2E_DIR}/HostE2eSupport.cpp)
target_link_libraries(tk4_host_e2e_support PUBLIC tk4_host_support)

# avahi on a second host publishes the unit; the simulated unit answers at its address.
# Needs avahi-daemon and root, as the discovery tests do.
add_executable(vst3_network_e2e_tests ${TK4_E2E_DIR}/NetworkE2eTest.cpp)
target_link_libraries(vst3_network_e2e_tests PRIVATE tk4_host_e2e_support tk4_sim_network_unit tk4_lan_support)
add_test(NAME vst3_network_e2e_tests COMMAND ${TK4_RUN_IN_NETNS} $<TARGET_FILE:vst3_network_e2e_tests>)
set_tests_properties(vst3_network_e2e_tests PROPERTIES TIMEOUT 600 LABELS "host;e2e")

# The simulated USB unit stands in for hidapi inside the plug-in: preloaded into the
# test program only (through env, so that the namespace runner's own tools do not get it).
# tk4_add_preloaded_host_test(NAME SOURCE UNITS LABELS)
function(tk4_add_preloaded_host_test name source units labels)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE tk4_host_e2e_support ${CMAKE_DL_LIBS})
    add_dependencies(${name} tk4_fake_hidapi)
    add_test(NAME ${name}
        COMMAND ${TK4_RUN_IN_NETNS} env "LD_PRELOAD=$<TARGET_FILE:tk4_fake_hidapi>" "TK4SIM_UNITS=${units}"
                $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS "${labels}")
    if(TK4_SANITIZE MATCHES "address")
        # The preloaded library comes before the sanitizer's runtime in the load order.
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::verify_asan_link_order=0")
    endif()
endfunction()

tk4_add_preloaded_host_test(vst3_usb_e2e_tests ${TK4_E2E_DIR}/UsbE2eTest.cpp TK4USB0001 "host;e2e")

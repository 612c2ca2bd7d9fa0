# A whole processor working a simulated USB unit, for the link commands that only the
# editor posts (brightness, restore of the unit's state, network settings). Linked with
# the shared code and the simulated unit in place of hidapi.
tk4_add_test(processor_usb_e2e_tests
    SOURCES processor/ProcessorUsbE2eTest.cpp
    LIBRARIES tk4_fake_hidapi
    LABELS core link e2e)

# Counts the locks and allocations of a parameter change on the changing thread, with
# the C allocator and the pthread lock calls replaced by counting ones; the sanitizers
# replace the same functions, so only the plain builds have it.
if(NOT TK4_SANITIZE)
    tk4_add_test(realtime_parameter_path_tests
        SOURCES processor/RealtimeParameterPathTest.cpp
        LIBRARIES tk4_fake_hidapi ${CMAKE_DL_LIBS}
        LABELS core link)
endif()

# Both sides agree once nothing moves: a whole processor against the simulated USB unit
# and the simulated network unit on port 5000, hence a namespace of its own.
tk4_add_test(unit_agreement_e2e_tests NETNS
    SOURCES processor/UnitAgreementE2eTest.cpp
    LIBRARIES tk4_fake_hidapi tk4_sim_network_unit
    LABELS core link e2e)

# A whole processor working a simulated USB unit, for the link commands that only the
# editor posts (brightness, restore of the unit's state, network settings). Linked with
# the shared code and the simulated unit in place of hidapi.
tk4_add_test(processor_usb_e2e_tests
    SOURCES ${CMAKE_SOURCE_DIR}/tests/processor/ProcessorUsbE2eTest.cpp
    LIBRARIES tk4_fake_hidapi
    LABELS core link e2e)

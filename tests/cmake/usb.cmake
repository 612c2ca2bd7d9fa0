# The unit protocol, the USB HID device and the simulated USB unit.
# Simulated units behind hidapi's C interface. Linked ahead of the shared code it stands
# in for libhidapi-hidraw; preloaded (LD_PRELOAD) it does the same for an unmodified
# program. Plain C++ and threads only, so it never brings a second JUCE along.
add_library(tk4_fake_hidapi SHARED
    support/FakeHidapi.cpp
    support/SimulatedUsbUnit.cpp)
target_include_directories(tk4_fake_hidapi PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} PRIVATE ${HIDAPI_INCLUDE_DIRS})
target_link_libraries(tk4_fake_hidapi PRIVATE Threads::Threads)
set_target_properties(tk4_fake_hidapi PROPERTIES CXX_VISIBILITY_PRESET default)

tk4_add_test(unit_protocol_tests
    SOURCES
        link/UnitProtocolTest.cpp
        link/NetworkInfoTest.cpp
    LABELS link)

tk4_add_test(hid_device_tests
    SOURCES link/HidDeviceTest.cpp
    LIBRARIES tk4_fake_hidapi
    LABELS link usb)

# A program linked with the real libhidapi-hidraw, run with the simulated unit preloaded:
# it must see the units named in the environment and reach the control functions.
add_executable(tk4_hid_preload_probe link/HidPreloadProbe.cpp)
target_link_libraries(tk4_hid_preload_probe PRIVATE PkgConfig::HIDAPI ${CMAKE_DL_LIBS})
add_dependencies(tk4_hid_preload_probe tk4_fake_hidapi)
set(_tk4_preload_env "LD_PRELOAD=$<TARGET_FILE:tk4_fake_hidapi>" "TK4SIM_UNITS=SIM-A,SIM-B")
if(TK4_SANITIZE MATCHES "address")
    # The preloaded library comes before the sanitizer's runtime in the load order.
    list(APPEND _tk4_preload_env "ASAN_OPTIONS=verify_asan_link_order=0")
endif()
add_test(NAME hid_preload_tests COMMAND tk4_hid_preload_probe)
set_tests_properties(hid_preload_tests PROPERTIES
    ENVIRONMENT "${_tk4_preload_env}" TIMEOUT 60 LABELS "link;usb" TK4_TEST_PROGRAM tk4_hid_preload_probe)

# The generated udev rule names the vendor ID that the build gives the code.
add_test(NAME udev_rule_tests
    COMMAND grep -qx "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"${TK4_USB_VENDOR_ID_LOWER}\", TAG+=\"uaccess\"" ${TK4_UDEV_RULE})
set_tests_properties(udev_rule_tests PROPERTIES TIMEOUT 60 LABELS usb)

# The plug-in: one shared-code static library (JUCE and all our code, compiled once
# per build type) that the VST3 module, the tests and the benchmarks link.
include(plugin/PluginIdentity.cmake)

file(GLOB_RECURSE TK4_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/core/*.cpp
    ${CMAKE_SOURCE_DIR}/src/link/*.cpp
    ${CMAKE_SOURCE_DIR}/src/processor/*.cpp
    ${CMAKE_SOURCE_DIR}/src/editor/*.cpp)
target_sources(TolvaneTK4Control PRIVATE ${TK4_SOURCES})
target_include_directories(TolvaneTK4Control PUBLIC ${CMAKE_SOURCE_DIR}/src)

target_link_libraries(TolvaneTK4Control
    PRIVATE
        ${TK4_JUCE_MODULES}
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags
    PUBLIC
        tk4_juce_options
        PkgConfig::HIDAPI
        Threads::Threads)
# The editor hooks Xlib on the framework's display connection (the same libX11 that the
# framework opens at run time).
target_link_libraries(TolvaneTK4Control PRIVATE X11::X11)

# The unit's USB vendor ID, four hexadecimal digits. It sets the ID in the code and in the
# udev rule that lets the logged-in user open the unit: a user with another unit sets only
# this variable.
set(TK4_USB_VENDOR_ID "31A7" CACHE STRING "The unit's USB vendor ID (four hexadecimal digits)")
if(NOT TK4_USB_VENDOR_ID MATCHES "^[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]$")
    message(FATAL_ERROR "TK4_USB_VENDOR_ID must be four hexadecimal digits, not '${TK4_USB_VENDOR_ID}'")
endif()
string(TOLOWER "${TK4_USB_VENDOR_ID}" TK4_USB_VENDOR_ID_LOWER)
target_compile_definitions(TolvaneTK4Control PUBLIC TK4_USB_VENDOR_ID=0x${TK4_USB_VENDOR_ID})
set(TK4_UDEV_RULE ${CMAKE_BINARY_DIR}/udev/70-tolvane-tk4.rules)
configure_file(${CMAKE_SOURCE_DIR}/plugin/udev/70-tolvane-tk4.rules.in ${TK4_UDEV_RULE} @ONLY)
# The standalone program: the framework's standalone client with our own application
# class, on the same shared code. Its classes form a library of their own so that the
# tests can drive them in-process; the entry point is only in the program.
target_compile_definitions(TolvaneTK4Control PUBLIC JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
file(GLOB TK4_STANDALONE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/standalone/*.cpp)
list(FILTER TK4_STANDALONE_SOURCES EXCLUDE REGEX "StandaloneEntry\\.cpp$")
add_library(tk4_standalone_app STATIC ${TK4_STANDALONE_SOURCES})
target_link_libraries(tk4_standalone_app PUBLIC TolvaneTK4Control)
# The program installs its own handler for a lost display connection.
target_link_libraries(tk4_standalone_app PRIVATE X11::X11)
target_sources(TolvaneTK4Control_Standalone PRIVATE ${CMAKE_SOURCE_DIR}/src/standalone/StandaloneEntry.cpp)
target_link_libraries(TolvaneTK4Control_Standalone PRIVATE tk4_standalone_app)

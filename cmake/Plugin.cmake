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

# Everything comes from Debian's packages (scripts/install-deps.sh).
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

find_package(JUCE 7.0.5 CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(HIDAPI REQUIRED IMPORTED_TARGET hidapi-hidraw)
find_package(Threads REQUIRED)
# The standalone program handles a lost display connection through Xlib, the editor hooks
# the framework's display with it, and the GUI tests and benchmarks prepare the virtual
# display with it.
find_package(X11 REQUIRED)

if(TK4_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(TK4_BUILD_BENCHMARKS)
    find_package(benchmark REQUIRED)
endif()

# The JUCE modules of the product. The framework's standalone client needs the audio
# utilities and devices modules to compile; the program opens no device, so no audio
# or MIDI back end and no audio format is built into them.
set(TK4_JUCE_MODULES
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra
    juce::juce_audio_basics
    juce::juce_audio_processors
    juce::juce_audio_devices
    juce::juce_audio_utils)

# The JUCE options every configuration of ours shares.
add_library(tk4_juce_options INTERFACE)
target_compile_definitions(tk4_juce_options INTERFACE
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_USE_XRANDR=1
    JUCE_ALSA=0
    JUCE_JACK=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_USE_WINDOWS_MEDIA_FORMAT=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)
# Consumers of a compiled JUCE library include module headers from here.
target_include_directories(tk4_juce_options INTERFACE ${JUCE_MODULES_DIR})

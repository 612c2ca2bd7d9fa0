# TK4_SANITIZE=address,undefined (or thread) instruments everything, JUCE included,
# so that any report from the tests fails the run.
set(TK4_SANITIZE "" CACHE STRING "Comma-separated sanitizers (address,undefined or thread)")

if(TK4_SANITIZE)
    set(_flags "-fsanitize=${TK4_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all")
    string(APPEND CMAKE_C_FLAGS " ${_flags}")
    string(APPEND CMAKE_CXX_FLAGS " ${_flags}")
    string(APPEND CMAKE_EXE_LINKER_FLAGS " -fsanitize=${TK4_SANITIZE}")
    string(APPEND CMAKE_SHARED_LINKER_FLAGS " -fsanitize=${TK4_SANITIZE}")
    string(APPEND CMAKE_MODULE_LINKER_FLAGS " -fsanitize=${TK4_SANITIZE}")
endif()

# The embedded artwork: every picture parses, fits its button and keeps the house
# colours; the sheet of all pictures goes to build/screenshots/artwork.png.
tk4_add_test(artwork_tests
    SOURCES
        editor/ArtworkTest.cpp
        editor/ArtworkSheet.cpp
    LABELS editor)
target_compile_definitions(artwork_tests PRIVATE TK4_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")

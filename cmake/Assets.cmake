# The editor's SVG artwork, compiled into the shared code so that nothing is read
# from disk at run time. Each file becomes BinaryData::<name>_svg.
file(GLOB TK4_ARTWORK CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.svg)
juce_add_binary_data(TolvaneTK4Assets
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES ${TK4_ARTWORK})
target_link_libraries(TolvaneTK4Control PUBLIC TolvaneTK4Assets)
# JUCE 7.0.5 makes the generated sources depend on the list of files only; an edited
# drawing must be embedded again too.
add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_TolvaneTK4Assets/JuceLibraryCode/BinaryData.h
    DEPENDS ${TK4_ARTWORK}
    APPEND)

# The channel page and the preset strips on a real processor's parameters: attachments,
# mode buttons and titles, presets through the save dialog, and what the strips post to
# a real link. They open windows and dialogs; CI runs them under Xvfb.
get_filename_component(TK4_CHANNEL_PAGE_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

tk4_add_test(channel_page_tests
    SOURCES
        ${TK4_CHANNEL_PAGE_TESTS_DIR}/editor/ChannelPanelTest.cpp
        ${TK4_CHANNEL_PAGE_TESTS_DIR}/editor/ModeControllerTest.cpp
        ${TK4_CHANNEL_PAGE_TESTS_DIR}/editor/PresetPanelTest.cpp
        ${TK4_CHANNEL_PAGE_TESTS_DIR}/support/LinkUnderTest.cpp
    LIBRARIES tk4_fake_hidapi
    LABELS gui)

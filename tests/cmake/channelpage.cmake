# The channel page and the preset strips on a real processor's parameters: attachments,
# mode buttons and titles, presets through the save dialog, and what the strips post to
# a real link. They open windows and dialogs; CI runs them under Xvfb.
tk4_add_test(channel_page_tests
    SOURCES
        editor/ChannelPanelTest.cpp
        editor/ModeControllerTest.cpp
        editor/PresetPanelTest.cpp
        support/LinkUnderTest.cpp
    LIBRARIES tk4_fake_hidapi
    LABELS gui)

# The identity that the framework's plug-in clients and the standalone program read.
# AAX is not built: there is no AAX SDK for Linux.
juce_add_plugin(TolvaneTK4Control
    PRODUCT_NAME "Tolvane TK4 Control"
    COMPANY_NAME "Halvorine Audio"
    VERSION 1.0.3
    PLUGIN_MANUFACTURER_CODE Halv
    PLUGIN_CODE TKQ4
    FORMATS VST3 Standalone
    VST3_CATEGORIES Fx
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE)

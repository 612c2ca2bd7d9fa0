/*
 * Builds the options for the about message box. The title adds the build's version string to the
 * name, and the body is a fixed text of nine elements joined with newlines. The last element ends
 * with the product's web address.
 */
#include "editor/AboutBox.h"

#include "editor/widgets/MessageBoxes.h"

// Defined here and declared extern in the header, so other code can show the same address.
const char* const productWebAddress = "https://www.example.com/tolvane-tk4";

juce::MessageBoxOptions makeAboutBoxOptions()
{
    // Each element becomes one line after joining. The first element is three adjacent literals
    // that the compiler merges into one. The blank elements hold a single space and give empty
    // lines.
    const juce::StringArray lines {
        "The Tolvane TK4 Control software gives you the ability to save and recall settings to the Tolvane TK4 hardware "
        "connected by USB or Network. Tolvane TK4 Control is available in several formats, please choose whichever best "
        "suits your workflow. ",
        " ",
        " Plugin: VST3, AU or AAX ",
        "The Tolvane TK4 Control plugin can be inserted on an audio track as part of your DAW session (some DAWs also "
        "support plugins on clips or mixer channels). The plugin does not have to be on the same track that you use to "
        "route audio to and from your Tolvane TK4 hardware but it probably makes sense to do this just to match your "
        "mental model and save an extra track. The Tolvane TK4 Control plugin allows the digital audio to pass through "
        "unaltered. ",
        " ",
        " Standalone Application ",
        " The standalone version of Tolvane TK4 Control is much the same as the plugin version, except it does not live "
        "on an audio track in your DAW session it is its own application. This also communicates to the hardware by USB "
        "or Network. ",
        " ",
        juce::String (" For more information please visit ") + productWebAddress,
    };

    // JucePlugin_VersionString comes from the plug-in's build settings.
    return makeOkBox (juce::MessageBoxIconType::NoIcon, juce::String ("Tolvane TK4 Control ") + JucePlugin_VersionString,
                      lines.joinIntoString ("\n"));
}

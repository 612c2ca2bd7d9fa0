/*
 * Fills MessageBoxOptions for a box with one button. An explicitly empty buttonText still gets
 * "OK", as does the header's default.
 */
#include "editor/widgets/OkBox.h"

juce::MessageBoxOptions makeOkBox (juce::MessageBoxIconType iconType, const juce::String& title,
                                   const juce::String& message, const juce::String& buttonText,
                                   juce::Component* associatedComponent)
{
    return juce::MessageBoxOptions()
        .withIconType (iconType)
        .withTitle (title)
        .withMessage (message)
        .withButton (buttonText.isEmpty() ? juce::String ("OK") : buttonText)
        .withAssociatedComponent (associatedComponent);
}

/*
 * Keeps the three mode buttons and the processor's "mode" parameter in step. setupButtons puts the
 * buttons on the editor with their artwork and one radio group. A click comes back through
 * modeButtonClicked, which posts the new value through setMode and adjusts the channel page.
 * showMode only mirrors a value that is already set, without notification, so it never feeds back
 * into a click.
 */
#include "editor/ModeController.h"

#include "core/ParameterOperations.h"
#include "core/ParameterStateLifetime.h"
#include "editor/HarmonicEqPanel.h"
#include "editor/widgets/Artwork.h"
#include "editor/widgets/SetUpHelpers.h"

ModeController::ModeController (juce::AudioProcessorValueTreeState& parameterState)
    : state (parameterState)
{
}

ModeController::~ModeController()
{
    // buttonLook is declared after the buttons, so it is destroyed before them; clearing it here
    // stops any button from holding the destroyed look.
    for (auto* button : { &dualMonoButton, &stereoButton, &midSideButton })
        button->setLookAndFeel (nullptr);
}

void ModeController::setupButtons (juce::Component& parent, juce::Button::Listener* listener)
{
    struct ModeButton
    {
        juce::DrawableButton& button;
        const char* normal;
        const char* toggledOn;
    };
    const ModeButton buttons[] { { dualMonoButton, "dual_mono_button_dark_svg", "dual_mono_button_svg" },
                                 { stereoButton, "stereo_button_dark_svg", "stereo_button_svg" },
                                 { midSideButton, "mid_button_dark_svg", "mid_button_svg" } };
    for (const auto& entry : buttons)
    {
        // The "_dark" artwork becomes the normal image and the other the toggled-on one; both
        // drawables are released at the end of each pass.
        const auto normal = makeArtwork (entry.normal), toggledOn = makeArtwork (entry.toggledOn);
        setUpModeButton (entry.button, toggledOn.get(), normal.get(), parent, listener);
        entry.button.setRadioGroupId (radioGroupId);
    }
}

void ModeController::setUpModeButton (juce::DrawableButton& button, const juce::Drawable* toggledOnImage,
                                      const juce::Drawable* normalImage, juce::Component& parent,
                                      juce::Button::Listener* listener)
{
    setUpDrawableButton (button, toggledOnImage, normalImage, nullptr, nullptr, buttonLook, true, listener, parent);
}

void ModeController::setMode (float index)
{
    auto* mode = state.getParameter ("mode");
    if (mode == nullptr)
        return;

    // Snaps the index to a legal value and maps it to 0..1, as setValueNotifyingHost expects; with
    // a range of 0 to 2, index 1 gives 0.5.
    const auto value = mode->convertTo0to1 (mode->getNormalisableRange().snapToLegalValue (index));
    // Runs only while the processor lives; the controller goes with its editor.
    callAsyncWhileAlive (state,
                         [controller = juce::Component::SafePointer<ModeController> (this), mode, value]
                         {
                             // The SafePointer turns null once the controller is deleted, so a
                             // change posted just before the editor closes is dropped.
                             if (controller == nullptr)
                                 return;
                             mode->beginChangeGesture();
                             mode->setValueNotifyingHost (value);
                             mode->endChangeGesture();
                         });
}

bool ModeController::modeButtonClicked (juce::Button& clicked, HarmonicEqPanel& channelPage)
{
    const auto isDualMono = &clicked == &dualMonoButton;
    const auto isStereo = &clicked == &stereoButton;
    if (! isDualMono && ! isStereo && &clicked != &midSideButton)
        return false;

    // The radio group also reports the button that it turned off: that report enables
    // or keeps the second channel and copies too, as the click itself does.
    const auto isOn = clicked.getToggleState();
    if (isOn)
        setMode (isDualMono ? 0.0f : isStereo ? 1.0f : 2.0f);
    // Only Stereo turning on disables the second channel; Stereo turning off leaves it alone, and
    // Dual Mono or Mid Side, on or off, enables it.
    if (! isStereo)
        channelPage.enableSecondChannel();
    else if (isOn)
        channelPage.disableSecondChannel();
    copyLeftParametersToRight (state);
    return true;
}

void ModeController::showMode (int mode, HarmonicEqPanel& channelPage)
{
    juce::DrawableButton* const buttons[] { &dualMonoButton, &stereoButton, &midSideButton };
    // An index outside 0..2 skips the buttons but still reaches the channel page;
    // dontSendNotification keeps modeButtonClicked from running.
    if (mode >= 0 && mode < 3 && ! buttons[mode]->getToggleState())
        buttons[mode]->setToggleState (true, juce::dontSendNotification);
    channelPage.setMode (mode);
}

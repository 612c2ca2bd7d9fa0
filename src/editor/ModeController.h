#pragma once

#include "editor/lookandfeel/TextButtonLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

class HarmonicEqPanel;

// The three channel-mode radio buttons of the header, which write "mode". The buttons
// are children of the editor (one parent makes them one radio group); the controller
// itself is added to the editor with no size and shows nothing.
//
// The editor's part, so that every editor reacts alike:
//   buttonClicked:    modeButtonClicked (*button, channelPage)
//   parameterChanged: for "mode", triggers its AsyncUpdater; nothing more, as it may
//                     run on the audio thread
//   update:           showMode (the value of "mode" now, channelPage)
//   destructor:       stops listening to "mode", then cancels the pending update
class ModeController : public juce::Component
{
public:
    // Message thread. The state must be a live processor's.
    explicit ModeController (juce::AudioProcessorValueTreeState& state);
    ~ModeController() override;

    // Message thread, once: adds the three buttons to parent (radio group 1001) with
    // listener, in the order Dual Mono, Stereo, Mid Side.
    void setupButtons (juce::Component& parent, juce::Button::Listener* listener);
    void setUpModeButton (juce::DrawableButton& button, const juce::Drawable* toggledOnImage,
                          const juce::Drawable* normalImage, juce::Component& parent, juce::Button::Listener* listener);

    // Message thread. Posts the change of "mode" to the choice index (0, 1 or 2), as one
    // change gesture; it does nothing if this controller or the processor is gone by then.
    void setMode (float index);

    // Message thread. The reaction to a click on one of the three buttons: set the mode
    // (when the button is now on), enable or disable the second channel, and copy the
    // left channel onto the right. False, and nothing done, for any other button.
    bool modeButtonClicked (juce::Button& clicked, HarmonicEqPanel& channelPage);

    // Message thread. Shows a mode without changing or copying any parameter: turns its
    // button on without notification and sets the channel page's view.
    void showMode (int mode, HarmonicEqPanel& channelPage);

    juce::DrawableButton& getDualMonoButton() noexcept { return dualMonoButton; }
    juce::DrawableButton& getStereoButton() noexcept { return stereoButton; }
    juce::DrawableButton& getMidSideButton() noexcept { return midSideButton; }

    static constexpr int radioGroupId = 1001;

private:
    juce::DrawableButton dualMonoButton { "dual_mono_button", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize };
    juce::DrawableButton stereoButton { "stereo_button", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize };
    juce::DrawableButton midSideButton { "mid_side_button", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize };
    juce::AudioProcessorValueTreeState& state;
    TextButtonLookAndFeel buttonLook;

    JUCE_DECLARE_NON_COPYABLE (ModeController)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One call per widget for the editor's house style. They keep no state and run on the
// message thread while a panel builds its children. The look-and-feels passed in must
// outlive the widgets that use them.

// Adds the button to the parent, visible; clicking toggles its state.
void setUpTextButton (juce::LookAndFeel& lookAndFeel, juce::Button& button, juce::Button::Listener* listener,
                      juce::Component& parent);

// The button copies the pictures, so the caller may release them right after the call.
// Only offPicture is required; a missing picture falls back to the framework's choice.
void setUpDrawableButton (juce::DrawableButton& button, const juce::Drawable* onPicture,
                          const juce::Drawable* offPicture, const juce::Drawable* offOverPicture,
                          const juce::Drawable* onOverPicture, juce::LookAndFeel& lookAndFeel,
                          bool clickingTogglesState, juce::Button::Listener* listener, juce::Component& parent);

// A rotary knob dragged vertically, with an editable 50 px value box below it, a
// continuous range, whole-number values and the given suffix.
void setUpKnob (juce::Slider& slider, double minimum, double maximum, const juce::String& suffix,
                juce::LookAndFeel& lookAndFeel);

void setUpAndAddKnob (juce::Slider& slider, double minimum, double maximum, const juce::String& suffix,
                      juce::LookAndFeel& lookAndFeel, juce::Component& parent);

// A centred caption that stays above its owner, as wide as the owner, when the owner moves.
void setUpCaption (juce::Label& label, juce::Component& owner, const juce::String& text, juce::Colour colour,
                   juce::Component& parent);

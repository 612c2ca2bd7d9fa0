#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Dark combo boxes and pop-up menus. Each corner of a box's outline is square unless
// the box's own properties "curveTopLeft", "curveTopRight", "curveBottomLeft" or
// "curveBottomRight" are true, so boxes that sit against each other join cleanly.
// Message thread only.
class ComboBoxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // The text shown when nothing is selected: this look's box text colour at half alpha.
    ComboBoxLookAndFeel();
    explicit ComboBoxLookAndFeel (juce::Colour nothingSelectedColour);
    ~ComboBoxLookAndFeel() override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    void drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label) override;

    static constexpr juce::uint32 bodyColour = 0xff3f4040;
    static constexpr float cornerSize = 6.0f;

private:
    juce::Colour nothingSelectedColour;
};

/*
 * Draws dark combo boxes and their pop-up menus. A box's fill is always a fully rounded rectangle
 * in bodyColour. Its black outline rounds only the corners that the box's own properties ask for.
 * The text label keeps clear of the right 30 px, where the arrow is drawn. Placeholder text uses
 * the colour fixed at construction. A menu item is laid out as an icon or tick column, then the
 * text, an optional submenu arrow and a right-aligned shortcut.
 */
#include "editor/lookandfeel/ComboBoxLookAndFeel.h"

namespace
{
bool cornerIsCurved (const juce::ComboBox& box, const char* property)
{
    // A missing property counts as false, so a box that sets none of them gets square outline
    // corners everywhere.
    return (bool) box.getProperties().getWithDefault (property, false);
}
} // namespace

// The colour is looked up on this look itself during construction. It is therefore this look's
// default box text colour at half alpha, not the colour of any particular box.
ComboBoxLookAndFeel::ComboBoxLookAndFeel()
    : nothingSelectedColour (findColour (juce::ComboBox::textColourId).withMultipliedAlpha (0.5f))
{
}

ComboBoxLookAndFeel::ComboBoxLookAndFeel (juce::Colour colour) : nothingSelectedColour (colour) {}

ComboBoxLookAndFeel::~ComboBoxLookAndFeel() = default;

void ComboBoxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (juce::Colour (bodyColour));
    // A one-pixel frame in the menu text colour at 60% alpha.
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.6f));
    g.drawRect (0, 0, width, height);
}

void ComboBoxLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                             bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                             const juce::String& text, const juce::String& shortcutKeyText,
                                             const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        // A separator is a 1 px line across the middle of the item, inset 5 px at each side. For
        // an item 11 px high, 5 rows are removed, so the line lands on row 5, the centre row.
        auto r = area.reduced (5, 0);
        r.removeFromTop (juce::roundToInt ((float) r.getHeight() * 0.5f - 0.5f));
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.3f));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // A colour supplied with the item wins over the menu's text colour.
    const auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    // The highlighted item keeps its own text colour on the highlight.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (colour);
    }
    else
    {
        // Inactive items draw at half alpha.
        g.setColour (colour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    // The horizontal inset is the smaller of 5 and a twentieth of the width: 3 px for an item 60
    // wide, 5 px for one 200 wide.
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    auto font = getPopupMenuFont();
    // The font is capped at the row height divided by 1.3: a row 26 px high allows at most 20 px.
    const auto maxFontHeight = (float) r.getHeight() / 1.3f;
    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);
    g.setFont (font);

    // The icon column is carved out whether or not there is an icon or a tick, so all item texts
    // line up. With a 26 px row it is 20 px wide.
    const auto iconArea = r.removeFromLeft (juce::roundToInt (maxFontHeight)).toFloat();
    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
        // Only a real icon gets the extra gap of half a column. A ticked item without an icon
        // keeps its text at the column edge.
        r.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        // The tick is scaled to fit the icon column, narrowed by a fifth of its width on each
        // side.
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5, 0), true));
    }

    if (hasSubMenu)
    {
        // The arrow's size comes from the ascent of the full popup font, before any shrinking to
        // fit the row.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) r.getCentreY();

        juce::Path arrow;
        arrow.startNewSubPath (x, halfH - arrowH * 0.5f);
        arrow.lineTo (x + arrowH * 0.6f, halfH);
        arrow.lineTo (x, halfH + arrowH * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    r.removeFromRight (3);
    // The text may use only one line, so long names are squeezed or shortened rather than wrapped.
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        // The shortcut shares the text's area but is right-aligned, three quarters of the text
        // height and slightly narrowed.
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void ComboBoxLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                        juce::ComboBox& box)
{
    // The fill is always rounded; square outline corners leave the background showing
    // between the two, which is how boxes joined to a neighbour look.
    g.setColour (juce::Colour (bodyColour));
    g.fillRoundedRectangle (juce::Rectangle<int> (0, 0, width, height).toFloat(), cornerSize);

    juce::Path outline;
    // The outline is inset by half a pixel and made one pixel smaller, so a 1 px stroke stays
    // inside the box on whole pixels. jmax keeps an empty box from producing negative sizes.
    outline.addRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, box.getWidth() - 1),
                                 (float) juce::jmax (0, box.getHeight() - 1), cornerSize, cornerSize,
                                 cornerIsCurved (box, "curveTopLeft"), cornerIsCurved (box, "curveTopRight"),
                                 cornerIsCurved (box, "curveBottomLeft"), cornerIsCurved (box, "curveBottomRight"));
    g.setColour (juce::Colours::black);
    g.strokePath (outline, juce::PathStrokeType (1.0f));

    // The chevron is 14 px wide and 5 px tall, with its point at width - 20. The integer halving
    // means a box 25 px high centres the chevron on y 12.
    const auto centreY = (float) (height / 2);
    juce::Path arrow;
    arrow.startNewSubPath ((float) width - 27.0f, centreY - 2.0f);
    arrow.lineTo ((float) width - 20.0f, centreY + 3.0f);
    arrow.lineTo ((float) width - 13.0f, centreY - 2.0f);
    // A disabled box's arrow fades to 0.2 alpha.
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath (arrow, juce::PathStrokeType (2.0f));
}

void ComboBoxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label leaves a 1 px border and the right 30 px for the arrow: a 150 by 24 box gets a 120
    // by 22 label at (1, 1).
    label.setBounds (1, 1, box.getWidth() - 30, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
    // A minimum scale of 1 means the text is never squeezed horizontally.
    label.setMinimumHorizontalScale (1.0f);
}

void ComboBoxLookAndFeel::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box,
                                                               juce::Label& label)
{
    g.setColour (nothingSelectedColour);
    const auto font = label.getLookAndFeel().getLabelFont (label);
    g.setFont (font);
    const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
    // The line count is the text area's height divided by the font height, with a floor of 1: 22
    // px of height with a 15 px font allows one line.
    g.drawFittedText (box.getTextWhenNothingSelected(), textArea, label.getJustificationType(),
                      juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight())),
                      label.getMinimumHorizontalScale());
}

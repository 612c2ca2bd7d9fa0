/*
 * Draws one sheet with every look-and-feel specimen in fixed states: knobs, text buttons, combo
 * boxes, a painted pop-up menu, tab bars and a divider line. The constructor fills four sections
 * from top to bottom, each at a fixed y. Every look comes from makeLook, so the base class owns it
 * and it outlives the components that use it. Each component goes through place, which also writes
 * the grey note under it. The sheet takes no mouse input, so states set here, such as hover or
 * down, stay as set.
 */
#include "editor/lookandfeel/ButtonLookAndFeel.h"
#include "editor/lookandfeel/ComboBoxLookAndFeel.h"
#include "editor/lookandfeel/KnobLookAndFeel.h"
#include "editor/lookandfeel/TabLookAndFeel.h"
#include "editor/lookandfeel/TextButtonLookAndFeel.h"
#include "editor/widgets/DividerLine.h"
#include "editor/widgets/SetUpHelpers.h"
#include "screenshots/SheetLayout.h"
#include "screenshots/Sheets.h"

namespace
{
// A pop-up menu drawn by the combo-box look, in place: a real menu is a window of its
// own that a component snapshot does not contain.
class MenuSpecimen : public juce::Component
{
public:
    explicit MenuSpecimen (juce::LookAndFeel& menuLook) : look (menuLook) {}

    // Paints the menu's background and then each item, straight onto this component's own
    // graphics.
    void paint (juce::Graphics& g) override
    {
        look.drawPopupMenuBackground (g, getWidth(), getHeight());
        struct Item
        {
            const char* text;
            bool separator, active, highlighted, ticked, subMenu;
            const char* shortcut;
        };
        // There is one row for each item state: ticked, highlighted, separator, inactive,
        // sub-menu, and one with a shortcut.
        const Item items[] {
            { "Preset A (ticked)", false, true, false, true, false, "" },
            { "Preset B (highlighted)", false, true, true, false, false, "" },
            { "", true, false, false, false, false, "" },
            { "Inactive item", false, false, false, false, false, "" },
            { "Sub-menu", false, true, false, false, true, "" },
            { "Save", false, true, false, false, false, "Ctrl+S" },
        };
        // The area is inset 4 pixels at top and bottom. Five 24-pixel items plus one 9-pixel
        // separator take 129 pixels; adding 8 gives 137, the height this specimen is given.
        auto area = getLocalBounds().reduced (0, 4);
        // The two trailing nullptrs are the icon and the text colour, so the look uses its own
        // colour.
        for (const auto& item : items)
            look.drawPopupMenuItem (g, area.removeFromTop (item.separator ? 9 : 24), item.separator, item.active,
                                    item.highlighted, item.ticked, item.subMenu, item.text, item.shortcut, nullptr,
                                    nullptr);
    }

private:
    // The look is held by reference and must outlive this component; the sheet's makeLook storage
    // provides that.
    juce::LookAndFeel& look;
};

class LookAndFeelSheet : public SheetLayout
{
public:
    // The sections start at y 0, 560, 680 and 850. The last knob row ends at 520, and the menu
    // ends at 886 + 137 = 1023, inside the height of 1060.
    LookAndFeelSheet() : SheetLayout (1100, 1060)
    {
        addKnobs();
        addTextButtons (560);
        addComboBoxes (680);
        addMenuTabsAndDivider (850);
    }

private:
    void addKnobs()
    {
        addTitle ("Knobs at 30 of 0 to 100: enabled (left), disabled (right)", 20, 8);
        struct Band
        {
            const char* name;
            juce::uint32 colour;
        };
        const Band bands[] { { "white", 0xffffffff }, { "low", 0xfff3818f }, { "mid", 0xff5cc0b1 },
                             { "high", 0xffd3b8d9 } };
        struct Mode
        {
            const char* caption;
            KnobArcMode mode;
        };
        const Mode modes[] { { "FROM END", KnobArcMode::FromEnd }, { "FROM START", KnobArcMode::FromStart },
                             { "FROM CENTRE", KnobArcMode::FromCentre }, { "NONE", KnobArcMode::None } };

        // There is one row per band, 120 pixels apart. Each row's label and knobs take that band's
        // colour.
        for (int row = 0; row < 4; ++row)
        {
            auto rowLabel = std::make_unique<juce::Label> (juce::String(), bands[row].name);
            rowLabel->setColour (juce::Label::textColourId, juce::Colour (bands[row].colour));
            place (std::move (rowLabel), { 10, 90 + row * 120, 70, 24 }, {});

            // Columns 0 to 3 are enabled and columns 4 to 7 are disabled. Both groups use the four
            // arc modes in the same order, through column % 4.
            for (int column = 0; column < 8; ++column)
            {
                const auto enabled = column < 4;
                const auto colour = juce::Colour (bands[row].colour);
                // Each knob gets its own look instance, built from its row's colour and its
                // column's arc mode.
                auto& look = makeLook<KnobLookAndFeel> (colour, modes[column % 4].mode);
                auto knob = std::make_unique<juce::Slider>();
                setUpAndAddKnob (*knob, 0.0, 100.0, " dB", look, *this);
                // The value is 30 on the 0 to 100 range, as the title says.
                knob->setValue (30.0, juce::dontSendNotification);
                knob->setEnabled (enabled);
                // Disabled knobs are shifted 30 pixels to the right to open a gap between the
                // groups. For example, column 4 sits at 90 + 480 + 30 = 600.
                auto& placed = place (std::move (knob), { 90 + column * 120 + (enabled ? 0 : 30), 60 + row * 120, 100, 100 }, {});

                // Only the first row has captions. There is one per column, so the disabled group
                // is captioned too.
                if (row == 0)
                {
                    auto caption = std::make_unique<juce::Label>();
                    setUpCaption (*caption, placed, modes[column % 4].caption, juce::Colours::white, *this);
                    caption->setEnabled (enabled);
                    // setUpCaption places the caption relative to the knob. Passing its current
                    // bounds to place keeps that position, and adopt does not add it again if it
                    // already has a parent.
                    const auto bounds = caption->getBounds();
                    place (std::move (caption), bounds, {});
                }
            }
        }
    }

    void addTextButtons (int y)
    {
        addTitle ("Text buttons", 20, y);
        auto& textLook = makeLook<TextButtonLookAndFeel>();
        auto& connectLook = makeLook<ConnectButtonLookAndFeel>();
        auto& plainLook = makeLook<ButtonLookAndFeel>();
        struct Specimen
        {
            const char* note;
            juce::LookAndFeel* look;
            juce::Button::ButtonState state;
            bool toggled, enabled;
            int edges;
        };
        // There are nine specimens at 100-pixel steps from x 40. The loop leaves x at 940, where
        // the joined pair starts.
        const Specimen specimens[] {
            { "normal", &textLook, juce::Button::buttonNormal, false, true, 0 },
            { "hover", &textLook, juce::Button::buttonOver, false, true, 0 },
            { "down", &textLook, juce::Button::buttonDown, false, true, 0 },
            { "toggled", &textLook, juce::Button::buttonNormal, true, true, 0 },
            { "toggled hover", &textLook, juce::Button::buttonOver, true, true, 0 },
            { "disabled", &textLook, juce::Button::buttonNormal, false, false, 0 },
            { "toggled disabled", &textLook, juce::Button::buttonNormal, true, false, 0 },
            { "connect toggled", &connectLook, juce::Button::buttonNormal, true, true, 0 },
            { "no background", &plainLook, juce::Button::buttonNormal, true, true, 0 },
        };
        auto x = 40;
        for (const auto& s : specimens)
        {
            auto button = std::make_unique<juce::TextButton> ("IN");
            setUpTextButton (*s.look, *button, nullptr, *this);
            button->setToggleState (s.toggled, juce::dontSendNotification);
            button->setEnabled (s.enabled);
            button->setConnectedEdges (s.edges);
            // setState fixes the drawn state directly. Since the sheet ignores the mouse, "hover"
            // and "down" stay as they are.
            button->setState (s.state);
            place (std::move (button), { x, y + 36, 50, 50 }, s.note);
            x += 100;
        }

        // Two arrows joined along their shared edge, as the preset strip's pair.
        auto left = std::make_unique<juce::TextButton> ("<");
        auto right = std::make_unique<juce::TextButton> (">");
        setUpTextButton (textLook, *left, nullptr, *this);
        setUpTextButton (textLook, *right, nullptr, *this);
        left->setConnectedEdges (juce::Button::ConnectedOnRight);
        right->setConnectedEdges (juce::Button::ConnectedOnLeft);
        place (std::move (left), { x, y + 36, 40, 50 }, {});
        // Only the right button carries the note, so one label covers the pair.
        place (std::move (right), { x + 40, y + 36, 40, 50 }, "connected pair");
    }

    void addComboBoxes (int y)
    {
        addTitle ("Combo boxes", 20, y);
        auto& look = makeLook<ComboBoxLookAndFeel>();
        auto& redLook = makeLook<ComboBoxLookAndFeel> (juce::Colour (0xffff0000));
        struct Specimen
        {
            const char* note;
            juce::LookAndFeel* look;
            // These property names are set to true on each box's properties, one per listed
            // corner.
            std::vector<const char*> curved;
            bool selected, enabled;
        };
        const std::vector<Specimen> specimens {
            { "no corner properties", &look, {}, true, true },
            { "all four (scale box)", &look, { "curveTopLeft", "curveTopRight", "curveBottomLeft", "curveBottomRight" }, true, true },
            { "left pair (device box)", &look, { "curveTopLeft", "curveBottomLeft" }, true, true },
            { "curveTopRight", &look, { "curveTopRight" }, true, true },
            { "curveBottomRight", &look, { "curveBottomRight" }, true, true },
            { "nothing selected", &look, {}, false, true },
            { "nothing selected, disabled", &look, {}, false, false },
            { "nothing selected, red text", &redLook, { "curveTopLeft", "curveBottomLeft" }, false, true },
            { "disabled", &look, {}, true, false },
        };
        for (size_t i = 0; i < specimens.size(); ++i)
        {
            const auto& s = specimens[i];
            auto box = std::make_unique<juce::ComboBox>();
            box->setLookAndFeel (s.look);
            // Item ids start at 1, so id 1 is "100 %". That is the item selected when a specimen
            // is marked as selected.
            box->addItemList ({ "100 %", "125 %", "150 %" }, 1);
            // This text shows in the specimens that have no selection.
            box->setTextWhenNothingSelected ("No device");
            if (s.selected)
                box->setSelectedId (1, juce::dontSendNotification);
            for (auto* property : s.curved)
                box->getProperties().set (property, true);
            box->setEnabled (s.enabled);
            // Five boxes fit in each row. For example, i = 7 gives column 2 and row 1, which is x
            // 460 and y + 100.
            const auto column = (int) i % 5, row = (int) i / 5;
            place (std::move (box), { 40 + column * 210, y + 36 + row * 64, 170, 26 }, s.note);
        }
    }

    void addMenuTabsAndDivider (int y)
    {
        addTitle ("Pop-up menu", 20, y);
        // The menu gets a fresh combo-box look. Its height of 137 fits the rows that MenuSpecimen
        // paints.
        place (std::make_unique<MenuSpecimen> (makeLook<ComboBoxLookAndFeel>()), { 40, y + 36, 230, 137 }, {});

        addTitle ("Tabs", 330, y);
        auto& tabLook = makeLook<TabLookAndFeel>();
        const char* const notes[] { "front and back", "front under the mouse", "back under the mouse" };
        // Bar 0 shows no hover. Bar 1 hovers tab 0, the current front tab, and bar 2 hovers tab 1,
        // the back tab. This matches the three notes.
        for (int i = 0; i < 3; ++i)
        {
            auto bar = std::make_unique<juce::TabbedButtonBar> (juce::TabbedButtonBar::TabsAtTop);
            bar->setLookAndFeel (&tabLook);
            bar->addTab ("Channels", juce::Colour (0xff2b2b2b), 0);
            bar->addTab ("Settings", juce::Colour (0xff2b2b2b), 1);
            bar->setCurrentTabIndex (0);
            // The bars sit 50 pixels apart, at y + 36, y + 86 and y + 136.
            auto& placed = place (std::move (bar), { 360, y + 36 + i * 50, 300, 30 }, notes[i]);
            if (i > 0)
                placed.getTabButton (i - 1)->setState (juce::Button::buttonOver);
        }

        addTitle ("Divider line", 720, y);
        place (std::make_unique<DividerLine>(), { 750, y + 36, 300, 25 }, "25 px high");
    }
};
} // namespace

// Each call builds a new sheet with its own looks and components.
std::unique_ptr<juce::Component> createLookAndFeelSheet()
{
    return std::make_unique<LookAndFeelSheet>();
}

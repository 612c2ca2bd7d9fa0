/*
 * Implements the shared base of every sheet. It sets the sheet's size, its opaque background and
 * its refusal of mouse input. It keeps each title, specimen and note in one owned list. On
 * destruction, it clears the look-and-feel of everything in that list.
 */
#include "screenshots/SheetLayout.h"

namespace
{
// Clears the look on this component and, recursively, on all of its children.
void dropLookAndFeels (juce::Component& component)
{
    component.setLookAndFeel (nullptr);
    for (auto* child : component.getChildren())
        dropLookAndFeels (*child);
}
} // namespace

SheetLayout::SheetLayout (int width, int height)
{
    setSize (width, height);
    setOpaque (true);
    // Neither the sheet nor its children receive clicks.
    setInterceptsMouseClicks (false, false);
}

SheetLayout::~SheetLayout()
{
    // Runs before the members are destroyed, so every owned component and its subtree has no look
    // set while the looks are still alive.
    for (auto& component : owned)
        dropLookAndFeels (*component);
}

void SheetLayout::paint (juce::Graphics& g)
{
    // This is the same dark grey used for the tab colours in the look-and-feel sheet.
    g.fillAll (juce::Colour (0xff2b2b2b));
}

void SheetLayout::addTitle (const juce::String& text, int x, int y)
{
    auto title = std::make_unique<juce::Label> (juce::String(), text);
    title->setFont (juce::Font (16.0f, juce::Font::bold));
    title->setColour (juce::Label::textColourId, juce::Colours::white);
    // Every title gets a fixed 400 × 22 box, whatever the length of its text.
    title->setBounds (x, y, 400, 22);
    addAndMakeVisible (*title);
    owned.push_back (std::move (title));
}

void SheetLayout::adopt (std::unique_ptr<juce::Component> component, juce::Rectangle<int> bounds,
                         const juce::String& note)
{
    // Some set-up helpers take the sheet and may already have added the component; it is added
    // only when it has no parent.
    if (component->getParentComponent() == nullptr)
        addAndMakeVisible (*component);
    component->setBounds (bounds);
    if (note.isNotEmpty())
    {
        auto label = std::make_unique<juce::Label> (juce::String(), note);
        label->setFont (juce::Font (12.0f));
        label->setJustificationType (juce::Justification::centredTop);
        label->setColour (juce::Label::textColourId, juce::Colour (0xff7f7f7f));
        // The note is 20 pixels wider than its specimen on each side and starts 2 pixels below it.
        // For example, bounds at x 40 with width 50 give a label from x 20 to 110.
        label->setBounds (bounds.getX() - 20, bounds.getBottom() + 2, bounds.getWidth() + 40, 16);
        addAndMakeVisible (*label);
        owned.push_back (std::move (label));
    }
    // The component is stored after its note label. Both stay in the owned list until the sheet is
    // destroyed.
    owned.push_back (std::move (component));
}

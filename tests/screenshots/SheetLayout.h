#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

// The base of a sheet: the editor's background, section titles and a grey note under
// each specimen, and ownership of everything placed on it. Specimens are frozen in the
// state they were given: the sheet takes no mouse input, so the pointer of the screen
// cannot turn a "normal" button into a hovered one.
class SheetLayout : public juce::Component
{
public:
    SheetLayout (int width, int height);
    ~SheetLayout() override;

    void paint (juce::Graphics& g) override;

protected:
    // Takes over the component, places it and writes the note under it.
    template <typename ComponentType>
    ComponentType& place (std::unique_ptr<ComponentType> component, juce::Rectangle<int> bounds,
                          const juce::String& note)
    {
        auto& placed = *component;
        adopt (std::move (component), bounds, note);
        return placed;
    }
    void addTitle (const juce::String& text, int x, int y);

    // Look-and-feels live in the sheet's base, so they outlive every component using them.
    template <typename Look, typename... Args>
    Look& makeLook (Args&&... args)
    {
        auto look = std::make_unique<Look> (std::forward<Args> (args)...);
        auto& made = *look;
        looks.push_back (std::move (look));
        return made;
    }

private:
    void adopt (std::unique_ptr<juce::Component> component, juce::Rectangle<int> bounds, const juce::String& note);

    std::vector<std::unique_ptr<juce::LookAndFeel>> looks;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

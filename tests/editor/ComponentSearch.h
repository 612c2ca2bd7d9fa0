#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Finds the components a user would see by name or kind, so tests reach them as the
// editor builds them. Message thread.
namespace testing_support
{
// The first direct child of that name and type, or null.
template <typename ComponentType>
ComponentType* findChildNamed (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            if (auto* found = dynamic_cast<ComponentType*> (child))
                return found;
    return nullptr;
}

// The first component of that type below parent (depth first) that passes the test.
template <typename ComponentType, typename Predicate>
ComponentType* findDescendant (juce::Component& parent, Predicate&& matches)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<ComponentType*> (child); found != nullptr && matches (*found))
            return found;
        if (auto* below = findDescendant<ComponentType> (*child, matches))
            return below;
    }
    return nullptr;
}
} // namespace testing_support

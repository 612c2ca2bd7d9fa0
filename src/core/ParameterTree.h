#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

// The framework's names for a parameter's child of the parameter state tree, which the
// plug-in state and the preset files both carry: <PARAM id="..." value="..."/>.
namespace parameter_tree
{
inline const juce::Identifier nodeType { "PARAM" };
inline const juce::Identifier idKey { "id" };
inline const juce::Identifier valueKey { "value" };

// A value text from outside (a host's state, a preset file) as a number: decimal in any
// locale, surrounded by blanks at most; nothing for any other text and for NaN.
std::optional<double> readValue (const juce::String& text);
} // namespace parameter_tree

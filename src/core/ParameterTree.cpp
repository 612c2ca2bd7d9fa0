/*
 * Turns a value text into a number with std::from_chars, which ignores the locale, after trimming
 * blanks.
 */
#include "core/ParameterTree.h"

#include <charconv>
#include <cmath>

namespace parameter_tree
{
std::optional<double> readValue (const juce::String& text)
{
    const auto utf8 = text.trim().toStdString();
    const auto* first = utf8.data();
    const auto* last = first + utf8.size();
    // from_chars refuses a leading plus, so one is skipped; "++1" still fails.
    if (first != last && *first == '+')
        ++first;

    double value = 0.0;
    const auto [end, error] = std::from_chars (first, last, value);
    if (first == last || error != std::errc() || end != last || std::isnan (value))
        return std::nullopt;
    return value;
}
} // namespace parameter_tree

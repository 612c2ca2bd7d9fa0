/*
 * Keeps a process-wide registry, under one mutex, that maps each live parameter state to a weak
 * token. Each lifetime object owns its token's only shared pointer. tokenFor therefore gives an
 * expired weak pointer once that object is destroyed, or an empty one when the state was never
 * registered.
 */
#include "core/ParameterStateLifetime.h"

#include <map>
#include <mutex>

namespace
{
std::mutex registryMutex;
std::map<const juce::AudioProcessorValueTreeState*, std::weak_ptr<void>>& registry()
{
    // A function-local static is constructed on first use, so its use does not depend on the
    // start-up order of static objects in other files.
    static std::map<const juce::AudioProcessorValueTreeState*, std::weak_ptr<void>> map;
    return map;
}
} // namespace

ParameterStateLifetime::ParameterStateLifetime (const juce::AudioProcessorValueTreeState& s)
    : state (s), token (std::make_shared<int> (0))
{
    const std::lock_guard<std::mutex> lock (registryMutex);
    // Registering the same state again replaces the earlier token.
    registry()[&state] = token;
}

ParameterStateLifetime::~ParameterStateLifetime()
{
    const std::lock_guard<std::mutex> lock (registryMutex);
    registry().erase (&state);
}

std::weak_ptr<void> ParameterStateLifetime::tokenFor (const juce::AudioProcessorValueTreeState& s)
{
    const std::lock_guard<std::mutex> lock (registryMutex);
    const auto found = registry().find (&s);
    return found != registry().end() ? found->second : std::weak_ptr<void>();
}

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Tells a call posted to the message thread whether the parameter state it was posted
// for still exists. The processor holds one for its parameter state, declared after
// it, so the token expires before the state is destroyed.
class ParameterStateLifetime
{
public:
    explicit ParameterStateLifetime (const juce::AudioProcessorValueTreeState& state);
    ~ParameterStateLifetime();

    // Any thread. Expired (or empty) when no live processor owns this state.
    static std::weak_ptr<void> tokenFor (const juce::AudioProcessorValueTreeState& state);

private:
    const juce::AudioProcessorValueTreeState& state;
    std::shared_ptr<void> token;

    JUCE_DECLARE_NON_COPYABLE (ParameterStateLifetime)
};

// Posts fn to the message thread; it runs only while state's owner is alive.
template <typename Fn>
void callAsyncWhileAlive (const juce::AudioProcessorValueTreeState& state, Fn&& fn)
{
    juce::MessageManager::callAsync ([alive = ParameterStateLifetime::tokenFor (state), fn = std::forward<Fn> (fn)]() mutable
                                     {
                                         if (auto lock = alive.lock())
                                             fn();
                                     });
}

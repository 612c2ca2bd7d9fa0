#pragma once

#include <juce_core/juce_core.h>

// A text that one thread writes while others read it. The lock is held only for the
// copy, never while the caller uses the result.
class LockedString
{
public:
    LockedString() = default;

    void set (const juce::String& newValue)
    {
        const juce::ScopedLock sl (lock);
        value = newValue;
    }

    void clear()
    {
        const juce::ScopedLock sl (lock);
        value.clear();
    }

    juce::String get() const
    {
        const juce::ScopedLock sl (lock);
        return value;
    }

private:
    juce::String value;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (LockedString)
};

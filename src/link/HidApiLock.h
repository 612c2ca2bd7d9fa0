#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

// hidapi keeps process-wide state (its last error text) that initialisation, enumeration
// and opening free and replace without a lock of their own. Every instance of the plug-in
// in one process shares it, so every such call goes through this one lock.
std::mutex& hidApiLock();

// Initialises hidapi once per process, under the lock.
void initialiseHidApiOnce();

// hidapi's text for the last failed process-wide call; the caller holds the lock.
juce::String lastHidApiError();

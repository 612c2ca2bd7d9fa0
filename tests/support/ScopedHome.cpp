/*
 * Swaps parts of the process environment for a test. ScopedEnvironmentVariable saves a variable's
 * old value, or its absence, and puts it back at destruction. ScopedHome uses two of them to point
 * HOME and XDG_CONFIG_HOME into a randomly named folder under the temp directory, which it deletes
 * at the end.
 */
#include "support/ScopedHome.h"

#include <cstdlib>

namespace testing_support
{
ScopedEnvironmentVariable::ScopedEnvironmentVariable (const char* variableName, const std::optional<std::string>& value)
    : name (variableName)
{
    if (const char* old = std::getenv (variableName))
        previous = old;

    if (value.has_value())
        ::setenv (variableName, value->c_str(), 1);
    else
        ::unsetenv (variableName);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    if (previous.has_value())
        ::setenv (name.c_str(), previous->c_str(), 1);
    else
        ::unsetenv (name.c_str());
}

ScopedHome::ScopedHome()
    : home (juce::File::getSpecialLocation (juce::File::tempDirectory)
                .getNonexistentChildFile ("tk4-home-" + juce::String (juce::Random::getSystemRandom().nextInt64()), {}, false))
{
    home.createDirectory();
    homeVariable.emplace ("HOME", home.getFullPathName().toStdString());
    configVariable.emplace ("XDG_CONFIG_HOME", getConfig().getFullPathName().toStdString());
}

ScopedHome::~ScopedHome()
{
    // The variables are restored in the reverse order of setting them, before the folder is
    // removed.
    configVariable.reset();
    homeVariable.reset();
    home.deleteRecursively();
}

juce::File ScopedHome::getSettingsFolder() const
{
    return getConfig().getChildFile ("Halvorine_Audio").getChildFile ("Tolvane_TK4_Control");
}
} // namespace testing_support

#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace testing_support
{
// Sets (or, with no value, unsets) an environment variable for the fixture's lifetime.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* variableName, const std::optional<std::string>& value);
    ~ScopedEnvironmentVariable();

private:
    std::string name;
    std::optional<std::string> previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedEnvironmentVariable)
};

// A fresh, empty home folder for the fixture's lifetime: HOME points at it and
// XDG_CONFIG_HOME at its ".config", so whatever the program keeps per user lands
// inside it. Everything is removed, and the variables restored, at destruction.
class ScopedHome
{
public:
    ScopedHome();
    ~ScopedHome();

    juce::File getHome() const { return home; }
    juce::File getConfig() const { return home.getChildFile (".config"); }
    // Where the global settings of this program live under this home.
    juce::File getSettingsFolder() const;
    juce::File getSettingsFile() const { return getSettingsFolder().getChildFile ("settings.xml"); }

private:
    juce::File home;
    std::optional<ScopedEnvironmentVariable> homeVariable;
    std::optional<ScopedEnvironmentVariable> configVariable;

    JUCE_DECLARE_NON_COPYABLE (ScopedHome)
};
} // namespace testing_support

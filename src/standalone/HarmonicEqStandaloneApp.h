#pragma once

#include "standalone/HarmonicEqStandaloneWindow.h"
#include "standalone/QuitSignals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The standalone program: one processor and its editor in a window of its own, no
// audio or MIDI device, and a per-user properties file with the window's position and
// the processor's state at quit.
class HarmonicEqStandaloneApp : public juce::JUCEApplication
{
public:
    HarmonicEqStandaloneApp();

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    virtual juce::HarmonicEqStandaloneWindow* createWindow (const juce::String& title,
                                                           juce::Colour backgroundColour,
                                                           juce::PropertySet* settings);

    // The properties file's options: the framework's file, kept in the user's
    // configuration folder ($XDG_CONFIG_HOME, else ~/.config) / "Tolvane TK4 Control".
    static juce::PropertiesFile::Options makePropertiesOptions (const juce::String& applicationName);

    juce::HarmonicEqStandaloneWindow* getMainWindow() const noexcept { return mainWindow.get(); }
    juce::ApplicationProperties& getProperties() noexcept { return appProperties; }

private:
    juce::ApplicationProperties appProperties;
    std::unique_ptr<juce::HarmonicEqStandaloneWindow> mainWindow;
    juce::String appName;
    std::unique_ptr<QuitSignals> quitSignals;
};

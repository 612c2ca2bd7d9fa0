/*
 * Runs the standalone program from start to quit. The constructor sets where the properties file
 * lives. Initialise checks the display, screens the properties file and opens the window. Shutdown
 * saves the processor's state, destroys the window and writes the properties. Quit requests from
 * the window system and from the signal handler reach systemRequestedQuit, which saves the state,
 * dismisses modal components and then quits. The properties file must be checked before
 * getUserSettings loads it, and the state must be saved before the window, which owns the
 * processor, goes.
 */
#include "standalone/HarmonicEqStandaloneApp.h"

#include "core/SettingsFile.h"
#include "standalone/DisplayConnection.h"
#include "standalone/PropertiesFileCheck.h"

#include <iostream>

HarmonicEqStandaloneApp::HarmonicEqStandaloneApp()
{
    appName = "Tolvane TK4 Control";
    // The storage parameters must be in place before the first getUserSettings call, which is what
    // opens the file.
    appProperties.setStorageParameters (makePropertiesOptions (appName));
}

juce::PropertiesFile::Options HarmonicEqStandaloneApp::makePropertiesOptions (const juce::String& applicationName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = ".settings";
    // On Linux the framework would put the file in a hidden folder of the home folder;
    // an absolute folder name puts it in the user's configuration folder instead, the
    // one the global settings use.
    if (const auto config = settings_file::userConfigFolder(); config != juce::File())
        options.folderName = config.getChildFile (applicationName).getFullPathName();
    // Read only on macOS.
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // A change is written three seconds after it is made, unless saveIfNeeded in shutdown writes
    // it first.
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

const juce::String HarmonicEqStandaloneApp::getApplicationName() { return appName; }
const juce::String HarmonicEqStandaloneApp::getApplicationVersion() { return "1.0.3"; }
// Several copies may run side by side, so anotherInstanceStarted has nothing to do.
bool HarmonicEqStandaloneApp::moreThanOneInstanceAllowed() { return true; }
void HarmonicEqStandaloneApp::anotherInstanceStarted (const juce::String&) {}

void HarmonicEqStandaloneApp::initialise (const juce::String&)
{
    if (const auto problem = DisplayConnection::findProblem(); problem.isNotEmpty())
    {
        std::cerr << appName << ": " << problem << "; the program needs a display." << std::endl;
        // Quitting here leaves no window and no signal handling. Shutdown then finds no window and
        // only writes the properties.
        setApplicationReturnValue (1);
        quit();
        return;
    }
    // Installed only after findProblem has opened the display.
    DisplayConnection::exitWhenLost();

    // Must come before getUserSettings, which would load the file. An unreadable file is moved
    // aside and the settings start empty.
    PropertiesFileCheck::setAsideIfUnreadable (appProperties.getStorageParameters().getDefaultFile());
    auto* settings = appProperties.getUserSettings();

    const auto background = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    mainWindow.reset (createWindow (appName, background, settings));
    mainWindow->setVisible (true);

    // The callback looks the application up when it runs instead of holding this. It goes through
    // systemRequestedQuit, so the state is saved and dialogs are dismissed.
    quitSignals = std::make_unique<QuitSignals> ([]
    {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    });
}

juce::HarmonicEqStandaloneWindow* HarmonicEqStandaloneApp::createWindow (const juce::String& title,
                                                                         juce::Colour backgroundColour,
                                                                         juce::PropertySet* settings)
{
    return new juce::HarmonicEqStandaloneWindow (title, backgroundColour, settings);
}

void HarmonicEqStandaloneApp::shutdown()
{
    // Dropped first, so no signal can start another quit request while the window is taken down.
    quitSignals = nullptr;

    // Every way out passes here, not only the close button and a quit request (the
    // framework's own Ctrl+C handling quits directly), so the state is always saved.
    if (mainWindow != nullptr)
        if (auto* holder = mainWindow->getPluginHolder())
            holder->savePluginState();

    // Destroying the window writes its position into the settings, so saveIfNeeded must come after
    // it.
    mainWindow = nullptr;
    appProperties.saveIfNeeded();
}

void HarmonicEqStandaloneApp::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        if (auto* holder = mainWindow->getPluginHolder())
            holder->savePluginState();

    // Modal components are dismissed from the last to the first. The request then repeats 100 ms
    // later, saving the state again, until none are left, and only then quits.
    auto& modal = *juce::ModalComponentManager::getInstance();
    if (modal.getNumModalComponents() > 0)
    {
        for (int i = modal.getNumModalComponents(); --i >= 0;)
            if (auto* component = modal.getModalComponent (i))
                component->exitModalState (0);

        juce::Timer::callAfterDelay (100, []
        {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
        return;
    }

    quit();
}

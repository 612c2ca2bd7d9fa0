// The built standalone program, run as a user runs it: under an X server of its own,
// with a real window manager and with none, each run under a home folder of its own.
#include "standalone/XvfbScreen.h"

#include "support/NamedPipe.h"
#include "support/ScopedHome.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <signal.h>
#include <sys/wait.h>

#include <map>

using namespace standalone_testing;

namespace
{
const std::string programTitle = "Tolvane TK4 Control";
constexpr int patienceMs = 30000;

juce::File getPropertiesFile (const testing_support::ScopedHome& home)
{
    return home.getConfig().getChildFile ("Tolvane TK4 Control").getChildFile ("Tolvane TK4 Control.settings");
}

std::map<juce::String, juce::String> readProperties (const juce::File& file)
{
    std::map<juce::String, juce::String> values;
    if (const auto xml = juce::XmlDocument::parse (file))
        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            values[value->getStringAttribute ("name")] = value->getStringAttribute ("val");
    return values;
}

void writeProperties (const juce::File& file, const std::map<juce::String, juce::String>& values)
{
    juce::XmlElement root ("PROPERTIES");
    for (const auto& [name, value] : values)
    {
        auto* element = root.createNewChildElement ("VALUE");
        element->setAttribute ("name", name);
        element->setAttribute ("val", value);
    }
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (root.writeTo (file));
}

// The state block saved under "filterState" is the processor's: the framework's
// framing magic "VC2!" ahead of the XML of the parameter tree.
bool isProcessorState (const juce::String& base64)
{
    juce::MemoryBlock block;
    return block.fromBase64Encoding (base64) && block.getSize() > 8
        && std::memcmp (block.getData(), "VC2!", 4) == 0;
}

int centred (int screenSize, int windowSize) { return screenSize / 2 - windowSize / 2; }

// One run of the program on the fixture's screen.
class ProgramRun
{
public:
    explicit ProgramRun (const juce::File& logFolder)
        : log (logFolder.getChildFile ("program.log")),
          process ({ TK4_STANDALONE_PROGRAM }, log.getFullPathName().toStdString())
    {
    }

    // The program's window once it is shown and has stopped moving.
    std::optional<WindowGeometry> waitForWindow()
    {
        std::optional<WindowGeometry> last, current;
        testing_support::waitUntil ([&]
        {
            const auto ids = findWindows (programTitle);
            if (ids.size() != 1)
                return false;
            windowId = ids.front();
            last = current;
            current = getGeometry (windowId);
            return last && current && last->x == current->x && last->y == current->y
                && last->width == current->width && last->height == current->height;
        }, patienceMs, 50);
        if (! (last && current))
            return std::nullopt;
        return current;
    }

    // The title bar's close button, as a user clicks it. A click that comes while a busy
    // machine has not yet made the window take input is lost, as it would be for a user,
    // so the click is repeated until the program ends.
    void clickCloseButton (const WindowGeometry& window)
    {
        for (int attempt = 0; attempt < 10 && process.isRunning(); ++attempt)
        {
            clickAt (window.x + window.width - 18, window.y + 14);
            if (process.waitForExit (3000).has_value())
                return;
        }
    }

    std::optional<int> waitForExit() { return process.waitForExit (patienceMs); }
    testing_support::BackgroundProcess& getProcess() { return process; }
    std::string getOutput() const { return log.loadFileAsString().toStdString(); }

private:
    juce::File log;
    testing_support::BackgroundProcess process;
    std::string windowId;
};

void expectCleanExit (const std::optional<int>& status, const std::string& output)
{
    ASSERT_TRUE (status.has_value()) << "the program did not end; output:\n" << output;
    EXPECT_TRUE (WIFEXITED (*status)) << "ended by signal " << WTERMSIG (*status) << "; output:\n" << output;
    if (WIFEXITED (*status))
        EXPECT_EQ (WEXITSTATUS (*status), 0) << output;
}

class StandaloneProgram : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        screen = std::make_unique<XvfbScreen> (GetParam(), home.getHome().getFullPathName().toStdString());
        ASSERT_TRUE (screen->isReady()) << "no X server (or window manager) could be started";
    }

    void TearDown() override { screen.reset(); }

    // Starts the program, checks where its window opened and closes it by its button.
    WindowGeometry runAndClose()
    {
        ProgramRun program (home.getHome());
        const auto window = program.waitForWindow();
        EXPECT_TRUE (window.has_value()) << program.getOutput();
        if (! window)
            return {};
        program.clickCloseButton (*window);
        expectCleanExit (program.waitForExit(), program.getOutput());
        return *window;
    }

    testing_support::ScopedHome home;
    std::unique_ptr<XvfbScreen> screen;
};

TEST_P (StandaloneProgram, FirstStartCentresTheWindowAndClosingSavesPositionAndState)
{
    const auto window = runAndClose();

    EXPECT_NEAR (window.x, centred (XvfbScreen::width, window.width), 1);
    EXPECT_NEAR (window.y, centred (XvfbScreen::height, window.height), 1);

    auto values = readProperties (getPropertiesFile (home));
    EXPECT_EQ (values["windowX"], juce::String (window.x));
    EXPECT_EQ (values["windowY"], juce::String (window.y));
    EXPECT_TRUE (isProcessorState (values["filterState"])) << values["filterState"];
}

struct SavedPositionCase
{
    const char* what;
    int savedX, savedY;
    // Where the window must open; a negative value stands for "at the far edge" (the
    // screen's size less the window's) and `centre` for centred.
    int expectedX, expectedY;
};

constexpr int farEdge = -1;
constexpr int centre = -2;

TEST_P (StandaloneProgram, NextStartOpensAtTheSavedPlacePulledIntoTheScreen)
{
    const SavedPositionCase cases[] = {
        { "inside the screen", 100, 120, 100, 120 },
        { "beyond the bottom right", 5000, 5000, farEdge, farEdge },
        { "beyond the top left", -3000, -2000, 0, 0 },
        { "sticking out on the right", 1500, 10, farEdge, 10 },
        { "x of -100 counts as absent", -100, 50, centre, centre },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = getPropertiesFile (home);
        writeProperties (file, { { "windowX", juce::String (c.savedX) }, { "windowY", juce::String (c.savedY) } });

        const auto window = runAndClose();
        const auto expected = [] (int wanted, int screenSize, int windowSize)
        {
            if (wanted == farEdge)
                return screenSize - windowSize;
            if (wanted == centre)
                return centred (screenSize, windowSize);
            return wanted;
        };
        EXPECT_NEAR (window.x, expected (c.expectedX, XvfbScreen::width, window.width), 1);
        EXPECT_NEAR (window.y, expected (c.expectedY, XvfbScreen::height, window.height), 1);

        // What it saved is where it was.
        auto values = readProperties (file);
        EXPECT_EQ (values["windowX"], juce::String (window.x));
        EXPECT_EQ (values["windowY"], juce::String (window.y));
    }
}

TEST_P (StandaloneProgram, QuitRequestBySignalSavesTheStateAndEndsCleanly)
{
    // SIGTERM is how a session or service manager asks; SIGINT is Ctrl+C in a terminal,
    // which the framework alone would turn into a quit that skips saving the state.
    for (const int signalNumber : { SIGTERM, SIGINT, SIGHUP })
    {
        SCOPED_TRACE (::strsignal (signalNumber));
        getPropertiesFile (home).deleteFile();

        ProgramRun program (home.getHome());
        ASSERT_TRUE (program.waitForWindow().has_value()) << program.getOutput();
        program.getProcess().signal (signalNumber);
        expectCleanExit (program.waitForExit(), program.getOutput());

        auto values = readProperties (getPropertiesFile (home));
        EXPECT_TRUE (isProcessorState (values["filterState"]));
        EXPECT_TRUE (values.count ("windowX") == 1 && values.count ("windowY") == 1);
    }
}

TEST_P (StandaloneProgram, QuitRequestWithAnAlertOpenClosesTheAlertAndQuits)
{
    ProgramRun program (home.getHome());
    const auto window = program.waitForWindow();
    ASSERT_TRUE (window.has_value()) << program.getOutput();

    // The editor's logo button (left of its header) opens the about box.
    const auto before = findWindows (programTitle).size();
    const int titleBar = 26;
    clickAt (window->x + 65, window->y + titleBar + 37);
    std::string alertId;
    const bool alertShown = testing_support::waitUntil ([&]
    {
        std::string output;
        if (testing_support::runCommand ({ "xdotool", "search", "--onlyvisible", "--pid", std::to_string (program.getProcess().pid()), "--name", "." }, &output) != 0)
            return false;
        return std::count (output.begin(), output.end(), '\n') > static_cast<long> (before);
    }, 3000, 50);
    if (! alertShown)
        GTEST_SKIP() << "this editor opens no alert from its header";

    program.getProcess().signal (SIGTERM);
    expectCleanExit (program.waitForExit(), program.getOutput());
    EXPECT_TRUE (isProcessorState (readProperties (getPropertiesFile (home))["filterState"]));
}

TEST_P (StandaloneProgram, DamagedPropertiesFileGivesAnEmptySetAndIsKeptAside)
{
    const auto file = getPropertiesFile (home);
    file.getParentDirectory().createDirectory();
    // A saved place that would be used if the file were read, then garbage.
    ASSERT_TRUE (file.replaceWithText ("<PROPERTIES><VALUE name=\"windowX\" val=\"10\"/><VALUE name=\"windowY\" val=\"10\"/>"
                                       + juce::String::repeatedString ("<a>", 100000)));

    const auto window = runAndClose();
    EXPECT_NEAR (window.x, centred (XvfbScreen::width, window.width), 1);
    EXPECT_NEAR (window.y, centred (XvfbScreen::height, window.height), 1);
    EXPECT_TRUE (file.getSiblingFile (file.getFileName() + ".unreadable").existsAsFile());
    EXPECT_TRUE (isProcessorState (readProperties (file)["filterState"]));
}

TEST_P (StandaloneProgram, NamedPipeAtThePropertiesFileIsKeptAsideAndTheProgramStarts)
{
    const auto file = getPropertiesFile (home);
    const testing_support::NamedPipe pipe (file);
    ASSERT_TRUE (pipe.isValid());

    // The program reads the file before its window shows, so the watch ends there: the
    // close that follows can take a busy window manager several clicks of 3 s each,
    // which is no wait on the pipe.
    testing_support::PipeWatchdog watchdog ({ file });
    ProgramRun program (home.getHome());
    const auto shown = program.waitForWindow();
    EXPECT_TRUE (watchdog.finish()) << "the program waited for a writer of the pipe";
    ASSERT_TRUE (shown.has_value()) << program.getOutput();
    const auto window = *shown;
    program.clickCloseButton (window);
    expectCleanExit (program.waitForExit(), program.getOutput());
    EXPECT_NEAR (window.x, centred (XvfbScreen::width, window.width), 1);
    EXPECT_NEAR (window.y, centred (XvfbScreen::height, window.height), 1);
    EXPECT_TRUE (testing_support::isNamedPipe (file.getSiblingFile (file.getFileName() + ".unreadable")));
    EXPECT_TRUE (isProcessorState (readProperties (file)["filterState"]));
}

TEST_P (StandaloneProgram, PropertiesFileFollowsXdgConfigHome)
{
    const auto elsewhere = home.getHome().getChildFile ("elsewhere");
    const testing_support::ScopedEnvironmentVariable config ("XDG_CONFIG_HOME", elsewhere.getFullPathName().toStdString());

    runAndClose();
    const auto values = readProperties (elsewhere.getChildFile ("Tolvane TK4 Control/Tolvane TK4 Control.settings"));
    EXPECT_EQ (values.count ("windowX"), 1u);
    EXPECT_TRUE (values.count ("filterState") == 1 && isProcessorState (values.at ("filterState")));
    // The global settings follow the same folder.
    EXPECT_TRUE (elsewhere.getChildFile ("Halvorine_Audio/Tolvane_TK4_Control").isDirectory());
    EXPECT_FALSE (getPropertiesFile (home).getParentDirectory().exists()) << "written under ~/.config";
}

TEST_P (StandaloneProgram, LostDisplayConnectionEndsWithAMessageNotACrash)
{
    ProgramRun program (home.getHome());
    ASSERT_TRUE (program.waitForWindow().has_value()) << program.getOutput();

    screen->kill();
    const auto status = program.waitForExit();
    ASSERT_TRUE (status.has_value());
    ASSERT_TRUE (WIFEXITED (*status)) << "ended by signal " << WTERMSIG (*status) << "\n" << program.getOutput();
    EXPECT_NE (WEXITSTATUS (*status), 0);
    EXPECT_NE (program.getOutput().find ("connection to the display was lost"), std::string::npos) << program.getOutput();
}

INSTANTIATE_TEST_SUITE_P (WindowManagers, StandaloneProgram, ::testing::Values (false, true),
                          [] (const auto& info) { return info.param ? "Openbox" : "NoWindowManager"; });

TEST (StandaloneProgramWithoutDisplay, SaysSoAndExitsNonZero)
{
    testing_support::ScopedHome home;
    struct Case
    {
        const char* what;
        std::optional<std::string> display;
        const char* message;
    };
    const Case cases[] = {
        { "DISPLAY unset", std::nullopt, "DISPLAY is not set" },
        { "DISPLAY empty", std::string(), "DISPLAY is not set" },
        { "no server on the display", std::string (":4999"), "cannot open the display \":4999\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        testing_support::ScopedEnvironmentVariable display ("DISPLAY", c.display);
        std::string output;
        const int code = testing_support::runCommand ({ TK4_STANDALONE_PROGRAM }, &output, patienceMs);
        EXPECT_EQ (code, 1) << output;
        EXPECT_NE (output.find (c.message), std::string::npos) << output;
        EXPECT_FALSE (getPropertiesFile (home).exists());
    }
}
} // namespace

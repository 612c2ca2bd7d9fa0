// The standalone program's classes in-process, on the display that xvfb-run provides.
#include "standalone/BorderedComponentBoundsConstrainer.h"
#include "standalone/HarmonicEqStandaloneApp.h"
#include "standalone/PropertiesFileCheck.h"

#include "support/MessagePump.h"
#include "support/NamedPipe.h"
#include "support/ScopedHome.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
// Writes the bytes to the same probe.settings path under the scoped home on each call, so every
// case replaces the last one; a failed write is recorded as a test failure, but the path is still
// returned.
juce::File makeFile (const testing_support::ScopedHome& home, const juce::MemoryBlock& content)
{
    auto file = home.getHome().getChildFile ("probe.settings");
    EXPECT_TRUE (file.replaceWithData (content.getData(), content.getSize()));
    return file;
}

// Uses the UTF-8 byte count rather than the character count, and leaves out the terminating null,
// so the file holds exactly the string's bytes.
juce::MemoryBlock text (const juce::String& s)
{
    return { s.toRawUTF8(), s.getNumBytesAsUTF8() };
}

// Each case goes to the same path and is checked twice: isReadable must give the expected answer,
// and setAsideIfUnreadable must leave a readable file in place but move an unreadable one beside
// it, so that exactly one of the two paths exists afterwards.
TEST (PropertiesFileCheck, AcceptsTheFrameworksFileAndRejectsDamagedOrHugeOnes)
{
    testing_support::ScopedHome home;
    const auto valid = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                     "  <VALUE name=\"windowX\" val=\"10\"/>\n  <VALUE name=\"filterState\" val=\"3.abc\"/>\n</PROPERTIES>\n");
    juce::MemoryBlock binaryMagic;
    // The framework's binary properties layout (its magic, then a huge value count).
    binaryMagic.append ("PROP", 4);
    binaryMagic.append ("\xff\xff\xff\x7f", 4);
    // A fixed seed of 7 makes every run write the same 4096 bytes, so a failure can be reproduced.
    juce::MemoryBlock random (4096);
    juce::Random (7).fillBitsRandomly (random.getData(), random.getSize());

    struct Case
    {
        const char* what;
        juce::MemoryBlock content;
        bool readable;
    };
    // In the size case the value alone is maximumSize characters long, and the XML around it
    // pushes the file past the limit by the wrapper's length. The nested case opens 50000 elements
    // and never closes them.
    const Case cases[] = {
        { "what the program writes", text (valid), true },
        { "an empty set", text ("<PROPERTIES/>"), true },
        { "blank file", text (" \n"), false },
        { "truncated", text (valid.substring (0, valid.length() / 2)), false },
        { "another root", text ("<settings><VALUE name=\"windowX\" val=\"1\"/></settings>"), false },
        { "random bytes", random, false },
        { "binary layout", binaryMagic, false },
        { "deeply nested", text ("<PROPERTIES>" + juce::String::repeatedString ("<a>", 50000)), false },
        { "processing instruction inside", text ("<PROPERTIES><?a?>b</PROPERTIES>"), false },
        { "document type", text ("<!DOCTYPE PROPERTIES [<!ENTITY e \"x\">]><PROPERTIES/>"), false },
        { "over the size limit", text ("<PROPERTIES><VALUE name=\"filterState\" val=\""
                                       + juce::String::repeatedString ("A", static_cast<int> (PropertiesFileCheck::maximumSize))
                                       + "\"/></PROPERTIES>"), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = makeFile (home, c.content);
        EXPECT_EQ (PropertiesFileCheck::isReadable (file), c.readable);

        // The returned path is checked in both cases: for a readable file nothing may exist at it
        // afterwards.
        const auto aside = PropertiesFileCheck::setAsideIfUnreadable (file);
        EXPECT_EQ (file.existsAsFile(), c.readable);
        EXPECT_EQ (aside.existsAsFile(), ! c.readable);
        if (! c.readable)
        {
            // The user's bytes are kept, untouched, beside the file.
            juce::MemoryBlock kept;
            aside.loadFileAsData (kept);
            EXPECT_TRUE (kept == c.content);
            // The aside path is the same for every case, so a leftover would make the next
            // readable case fail its check that nothing was set aside.
            aside.deleteFile();
        }
    }
    // A file that does not exist counts as readable, because the framework then starts from an
    // empty set on its own.
    EXPECT_TRUE (PropertiesFileCheck::isReadable (home.getHome().getChildFile ("missing.settings")));
}

// Once the unreadable file has been moved, a PropertiesFile opened on the same path finds nothing
// there and reports a valid file with no entries.
TEST (PropertiesFileCheck, FileSetAsideLeavesTheFrameworkAnEmptySet)
{
    testing_support::ScopedHome home;
    const auto file = makeFile (home, text ("<PROPERTIES>" + juce::String::repeatedString ("<a>", 50000)));
    PropertiesFileCheck::setAsideIfUnreadable (file);

    juce::PropertiesFile::Options options;
    options.applicationName = "probe";
    juce::PropertiesFile properties (file, options);
    EXPECT_TRUE (properties.isValidFile());
    EXPECT_EQ (properties.getAllProperties().size(), 0);
}

// A named pipe sits at the settings path. The watchdog spans the check, the set-aside and the
// framework's read, and it fails if any of them waited for something to write into the pipe.
TEST (PropertiesFileCheck, NamedPipeIsSetAsideUnopenedAndTheFrameworkReadsAnEmptySet)
{
    testing_support::ScopedHome home;
    const auto file = home.getHome().getChildFile ("probe.settings");
    const testing_support::NamedPipe pipe (file);
    ASSERT_TRUE (pipe.isValid());

    testing_support::PipeWatchdog watchdog ({ file });
    const auto readable = PropertiesFileCheck::isReadable (file);
    const auto aside = PropertiesFileCheck::setAsideIfUnreadable (file);
    juce::PropertiesFile::Options options;
    options.applicationName = "probe";
    juce::PropertiesFile properties (file, options);
    ASSERT_TRUE (watchdog.finish()) << "the check waited for a writer of the pipe";

    EXPECT_FALSE (readable);
    // The aside name is the original file name with ".unreadable" appended, in the same folder.
    EXPECT_EQ (aside.getFullPathName(), file.getSiblingFile ("probe.settings.unreadable").getFullPathName());
    // The pipe itself is moved as it is; it is not read and then replaced by a regular file.
    EXPECT_TRUE (testing_support::isNamedPipe (aside)) << "kept aside as it was";
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (properties.getAllProperties().size(), 0);
}

// A constrainer that wants at least 200 x 100 and no more than 400 x 300.
struct LimitsConstrainer : juce::ComponentBoundsConstrainer
{
    LimitsConstrainer()
    {
        setMinimumSize (200, 100);
        setMaximumSize (400, 300);
    }
};

// BorderSize takes top, left, bottom and right, so this border adds 2 + 4 = 6 to the width and 26
// + 3 = 29 to the height around the wrapped constrainer's limits.
struct BorderAroundLimits : juce::BorderedComponentBoundsConstrainer
{
    // Null means the content has no limits, and then checkBounds leaves the window bounds alone.
    juce::ComponentBoundsConstrainer* wrapped = nullptr;
    juce::BorderSize<int> border { 26, 2, 3, 4 };

    juce::ComponentBoundsConstrainer* getWrappedConstrainer() const override { return wrapped; }
    juce::BorderSize<int> getAdditionalBorder() const override { return border; }
};

TEST (BorderedComponentBoundsConstrainer, LimitsTheContentNotTheWindowAndKeepsTheBorder)
{
    LimitsConstrainer limits;
    BorderAroundLimits constrainer;
    const juce::Rectangle<int> screen (0, 0, 1600, 1000);

    struct Case
    {
        const char* what;
        juce::Rectangle<int> requested, expected;
    };
    // The border adds 6 in width and 29 in height.
    const Case cases[] = {
        { "fits", { 10, 10, 306, 229 }, { 10, 10, 306, 229 } },
        { "too small", { 10, 10, 50, 50 }, { 10, 10, 206, 129 } },
        { "too large", { 10, 10, 1000, 900 }, { 10, 10, 406, 329 } },
    };
    constrainer.wrapped = &limits;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto bounds = c.requested;
        // The four false flags say that no edge is being dragged. For "too small", the 50 x 50
        // window gives content of 44 x 21, which is raised to 200 x 100, giving a window of 206 x
        // 129. For "too large", the content of 994 x 871 is cut to 400 x 300, giving 406 x 329.
        // The position stays at 10, 10 in both.
        constrainer.checkBounds (bounds, c.requested, screen, false, false, false, false);
        EXPECT_EQ (bounds, c.expected);
    }

    // Without a constrainer of the content, any bounds go.
    constrainer.wrapped = nullptr;
    juce::Rectangle<int> bounds (5, 5, 10, 10);
    constrainer.checkBounds (bounds, bounds, screen, false, false, false, false);
    EXPECT_EQ (bounds, juce::Rectangle<int> (5, 5, 10, 10));
}

// The default file is <config folder>/<name>/<name>.settings. XDG_CONFIG_HOME is used only when it
// is an absolute path; when it is unset or relative, the file goes under ~/.config.
TEST (HarmonicEqStandaloneApp, PropertiesFileLivesInTheUsersConfigurationFolder)
{
    testing_support::ScopedHome home;
    const auto options = HarmonicEqStandaloneApp::makePropertiesOptions ("Tolvane TK4 Control");
    EXPECT_EQ (options.getDefaultFile(),
               home.getConfig().getChildFile ("Tolvane TK4 Control").getChildFile ("Tolvane TK4 Control.settings"));

    const auto homeConfigFile = home.getHome().getChildFile (".config/Tolvane TK4 Control/Tolvane TK4 Control.settings");
    const auto elsewhere = home.getHome().getChildFile ("elsewhere");
    struct Case
    {
        const char* what;
        std::optional<std::string> xdgConfigHome;
        juce::File expected;
    };
    const Case cases[] = {
        { "XDG_CONFIG_HOME elsewhere", elsewhere.getFullPathName().toStdString(),
          elsewhere.getChildFile ("Tolvane TK4 Control/Tolvane TK4 Control.settings") },
        { "no XDG_CONFIG_HOME", std::nullopt, homeConfigFile },
        { "a relative XDG_CONFIG_HOME counts as none", std::string ("relative/config"), homeConfigFile },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A nullopt value stands for an unset variable in the "no XDG_CONFIG_HOME" case.
        const testing_support::ScopedEnvironmentVariable config ("XDG_CONFIG_HOME", c.xdgConfigHome);
        EXPECT_EQ (HarmonicEqStandaloneApp::makePropertiesOptions ("Tolvane TK4 Control").getDefaultFile().getFullPathName(),
                   c.expected.getFullPathName());
    }
}

// The framework's display list, replaced for one test with screens of the test's own.
class ScopedDisplays
{
public:
    // Casts away the const on the desktop's own Displays to overwrite its display array, and puts
    // the saved array back in the destructor. The replacement therefore lasts only as long as this
    // object, which must not outlive the Desktop it refers to.
    explicit ScopedDisplays (const juce::Array<juce::Displays::Display>& replacement)
        : displays (const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays())),
          saved (displays.displays)
    {
        displays.displays = replacement;
    }
    ~ScopedDisplays() { displays.displays = saved; }

    const juce::Displays& get() const { return displays; }

private:
    juce::Displays& displays;
    juce::Array<juce::Displays::Display> saved;
};

// A scale of 1.0 keeps logical and physical coordinates the same, so the expected rectangles can
// be written in plain pixels.
juce::Displays::Display makeDisplay (juce::Rectangle<int> total, juce::Rectangle<int> user, bool isMain)
{
    juce::Displays::Display display;
    display.totalArea = total;
    display.userArea = user;
    display.isMain = isMain;
    display.scale = 1.0;
    display.dpi = 96.0;
    return display;
}

// Centring uses the main screen's user area: x = (1600 - 400) / 2 = 600 and y = 30 + (970 - 300) /
// 2 = 365. A y of 900 on the second screen is pulled up to 1024 - 300 = 724. An x of 9000 ends at
// 1600 + 1280 - 400 = 2480. A y of 0 under the panel moves down to the user area's top at 30.
TEST (HarmonicEqStandaloneWindow, StartBoundsUseTheDisplayThatHoldsTheSavedPlace)
{
    // A main screen with a panel at the top, and a second screen to its right.
    const ScopedDisplays screens ({ makeDisplay ({ 0, 0, 1600, 1000 }, { 0, 30, 1600, 970 }, true),
                                    makeDisplay ({ 1600, 0, 1280, 1024 }, { 1600, 0, 1280, 1024 }, false) });
    juce::PropertySet settings;

    struct Case
    {
        const char* what;
        juce::String x, y;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        { "nothing saved: centred in the main screen's user area", {}, {}, { 600, 365, 400, 300 } },
        { "only x saved", "10", {}, { 600, 365, 400, 300 } },
        { "x of -100 counts as absent", "-100", "40", { 600, 365, 400, 300 } },
        { "on the second screen", "2000", "100", { 2000, 100, 400, 300 } },
        { "below the second screen", "2000", "900", { 2000, 724, 400, 300 } },
        { "under the main screen's panel", "50", "0", { 50, 30, 400, 300 } },
        { "right of every screen", "9000", "100", { 2480, 100, 400, 300 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Cleared so that a value saved by the previous case cannot count for this one.
        settings.clear();
        if (c.x.isNotEmpty())
            settings.setValue ("windowX", c.x);
        if (c.y.isNotEmpty())
            settings.setValue ("windowY", c.y);
        EXPECT_EQ (juce::HarmonicEqStandaloneWindow::findStartBounds (screens.get(), &settings, 400, 300),
                   std::optional<juce::Rectangle<int>> (c.expected));
    }

    // Without settings the window is centred too.
    EXPECT_EQ (juce::HarmonicEqStandaloneWindow::findStartBounds (screens.get(), nullptr, 400, 300),
               std::optional<juce::Rectangle<int>> ({ 600, 365, 400, 300 }));
}

// With an empty display list there is nowhere to place the window, so the result is empty whether
// or not a place was saved.
TEST (HarmonicEqStandaloneWindow, NoDisplayGivesNoStartBoundsInsteadOfACrash)
{
    const ScopedDisplays none ({});
    juce::PropertySet settings;
    EXPECT_FALSE (juce::HarmonicEqStandaloneWindow::findStartBounds (none.get(), &settings, 400, 300).has_value());
    settings.setValue ("windowX", 10);
    settings.setValue ("windowY", 10);
    EXPECT_FALSE (juce::HarmonicEqStandaloneWindow::findStartBounds (none.get(), &settings, 400, 300).has_value());
}

// Last in this program: the quit request stops the message loop for good.
TEST (HarmonicEqStandaloneApp, QuitRequestClosesOpenAlertsThenQuitsAbout100msLater)
{
    testing_support::ScopedHome home;
    // As in the program: the framework then handles X errors itself instead of leaving
    // them to Xlib, which ends the process on the first one.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    // The app is deleted by hand after shutdown, so the properties file is parsed only once the
    // app is gone, and what is checked is what ended up on disk.
    auto* app = new HarmonicEqStandaloneApp();
    app->initialise ({});
    ASSERT_NE (app->getMainWindow(), nullptr);

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Custom Name Error", "probe");
    auto& modal = *juce::ModalComponentManager::getInstance();
    // The box opens asynchronously, so the message loop is pumped until it is the only modal
    // component.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return modal.getNumModalComponents() == 1; }));
    // The SafePointer turns null once the alert is deleted, which the check after the quit relies
    // on.
    juce::Component::SafePointer<juce::Component> alert (modal.getModalComponent (0));

    const auto asked = std::chrono::steady_clock::now();
    app->systemRequestedQuit();
    // Straight after the request the alert has already left the modal list, but the stop message
    // has not yet been sent, so the quit itself is delayed.
    EXPECT_EQ (modal.getNumModalComponents(), 0);
    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
    // The state is saved at the request, before anything closes.
    EXPECT_TRUE (app->getProperties().getUserSettings()->containsKey ("filterState"));

    ASSERT_TRUE (testing_support::pumpUntil ([] { return juce::MessageManager::getInstance()->hasStopMessageBeenSent(); }, 10000));
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - asked);
    // At least 90 ms, which leaves some timer slack under the 100 ms named in the test.
    EXPECT_GE (waited.count(), 90);
    EXPECT_EQ (alert.getComponent(), nullptr);

    app->shutdown();
    const auto file = app->getProperties().getStorageParameters().getDefaultFile();
    delete app;
    const auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_NE (xml->getChildByAttribute ("name", "filterState"), nullptr);
    EXPECT_NE (xml->getChildByAttribute ("name", "windowX"), nullptr);
}
} // namespace

// A click that the message thread takes off the display connection before the loop has
// dispatched it still reaches its button at once, in every window the editor lives in.
// The click comes through XTest on a connection of the test's own; then the message
// thread reads the framework's connection as the framework's own code does, and the loop
// runs with no further input.
#include "editor/AudioPluginAudioProcessorEditor.h"
#include "editor/ComponentSearch.h"
#include "editor/QueuedXEventWake.h"
#include "processor/PluginProcessor.h"
#include "standalone/HarmonicEqStandaloneWindow.h"
#include "support/FrameworkConnection.h"
#include "support/MessagePump.h"
#include "support/XTestPointer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testing_support::FrameworkConnection;
using testing_support::pumpMessages;
using testing_support::pumpUntil;
using Reader = FrameworkConnection::Reader;

namespace
{
// A click acts within 100 ms. Under a sanitizer, with the other tests of the run beside
// it, the editor's own handling of the click alone can take longer.
constexpr int dispatchBoundMs = TK4_SANITIZED ? 500 : 100;

const char* describe (Reader reader)
{
    switch (reader)
    {
        case Reader::pointerQuery: return "pointer query";
        case Reader::queueCheck: return "queue check";
        case Reader::longRequest: return "long request";
    }
    return "";
}

struct ClickCounter : juce::Button::Listener
{
    explicit ClickCounter (juce::Button& b) : button (b) { button.addListener (this); }
    ~ClickCounter() override { button.removeListener (this); }
    void buttonClicked (juce::Button*) override { ++clicks; }

    juce::Button& button;
    int clicks = 0;
};

std::unique_ptr<juce::Component> showEditorAsAHostDoes (juce::AudioProcessor& processor)
{
    std::unique_ptr<juce::Component> window (processor.createEditor());
    window->setTopLeftPosition (100, 100);
    window->addToDesktop (0);
    window->setVisible (true);
    return window;
}

class ClickAfterTheConnectionWasRead : public ::testing::Test
{
protected:
    void TearDown() override { pumpMessages (20); }

    bool shown (juce::Component& window)
    {
        return pumpUntil ([&] { return window.isShowing() && window.getPeer() != nullptr; }, 5000);
    }

    // Rests the pointer on the button until the hover has settled, clicks, has the message
    // thread read the click off the connection before the loop has run, then runs the loop
    // with no further input.
    void clickAfterRead (juce::Component& window, juce::Button& button, Reader reader)
    {
        ASSERT_TRUE (shown (window));
        FrameworkConnection connection;
        ClickCounter counter (button);

        const auto centre = button.getScreenBounds().getCentre();
        const auto onScreen = juce::Desktop::getInstance().getDisplays().logicalToPhysical (centre);
        pointer.moveTo (onScreen.x, onScreen.y);
        ASSERT_TRUE (pumpUntil ([&] { return button.isOver(); }, 5000)) << "the pointer never reached the button";
        pumpMessages (300); // the hover's repaints are done: from here on nothing arrives by itself

        pointer.click();
        ASSERT_TRUE (connection.readable (5000)) << "the click never reached the framework's connection";
        connection.read (reader);
        ASSERT_FALSE (connection.readable (0)) << "the read left the click on the connection";
        ASSERT_EQ (counter.clicks, 0);

        // Without a wake the click waits for the next input, however long that takes.
        EXPECT_TRUE (pumpUntil ([&] { return counter.clicks == 1; }, dispatchBoundMs)) << "the click waited in the queue";
    }

    static constexpr Reader readers[] { Reader::pointerQuery, Reader::queueCheck, Reader::longRequest };

    AudioPluginAudioProcessor processor, otherInstance;
    testing_support::XTestPointer pointer;
};

TEST_F (ClickAfterTheConnectionWasRead, ReachesTheEditorsButtonAtOnceInEveryWindow)
{
    ASSERT_TRUE (pointer.isValid()) << "no display with the XTEST extension";

    struct Window
    {
        const char* what;
        std::function<std::unique_ptr<juce::Component>()> open;
    };
    const Window windows[] {
        { "the editor in a host's window", [this] { return showEditorAsAHostDoes (processor); } },
        { "the standalone program's window",
          [] {
              auto window = std::make_unique<juce::HarmonicEqStandaloneWindow> ("Tolvane TK4 Control", juce::Colours::black,
                                                                               nullptr);
              window->setVisible (true);
              return std::unique_ptr<juce::Component> (std::move (window));
          } },
        // Another instance's editor came and went: this one still has the wake.
        { "an editor left open after another closed",
          [this] {
              auto other = showEditorAsAHostDoes (otherInstance);
              auto window = showEditorAsAHostDoes (processor);
              EXPECT_TRUE (shown (*other));
              other.reset();
              return window;
          } },
    };

    for (const auto& w : windows)
    {
        for (const auto reader : readers)
        {
            SCOPED_TRACE (juce::String (w.what) + ", " + describe (reader));
            const auto window = w.open();
            auto* button = testing_support::findDescendant<juce::Button> (
                *window, [] (juce::Button& b) { return b.getName() == "stereo_button"; });
            ASSERT_NE (button, nullptr);
            clickAfterRead (*window, *button, reader);
        }
    }
}

// The editor's text fields make the framework query the pointer every 100 ms, and with
// either of the wake's hooks alone that query would still pass a click on within that
// time. A plain button has no such polling: each way of reading shows the hook that
// notices it.
TEST_F (ClickAfterTheConnectionWasRead, ReachesAPlainButtonAtOnceWithTheWakeAlone)
{
    ASSERT_TRUE (pointer.isValid()) << "no display with the XTEST extension";
    for (const auto reader : readers)
    {
        SCOPED_TRACE (describe (reader));
        const QueuedXEventWake wake;
        juce::Component window;
        juce::TextButton button ("plain");
        window.addAndMakeVisible (button);
        button.setBounds (0, 0, 120, 40);
        window.setBounds (100, 100, 120, 40);
        window.addToDesktop (0);
        window.setVisible (true);
        clickAfterRead (window, button, reader);
    }
}
} // namespace

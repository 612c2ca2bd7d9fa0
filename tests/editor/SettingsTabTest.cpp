// The tab container and the settings page against a fake link: one network search per
// visit of the page, and the network switch's confirmation, which closes with the page.
#include "editor/CustomTabbedComponent.h"
#include "editor/Dialogs.h"
#include "editor/SettingsFakes.h"
#include "editor/SettingsTab.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
class SettingsTabTest : public ::testing::Test
{
protected:
    ~SettingsTabTest() override { closeAlertWindows(); }

    FakeRemoteControl link;
    FakeDeviceManager manager;
    FakeStateHolder state { manager };
};
} // namespace

TEST_F (SettingsTabTest, EachVisitOfTheSettingsPageStartsOneSearch)
{
    CustomTabbedComponent tabs (link.network);
    juce::Component channelPage, settingsPage;
    tabs.addTab ("HarmonicEQ", juce::Colour (0xff2b2b2b), &channelPage, false);
    tabs.addTab ("Settings", juce::Colour (0xff2b2b2b), &settingsPage, false);
    ASSERT_EQ (tabs.getCurrentTabIndex(), 0);

    struct Step
    {
        bool enabled, discovering;
        int starts; // after showing Settings, then HarmonicEQ again
    };
    const Step steps[] { { true, false, 1 }, { true, true, 1 }, { false, false, 1 }, { true, false, 2 } };
    for (const auto& step : steps)
    {
        link.network.discoveryEnabled = step.enabled;
        link.network.discovering = step.discovering;
        tabs.setCurrentTabIndex (1);
        tabs.setCurrentTabIndex (0);
        EXPECT_EQ (link.network.starts, step.starts);
    }
}

TEST_F (SettingsTabTest, NetworkSwitchTakesEffectOnlyOnYes)
{
    struct Case
    {
        bool startOn;
        int answer;
        bool switchAfter, savedOn;
        bool written;
        int visibleColumns;
    };
    const Case cases[] {
        { false, 1, true, true, true, 5 },
        { false, 0, false, false, false, 3 },
        { true, 1, false, false, true, 3 },
        { true, 0, true, true, false, 5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.startOn ? "on" : "off") + " answered " + juce::String (c.answer));
        state.holder.getGlobalSettings().setNetworkDiscoveryEnabled (c.startOn);
        state.holder.getGlobalSettings().save();
        const auto before = state.settingsFile().loadFileAsString();
        link.network.enableCalls.clear();

        SettingsTab page (link, link.queue, state.holder, manager);
        page.setBounds (0, 0, 1110, 530);
        ASSERT_EQ (page.getNetworkToggle().getToggleState(), c.startOn);

        page.getNetworkToggle().triggerClick();
        ASSERT_TRUE (pumpUntil ([] { return ! openAlertWindows().empty(); }));
        const auto boxes = closeAlertWindows (c.answer);
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].title, "Network");
        EXPECT_EQ (boxes[0].message, c.startOn ? SettingsTab::disablingMessage : SettingsTab::enablingMessage);

        EXPECT_EQ (page.getNetworkToggle().getToggleState(), c.switchAfter);
        EXPECT_EQ (state.settingsFile().loadFileAsString() != before, c.written);
        EXPECT_EQ (GlobalSettings().isNetworkDiscoveryEnabled(), c.savedOn) << "what the next instance reads";
        EXPECT_EQ (link.network.enableCalls, c.answer == 1 ? std::vector<bool> { c.switchAfter } : std::vector<bool> {});
        EXPECT_EQ (page.getDeviceList().getTable().getHeader().getNumColumns (true), c.visibleColumns);
    }
}

TEST_F (SettingsTabTest, ThePageGoingClosesItsBoxAndALateAnswerChangesNothing)
{
    const auto before = state.settingsFile().loadFileAsString();
    for (const bool answeredYesFirst : { false, true })
    {
        SCOPED_TRACE (answeredYesFirst ? "answered \"Yes\" just before" : "unanswered");
        {
            SettingsTab page (link, link.queue, state.holder, manager);
            page.getNetworkToggle().triggerClick();
            ASSERT_TRUE (pumpUntil ([] { return openAlertWindows().size() == 1; }));
            // The answer's callback waits for the message loop, which runs after the page is gone.
            if (answeredYesFirst)
                openAlertWindows()[0]->exitModalState (1);
        }
        EXPECT_TRUE (openAlertWindows().empty());
        pumpMessages (20);
        EXPECT_TRUE (link.network.enableCalls.empty());
        EXPECT_EQ (state.settingsFile().loadFileAsString(), before);
    }
}

TEST_F (SettingsTabTest, PlacesItsPartsAndShowsTheVersion)
{
    SettingsTab page (link, link.queue, state.holder, manager);
    page.setBounds (0, 0, 1110, 530);
    EXPECT_EQ (page.getVersionLabel().getText(), "V1.0.3");
    EXPECT_EQ (page.getVersionLabel().getBounds(), juce::Rectangle<int> (2, 503, 90, 30));
    EXPECT_EQ (page.getHardwareSettings().getBounds(), juce::Rectangle<int> (766, 0, 300, 150));
    EXPECT_EQ (page.getNetworkSettings().getBounds(), juce::Rectangle<int> (766, 150, 300, 300));
    EXPECT_EQ (page.getDeviceList().getBounds(), juce::Rectangle<int> (45, 75, 580, 450));
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class NetworkControl;

// The editor's tab container. Every visit of the "Settings" page starts one search for
// units on the network, unless network use is off or a search is under way. It shows
// its pages without owning them. Message thread only.
class CustomTabbedComponent : public juce::TabbedComponent
{
public:
    // Not owned; outlives the container.
    explicit CustomTabbedComponent (NetworkControl& networkControl);

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;

private:
    NetworkControl* networkControl;

    JUCE_DECLARE_NON_COPYABLE (CustomTabbedComponent)
};

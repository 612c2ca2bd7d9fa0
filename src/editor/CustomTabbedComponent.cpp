/*
 * Starts network discovery when the user switches to the "Settings" tab, provided discovery is
 * enabled and not already running.
 */
#include "editor/CustomTabbedComponent.h"

#include "link/NetworkControl.h"

CustomTabbedComponent::CustomTabbedComponent (NetworkControl& network)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop), networkControl (&network)
{
}

void CustomTabbedComponent::currentTabChanged (int, const juce::String& newCurrentTabName)
{
    if (newCurrentTabName == "Settings" && networkControl->isDiscoveryEnabled() && ! networkControl->isDiscovering())
        networkControl->startDiscovery();
}

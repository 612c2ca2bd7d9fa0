#pragma once

// The dialogs the editor opens, found and answered as a user would. Message thread.
#include "editor/ComponentSearch.h"
#include "support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace testing_support
{
// The application's alert windows that are open now (or closed and not yet deleted).
inline std::vector<juce::AlertWindow*> openAlertWindows()
{
    std::vector<juce::AlertWindow*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
            found.push_back (alert);
    return found;
}

struct ShownAlert
{
    juce::String title;
    juce::String message;
};

// Closes every open alert window with the given button result, after the message loop
// has run their callbacks, and returns what they said.
inline std::vector<ShownAlert> closeAlertWindows (int result = 0)
{
    std::vector<ShownAlert> shown;
    for (auto* alert : openAlertWindows())
    {
        const auto title = alert->getName();
        // The window describes itself as its title, ". " and its message.
        shown.push_back ({ title, alert->getDescription().fromFirstOccurrenceOf (title + ". ", false, false) });
        alert->exitModalState (result);
    }
    // Their callbacks run before the windows are deleted.
    pumpUntil ([] { return openAlertWindows().empty(); });
    return shown;
}

// Answers the save dialog as a user would: types the name and presses "Save", or
// presses "Cancel" when there is no name. False when no dialog came up or it stayed.
inline bool answerSaveDialog (const juce::String& typed)
{
    juce::FileChooserDialogBox* dialog = nullptr;
    if (! pumpUntil ([&] { return (dialog = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent())) != nullptr; }, 10000))
        return false;
    if (typed.isNotEmpty())
        findDescendant<juce::FileBrowserComponent> (*dialog, [] (auto&) { return true; })->setFileName (typed);
    const auto verb = typed.isNotEmpty() ? "Save" : "Cancel";
    findDescendant<juce::TextButton> (*dialog, [verb] (juce::TextButton& b) { return b.getButtonText() == verb; })->triggerClick();
    // A failed save's message box may be modal by then: wait for the dialog only.
    const juce::Component::SafePointer<juce::Component> shownDialog (dialog);
    return pumpUntil ([&] { return shownDialog == nullptr || ! shownDialog->isCurrentlyModal(); }, 10000)
           && runPostedCalls();
}
} // namespace testing_support

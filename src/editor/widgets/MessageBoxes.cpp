/*
 * Builds and tracks the editor's alert windows. makeOkBox fills a one-button MessageBoxOptions.
 * OwnedDialogs::show turns any options into an asynchronous modal AlertWindow and remembers it
 * through a SafePointer, so that the destructor can delete the windows still open. showError and
 * showYesNo are presets routed through show.
 */
#include "editor/widgets/MessageBoxes.h"

#include <algorithm>

juce::MessageBoxOptions makeOkBox (juce::MessageBoxIconType iconType, const juce::String& title,
                                   const juce::String& message, const juce::String& buttonText,
                                   juce::Component* associatedComponent)
{
    return juce::MessageBoxOptions()
        .withIconType (iconType)
        .withTitle (title)
        .withMessage (message)
        .withButton (buttonText.isEmpty() ? TRANS ("OK") : buttonText)
        .withAssociatedComponent (associatedComponent);
}

OwnedDialogs::~OwnedDialogs()
{
    // A SafePointer turns null once its window has deleted itself, so for an already closed box
    // this deletes null, which does nothing.
    for (auto& window : windows)
        delete window.getComponent();
}

void OwnedDialogs::show (const juce::MessageBoxOptions& options, std::function<void (int)> onResult)
{
    // Built as AlertWindow::showAsync builds it, but kept, so that it can be closed.
    auto* component = options.getAssociatedComponent();
    // Without an associated component the default look-and-feel builds the window.
    auto& look = component != nullptr ? component->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();
    auto* window = look.createAlertWindow (options.getTitle(), options.getMessage(), options.getButtonText (0),
                                           options.getButtonText (1), options.getButtonText (2),
                                           options.getIconType(), options.getNumButtons(), component);

    // Drops entries whose windows have already closed, so the vector does not grow with every
    // dialog shown.
    windows.erase (std::remove (windows.begin(), windows.end(), nullptr), windows.end());
    windows.emplace_back (window);

    // Closing a window still calls back, later: the holder may be gone by then.
    juce::WeakReference<OwnedDialogs> self (this);
    // The last argument makes the window delete itself when dismissed, which is why only
    // SafePointers are kept.
    window->enterModalState (true,
                             juce::ModalCallbackFunction::create ([self, onResult = std::move (onResult)] (int result) {
                                 // self is null once this holder is destroyed. The check also
                                 // skips an empty onResult, as showError passes none.
                                 if (self != nullptr && onResult)
                                     onResult (result);
                             }),
                             true);
}

void OwnedDialogs::showError (const juce::String& title, const juce::String& message)
{
    show (makeOkBox (juce::MessageBoxIconType::WarningIcon, title, message));
}

void OwnedDialogs::showYesNo (const juce::String& title, const juce::String& message,
                              std::function<void (int)> onResult)
{
    show (juce::MessageBoxOptions()
              .withIconType (juce::MessageBoxIconType::InfoIcon)
              .withTitle (title)
              .withMessage (message)
              .withButton (TRANS ("Yes"))
              .withButton (TRANS ("No")),
          std::move (onResult));
}

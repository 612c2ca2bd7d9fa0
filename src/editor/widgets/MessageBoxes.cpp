#include "editor/widgets/MessageBoxes.h"

void showErrorBox (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle (title)
                                      .withMessage (message)
                                      .withButton (TRANS ("OK")),
                                  static_cast<juce::ModalComponentManager::Callback*> (nullptr));
}

void showYesNoBox (const juce::String& title, const juce::String& message, juce::Component& owner,
                   std::function<void (int)> onResult)
{
    // The box outlives a click and may outlive the editor (a host closes its window).
    juce::Component::SafePointer<juce::Component> alive (&owner);
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::InfoIcon)
                                      .withTitle (title)
                                      .withMessage (message)
                                      .withButton (TRANS ("Yes"))
                                      .withButton (TRANS ("No")),
                                  [alive, onResult = std::move (onResult)] (int result) {
                                      if (alive != nullptr && onResult)
                                          onResult (result);
                                  });
}

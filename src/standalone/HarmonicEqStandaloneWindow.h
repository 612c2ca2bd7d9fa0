#pragma once

#include "standalone/BorderedComponentBoundsConstrainer.h"
#include "standalone/HarmonicEqPluginHolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace juce
{
// The program's main window: hosts whatever editor the processor creates, keeps the
// editor's size and remembers its own position in the user settings.
class HarmonicEqStandaloneWindow : public DocumentWindow
{
public:
    // The settings stay owned by the caller and may be null.
    HarmonicEqStandaloneWindow (const String& title, Colour backgroundColour, PropertySet* settingsToUse);
    ~HarmonicEqStandaloneWindow() override;

    void resized() override;
    void closeButtonPressed() override;

    virtual HarmonicEqPluginHolder* getPluginHolder() { return pluginHolder.get(); }

    // Where a window of this size opens: at the saved position pulled into the user area
    // of the display that holds it, else centred on the main display. Empty when there
    // is no display at all.
    static std::optional<Rectangle<int>> findStartBounds (const Displays& displays, PropertySet* settings, int width, int height);

private:
    class MainContentComponent;

    class DecoratorConstrainer : public BorderedComponentBoundsConstrainer
    {
    public:
        explicit DecoratorConstrainer (DocumentWindow& windowToDecorate) : window (windowToDecorate) {}

        ComponentBoundsConstrainer* getWrappedConstrainer() const override;
        BorderSize<int> getAdditionalBorder() const override;

        MainContentComponent* contentComponent = nullptr;

    private:
        DocumentWindow& window;
    };

    std::unique_ptr<HarmonicEqPluginHolder> pluginHolder;
    DecoratorConstrainer decoratorConstrainer { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmonicEqStandaloneWindow)
};
} // namespace juce

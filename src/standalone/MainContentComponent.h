#pragma once

#include "standalone/HarmonicEqStandaloneWindow.h"

namespace juce
{
// The window's content: holds the processor's editor and takes its size, so the
// window follows whatever size the editor has.
class HarmonicEqStandaloneWindow::MainContentComponent : public Component,
                                                         public ComponentListener
{
public:
    explicit MainContentComponent (HarmonicEqStandaloneWindow& ownerWindow);
    ~MainContentComponent() override;

    void resized() override;
    void componentMovedOrResized (Component&, bool wasMoved, bool wasResized) override;

    AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

private:
    void handleMovedOrResized();
    Rectangle<int> getSizeToContainEditor() const;

    HarmonicEqStandaloneWindow& owner;
    std::unique_ptr<AudioProcessorEditor> editor;
    bool preventResizingEditor = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
} // namespace juce

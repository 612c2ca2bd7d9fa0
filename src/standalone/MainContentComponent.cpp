/*
 * Holds the editor and keeps the content and editor sizes in step in both directions. When the
 * editor moves or resizes, the content takes the editor's size. When the window resizes the
 * content, the editor is fitted to it through its own constrainer. The preventResizingEditor flag
 * breaks the loop: a content resize caused by the editor only moves the editor to the top left.
 */
#include "standalone/MainContentComponent.h"

namespace juce
{
HarmonicEqStandaloneWindow::MainContentComponent::MainContentComponent (HarmonicEqStandaloneWindow& ownerWindow)
    : owner (ownerWindow),
      editor (owner.getPluginHolder()->processor->createEditorIfNeeded())
{
    if (editor != nullptr)
    {
        editor->addComponentListener (this);
        // Sizes the content to the editor before adding it, so the window first appears at the
        // editor's size.
        handleMovedOrResized();
        addAndMakeVisible (editor.get());
    }
}

HarmonicEqStandaloneWindow::MainContentComponent::~MainContentComponent()
{
    if (editor != nullptr)
    {
        editor->removeComponentListener (this);
        // The processor is told while the editor still exists, and only then is the editor freed.
        owner.getPluginHolder()->processor->editorBeingDeleted (editor.get());
        editor = nullptr;
    }
}

void HarmonicEqStandaloneWindow::MainContentComponent::resized()
{
    if (editor == nullptr)
        return;

    const auto area = getLocalBounds();
    // The editor may carry a transform, so the content's top-left corner is mapped back into the
    // editor's own coordinates.
    const auto topLeft = area.getTopLeft().toFloat().transformedBy (editor->getTransform().inverted());

    if (preventResizingEditor)
        editor->setTopLeftPosition (topLeft.roundToInt());
    else
        editor->setBoundsConstrained (editor->getLocalArea (this, area.toFloat()).withPosition (topLeft).toNearestInt());
}

void HarmonicEqStandaloneWindow::MainContentComponent::componentMovedOrResized (Component&, bool, bool)
{
    handleMovedOrResized();
}

void HarmonicEqStandaloneWindow::MainContentComponent::handleMovedOrResized()
{
    // The flag returns to its earlier value however the method ends.
    const ScopedValueSetter<bool> keepEditorSize (preventResizingEditor, true);

    if (editor != nullptr)
    {
        const auto rect = getSizeToContainEditor();
        setSize (rect.getWidth(), rect.getHeight());
    }
}

Rectangle<int> HarmonicEqStandaloneWindow::MainContentComponent::getSizeToContainEditor() const
{
    if (editor != nullptr)
        return getLocalArea (editor.get(), editor->getLocalBounds());
    return {};
}
} // namespace juce

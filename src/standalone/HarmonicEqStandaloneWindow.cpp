/*
 * Builds the main window around a plugin holder and the content component holding the processor's
 * editor. It places the window at its saved or a centred position, and stores the position again
 * when the window is destroyed. The decorator constrainer ties the window's resizing to the
 * editor's own constrainer through the content pointer, which is set once the content exists and
 * cleared before the content goes. The processor must exist before the content asks it for an
 * editor, and resizability is settled before the start bounds are worked out from the window's
 * size.
 */
#include "standalone/HarmonicEqStandaloneWindow.h"

#include "standalone/MainContentComponent.h"

namespace juce
{
namespace
{
// Marks a missing coordinate. A window stored at exactly -100 on either axis is treated like one
// never stored.
constexpr int absentPosition = -100;
} // namespace

HarmonicEqStandaloneWindow::HarmonicEqStandaloneWindow (const String& title, Colour backgroundColour, PropertySet* settingsToUse)
    : DocumentWindow (title, backgroundColour, DocumentWindow::minimiseButton | DocumentWindow::closeButton)
{
    setTitleBarButtonsRequired (DocumentWindow::minimiseButton | DocumentWindow::closeButton, false);
    setConstrainer (&decoratorConstrainer);

    pluginHolder = std::make_unique<HarmonicEqPluginHolder> (settingsToUse);
    pluginHolder->createPlugin();

    auto* content = new MainContentComponent (*this);
    // The constrainer reaches the editor only through this pointer; until it is set, the
    // constrainer wraps nothing.
    decoratorConstrainer.contentComponent = content;
    setContentOwned (content, true);

    // Resizable or not changes the window's border, and with it its size: settle that
    // first, so the window is placed with its final size.
    if (auto* editor = pluginHolder->processor->getActiveEditor())
        setResizable (editor->isResizable(), false);

    // getWidth and getHeight already take in the content and its border, so the stored position is
    // clamped with the window's real size.
    if (const auto bounds = findStartBounds (Desktop::getInstance().getDisplays(), settingsToUse, getWidth(), getHeight()))
        setBoundsConstrained (*bounds);
}

HarmonicEqStandaloneWindow::~HarmonicEqStandaloneWindow()
{
    // Only the position is stored; the size follows the editor.
    if (pluginHolder->settings != nullptr)
    {
        pluginHolder->settings->setValue ("windowX", getX());
        pluginHolder->settings->setValue ("windowY", getY());
    }

    // The constrainer stops reading the content before the content is deleted. It is detached
    // before the holder, and with it the processor, is released.
    decoratorConstrainer.contentComponent = nullptr;
    clearContentComponent();
    setConstrainer (nullptr);
    pluginHolder = nullptr;
}

void HarmonicEqStandaloneWindow::resized()
{
    DocumentWindow::resized();
}

void HarmonicEqStandaloneWindow::closeButtonPressed()
{
    pluginHolder->savePluginState();
    JUCEApplicationBase::quit();
}

std::optional<Rectangle<int>> HarmonicEqStandaloneWindow::findStartBounds (const Displays& displays, PropertySet* settings, int width, int height)
{
    const int x = settings != nullptr ? settings->getIntValue ("windowX", absentPosition) : absentPosition;
    const int y = settings != nullptr ? settings->getIntValue ("windowY", absentPosition) : absentPosition;

    if (x != absentPosition && y != absentPosition)
    {
        // Without a display holding the rectangle (none at all) there is nothing to clamp into.
        if (const auto* display = displays.getDisplayForRect ({ x, y, width, height }))
        {
            const auto area = display->userArea;
            // Example: user area 0,0 1920x1040, width 420 and stored x 1800 give jlimit (0, 1500,
            // 1800) = 1500. When the window is wider than the area, jmax makes the range a single
            // value, so the window sits at the left edge.
            return Rectangle<int> (jlimit (area.getX(), jmax (area.getX(), area.getRight() - width), x),
                                   jlimit (area.getY(), jmax (area.getY(), area.getBottom() - height), y),
                                   width,
                                   height);
        }
    }

    if (const auto* mainDisplay = displays.getPrimaryDisplay())
    {
        const auto area = mainDisplay->userArea;
        // Example: area 0,0 1920x1040 and a 420x330 window give 750,355.
        return Rectangle<int> (area.getX() + area.getWidth() / 2 - width / 2,
                               area.getY() + area.getHeight() / 2 - height / 2,
                               width,
                               height);
    }

    return std::nullopt;
}

ComponentBoundsConstrainer* HarmonicEqStandaloneWindow::DecoratorConstrainer::getWrappedConstrainer() const
{
    // Null before the content is attached and after it is cleared, and then a resize goes
    // unconstrained.
    if (contentComponent == nullptr)
        return nullptr;
    if (auto* editor = contentComponent->getEditor())
        return editor->getConstrainer();
    return nullptr;
}

BorderSize<int> HarmonicEqStandaloneWindow::DecoratorConstrainer::getAdditionalBorder() const
{
    if (contentComponent == nullptr)
        return {};

    // Some window managers give the window no native frame, and then the peer cannot
    // tell its size: count it as none.
    BorderSize<int> frame;
    if (auto* peer = window.getPeer())
        if (const auto frameSize = peer->getFrameSizeIfPresent())
            frame = *frameSize;

    const auto content = window.getContentComponentBorder();
    // Example: a frame of 2 on every side and a content border of 24 on top and 4 elsewhere give
    // 26 on top and 6 on the other sides.
    return { frame.getTop() + content.getTop(),
             frame.getLeft() + content.getLeft(),
             frame.getBottom() + content.getBottom(),
             frame.getRight() + content.getRight() };
}
} // namespace juce

/*
 * Passes a window's resize checks to the constrainer of its content. The border is taken off the
 * proposed and previous bounds, the wrapped constrainer adjusts what is left, and the border is
 * added back. Resize start and end are passed on as well, so the wrapped constrainer sees the same
 * start, check, end order. With no wrapped constrainer each call leaves everything as it is.
 */
#include "standalone/BorderedComponentBoundsConstrainer.h"

#if JUCE_MAJOR_VERSION < 8
namespace juce
{
void BorderedComponentBoundsConstrainer::checkBounds (Rectangle<int>& bounds,
                                                      const Rectangle<int>& previousBounds,
                                                      const Rectangle<int>& limits,
                                                      bool isStretchingTop,
                                                      bool isStretchingLeft,
                                                      bool isStretchingBottom,
                                                      bool isStretchingRight)
{
    auto* wrapped = getWrappedConstrainer();
    // When the content sets no limits, the proposed bounds stay exactly as given.
    if (wrapped == nullptr)
        return;

    const auto border = getAdditionalBorder();
    // Example: bounds 0,0 420x330 with a border of 30 on top and 5 on the other sides gives
    // content 5,30 410x295. After the check, the border grows it back by the same amounts.
    auto content = border.subtractedFrom (bounds);
    wrapped->checkBounds (content,
                          border.subtractedFrom (previousBounds),
                          limits,
                          isStretchingTop,
                          isStretchingLeft,
                          isStretchingBottom,
                          isStretchingRight);
    bounds = border.addedTo (content);
}

void BorderedComponentBoundsConstrainer::resizeStart()
{
    if (auto* wrapped = getWrappedConstrainer())
        wrapped->resizeStart();
}

void BorderedComponentBoundsConstrainer::resizeEnd()
{
    if (auto* wrapped = getWrappedConstrainer())
        wrapped->resizeEnd();
}
} // namespace juce
#endif

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_MAJOR_VERSION < 8
namespace juce
{
// A constrainer for a window whose content brings a constrainer of its own: the
// window's bounds, less a border (title bar, frame), go through the wrapped
// constrainer and the border is added back. JUCE 8 has this class; JUCE 7 has not.
class BorderedComponentBoundsConstrainer : public ComponentBoundsConstrainer
{
public:
    // The constrainer of the content, or null when the content sets no limits.
    virtual ComponentBoundsConstrainer* getWrappedConstrainer() const = 0;
    // What the window adds around the content.
    virtual BorderSize<int> getAdditionalBorder() const = 0;

    void checkBounds (Rectangle<int>& bounds,
                      const Rectangle<int>& previousBounds,
                      const Rectangle<int>& limits,
                      bool isStretchingTop,
                      bool isStretchingLeft,
                      bool isStretchingBottom,
                      bool isStretchingRight) override;

    void resizeStart() override;
    void resizeEnd() override;
};
} // namespace juce
#endif

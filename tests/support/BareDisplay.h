#pragma once

namespace testing_support
{
// JUCE 7.0.5 asks the X server only for window-manager atoms that already exist and
// then uses them unchecked, so its first window on a bare Xvfb (no window manager has
// created them) fails with BadAtom. Creates them on the display in DISPLAY, if any;
// the connection stays open so that the server keeps them. Call before JUCE opens
// the display.
void prepareBareDisplay();
} // namespace testing_support

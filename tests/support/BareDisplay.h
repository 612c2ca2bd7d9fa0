#pragma once

namespace testing_support
{
// JUCE 7.0.5 asks the X server only for window-manager atoms that already exist and
// then uses them unchecked, so its first window on a bare Xvfb (no window manager has
// created them) fails with BadAtom. Creates them on the display in DISPLAY, if any;
// the connection stays open so that the server keeps them. Call before JUCE opens
// the display.
void prepareBareDisplay();

// A host test runs two copies of JUCE in one process (its own and the plug-in's), and
// each puts back the X error handler it found when it shuts down; the copy that started
// first found Xlib's default one, which ends the process on any error, such as a
// BadWindow from a plug-in view torn down with its host window. Installed before
// either copy starts, this handler is the one they find: it reports the error on
// standard error and goes on, as JUCE's own handler does.
void keepXErrorsNonFatal();
} // namespace testing_support

#pragma once

namespace testing_support
{
// JUCE 7.0.5 asks the X server only for window-manager atoms that already exist and
// then uses them unchecked, so its first window on a bare Xvfb (no window manager has
// created them) fails with BadAtom. Creates them on the display in DISPLAY, if any;
// the connection stays open so that the server keeps them. Call before JUCE opens
// the display.
void prepareBareDisplay();

// JUCE installs its own X error handler only in a program of its own (a JUCEApplication);
// a test program, like a plug-in host without a handler of its own, keeps Xlib's default
// one, which ends the process on any error: a BadWindow from a dialog that asks for the
// focus while the window that had it is being torn down, or from a plug-in view closed
// with its host window. A host test also runs two copies of JUCE, each of which puts back
// the handler it found. Installed before JUCE starts, this one reports the error on
// standard error and goes on, as JUCE's own handler does.
void keepXErrorsNonFatal();
} // namespace testing_support

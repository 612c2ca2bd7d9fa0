#include "support/BareDisplay.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace testing_support
{
void prepareBareDisplay()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return;
    // An X server without a window manager resets when its last client leaves, and a
    // reset forgets every atom: this connection stays open until the program ends.
    static Display* const display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    // The ones that JUCE's window creation and window styles look up without creating.
    for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                              "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                              "_MOTIF_WM_HINTS", "_NET_WM_ALLOWED_ACTIONS" })
        XInternAtom (display, name, False);
    XSync (display, False);
}

namespace
{
int reportXError (Display*, XErrorEvent* event)
{
    std::fprintf (stderr, "X error %d (request %d) in the test host, ignored\n",
                  static_cast<int> (event->error_code), static_cast<int> (event->request_code));
    return 0;
}
} // namespace

void keepXErrorsNonFatal()
{
    XSetErrorHandler (reportXError);
}
} // namespace testing_support

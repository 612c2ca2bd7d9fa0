/*
 * Holds one X display connection from construction to destruction. moveTo and click send fake
 * pointer events through XTest, then XSync, so the server has handled them on return. Both use the
 * display unchecked, so callers test isValid first.
 */
#include "support/XTestPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace testing_support
{
XTestPointer::XTestPointer() : display (XOpenDisplay (nullptr)) {}

XTestPointer::~XTestPointer()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

bool XTestPointer::isValid() const
{
    int event, error, major, minor;
    return display != nullptr && XTestQueryExtension (display, &event, &error, &major, &minor);
}

void XTestPointer::moveTo (int x, int y)
{
    // A screen number of -1 means the screen the pointer is currently on.
    XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
    XSync (display, False);
}

void XTestPointer::click()
{
    // Button 1 is pressed and then released, at wherever the pointer currently is.
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    XSync (display, False);
}
} // namespace testing_support

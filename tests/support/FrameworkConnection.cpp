// The framework's X11 classes, to reach its display connection. The X headers' macros stay
// in this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "support/FrameworkConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xatom.h>
#include <poll.h>

#include <vector>

namespace testing_support
{
// The display is borrowed from the framework's window system and is never closed here.
FrameworkConnection::FrameworkConnection() : display (juce::XWindowSystem::getInstance()->getDisplay())
{
    // Xlib calls are serialised with the framework's own calls on this shared connection.
    juce::XWindowSystemUtilities::ScopedXLock lock;
    quietWindow = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
    // XSync waits until the server has created the window, so that later reads can name it.
    XSync (display, False);
}

FrameworkConnection::~FrameworkConnection()
{
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XDestroyWindow (display, quietWindow);
    XFlush (display);
}

bool FrameworkConnection::readable (int timeoutMs) const
{
    // Reads nothing and takes no lock: poll only reports whether the socket has input; a time-out
    // or an error gives false.
    pollfd connection { XConnectionNumber (display), POLLIN, 0 };
    return poll (&connection, 1, timeoutMs) > 0;
}

void FrameworkConnection::read (Reader reader)
{
    juce::XWindowSystemUtilities::ScopedXLock lock;
    switch (reader)
    {
        case Reader::pointerQuery:
        {
            ::Window root, child;
            int rootX, rootY, x, y;
            unsigned int buttons;
            // The reply's values are discarded; only the round trip matters.
            XQueryPointer (display, DefaultRootWindow (display), &root, &child, &rootX, &rootY, &x, &y, &buttons);
            break;
        }
        case Reader::queueCheck:
        {
            XEvent event;
            // Any event that is found is discarded.
            XCheckTypedWindowEvent (display, quietWindow, ClientMessage, &event);
            break;
        }
        case Reader::longRequest:
        {
            // 64 KiB of name data makes the request longer than Xlib's buffer.
            const std::vector<unsigned char> name (64 * 1024, 'x');
            XChangeProperty (display, quietWindow, XA_WM_NAME, XA_STRING, 8, PropModeReplace, name.data(),
                             static_cast<int> (name.size()));
            break;
        }
    }
}
} // namespace testing_support

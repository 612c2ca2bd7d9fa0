// The framework's X11 classes and Xlib's declarations come into this file only.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "editor/QueuedXEventWake.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>
// Runs one of the loop's descriptor callbacks, as the framework's VST3 client does for a
// host's run loop.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

// XESetWireToEvent and the display's converter table, as extension code sees them. Last,
// because it defines min and max.
#include <X11/Xlibint.h>

#include <array>
#include <atomic>
#include <cstddef>

namespace
{
using EventConverter = Bool (*) (Display*, XEvent*, xEvent*);
using AfterFunction = int (*) (Display*);

// Every event that enters Xlib's queue, core or extension, goes through the converter of
// its code (2 to 127); 0 and 1 are errors and replies.
constexpr int firstEventCode = 2; // KeyPress, whose name the framework takes back from X.h
constexpr int eventCodeCount = 128;

// One set per copy of the framework, so per display: the plug-in's module has its own.
// The plain fields belong to the message thread.
struct DisplayHooks
{
    Display* display = nullptr;
    int connection = -1;
    int editors = 0;
    // Read by the hooks on any thread. Kept after removal: a hook that was already
    // called still passes its event on.
    std::array<std::atomic<EventConverter>, eventCodeCount> previousConverters {};
    std::atomic<AfterFunction> previousAfterFunction { nullptr };
    std::atomic<bool> installed { false };
    std::atomic<bool> wakePosted { false };
};

DisplayHooks hooks;

// Message thread: the framework's own X dispatch, which reads until Xlib and XCB hold
// nothing more.
void dispatchQueuedEvents()
{
    hooks.wakePosted = false;
    if (hooks.installed)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (hooks.connection);
}

// Any thread, inside Xlib and perhaps with the display locked: no Xlib call here. One
// wake at a time is enough, as the dispatch takes everything queued by then.
void postWake()
{
    if (! hooks.installed || hooks.wakePosted.exchange (true))
        return;
    if (! juce::MessageManager::callAsync (dispatchQueuedEvents))
        hooks.wakePosted = false;
}

Bool convertAndWake (Display* display, XEvent* event, xEvent* wire)
{
    const auto code = static_cast<std::size_t> (wire->u.u.type & 0x7f);
    const auto queued = hooks.previousConverters[code].load() (display, event, wire);
    if (queued)
        postWake();
    return queued;
}

// Any thread, after each request, with the display unlocked (Xlib's own after functions
// call Xlib too). While writing a request XCB reads whatever is pending into its queue,
// and Xlib converts it only at its next read: that read happens here, so the converters
// see it. It costs no wake when nothing came.
int convertAfterRequest (Display* display)
{
    XEventsQueued (display, QueuedAfterReading);
    const auto previous = hooks.previousAfterFunction.load();
    return previous != nullptr ? previous (display) : 0;
}

void install (Display* display)
{
    XLockDisplay (display);
    hooks.display = display;
    hooks.connection = XConnectionNumber (display);
    for (int code = firstEventCode; code < eventCodeCount; ++code)
    {
        // Known before the hook goes in, so that it never runs without its predecessor.
        hooks.previousConverters[static_cast<std::size_t> (code)] = display->event_vec[code];
        XESetWireToEvent (display, code, convertAndWake);
    }
    hooks.previousAfterFunction = XSetAfterFunction (display, convertAfterRequest);
    hooks.installed = true;
    XUnlockDisplay (display);
}

void remove()
{
    hooks.installed = false;
    auto* windowing = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowing == nullptr || windowing->getDisplay() != hooks.display)
        return; // the display went with the framework's windowing

    auto* display = hooks.display;
    XLockDisplay (display);
    for (int code = firstEventCode; code < eventCodeCount; ++code)
        // An extension first used since then has put in its own converter, which stays.
        if (display->event_vec[code] == convertAndWake)
            XESetWireToEvent (display, code, hooks.previousConverters[static_cast<std::size_t> (code)]);
    const auto current = XSetAfterFunction (display, hooks.previousAfterFunction);
    if (current != convertAfterRequest)
        XSetAfterFunction (display, current);
    XUnlockDisplay (display);
}
} // namespace

QueuedXEventWake::QueuedXEventWake()
{
    if (hooks.editors++ > 0)
        return;
    if (auto* display = juce::XWindowSystem::getInstance()->getDisplay())
        install (display);
}

QueuedXEventWake::~QueuedXEventWake()
{
    if (--hooks.editors == 0 && hooks.installed)
        remove();
}

#pragma once

// Keeps X input from waiting unseen in Xlib's own event queue while an editor is open.
//
// The framework's loop dispatches X events only when the display connection becomes
// readable. Any Xlib call that reads the connection for another reason (the desktop's
// pointer query, any other reply, the shared-memory repaint's look for its completion
// event, a flush, the writing of a request) moves whatever input is pending into Xlib's
// queue, or into XCB's beneath it, and the connection stops being readable: a click would
// then wait for the next input. Every event that enters Xlib's queue passes through the
// display's converter for its code; ours posts one message (one at a time) that runs the
// framework's own X dispatch, which takes everything queued in Xlib and XCB. After each
// request, the one case where input stays in XCB's queue, a hook has Xlib convert it. A
// message reaches the loop the framework runs in the standalone program, on the
// plug-in's own message thread, and through a host's run loop alike.
//
// One per open editor: the hooks go in with the first and come out with the last.
// Message thread only; the hooks themselves run on whichever thread uses the display.
class QueuedXEventWake
{
public:
    QueuedXEventWake();
    ~QueuedXEventWake();

    QueuedXEventWake (const QueuedXEventWake&) = delete;
    QueuedXEventWake& operator= (const QueuedXEventWake&) = delete;
};

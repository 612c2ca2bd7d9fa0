#pragma once

// Keeps X input from waiting unseen in Xlib's own event queue while an editor is open.
//
// The framework's loop dispatches X events only when the display connection becomes
// readable. Any Xlib call that reads the connection for another reason (the desktop's
// pointer query, any other reply, the shared-memory repaint's wait for its completion
// event, a flush) moves whatever input is pending into Xlib's queue, or into XCB's
// beneath it, and the connection stops being readable: a click would then wait for the
// next input. Two hooks on the framework's display see every such read: each event
// converted into Xlib's queue, and the end of each request. Either posts one message
// (one at a time) that runs the framework's own X dispatch, which takes everything
// queued in Xlib and XCB. A message reaches the loop the framework runs in the
// standalone program, on the plug-in's own message thread, and through a host's run
// loop alike.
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

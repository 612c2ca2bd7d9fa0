#pragma once

// Xlib's display, without its headers' macros.
struct _XDisplay;

// The framework's own display connection, for tests that read it as the framework's code
// does. Message thread only; create it once the framework has opened the display.
namespace testing_support
{
class FrameworkConnection
{
public:
    // How the message thread reads the connection.
    enum class Reader
    {
        pointerQuery, // a reply, as the desktop's mouse timer asks for one: input enters Xlib's queue
        queueCheck,   // no request, as the shared-memory repaint looks for its completion event
        longRequest,  // a request longer than Xlib's buffer: its writing leaves input in XCB's queue
    };

    // Makes an unmapped window on the connection that no client listens to, for the reads
    // that need a window.
    FrameworkConnection();
    ~FrameworkConnection();

    FrameworkConnection (const FrameworkConnection&) = delete;
    FrameworkConnection& operator= (const FrameworkConnection&) = delete;

    // Whether the connection has something to read within the time-out, as the loop's poll sees it.
    bool readable (int timeoutMs) const;

    void read (Reader reader);

private:
    ::_XDisplay* display;
    unsigned long quietWindow = 0;
};
} // namespace testing_support

#pragma once

// Xlib's display, without its headers' macros.
struct _XDisplay;

// The user's pointer, moved and clicked through XTest on a display connection of the
// test's own (the one in DISPLAY). Each call returns once the X server has handled the
// input, so every client's connection has been sent what it caused.
namespace testing_support
{
class XTestPointer
{
public:
    XTestPointer();
    ~XTestPointer();

    XTestPointer (const XTestPointer&) = delete;
    XTestPointer& operator= (const XTestPointer&) = delete;

    // False without a display or without its XTEST extension.
    bool isValid() const;

    // In the screen's pixels.
    void moveTo (int x, int y);
    void click();

private:
    ::_XDisplay* display;
};
} // namespace testing_support

#pragma once

namespace sys
{

// The window messages the engine handles, as its window procedure sees them.
enum class WindowMessageType
{
    none,
    create,     // the window exists (posted by Window::open)
    close,      // the user or a quit signal asks the window to close
    quit,       // the program is to quit (posted by Window::postQuit)
    activate,   // the program became the active application
    deactivate, // the program lost the activation
    keyDown,    // code: Windows virtual-key code 0-255
    keyUp,
    mouseButtonDown, // code: 0 left, 1 right, 2 middle
    mouseButtonUp,
};

struct WindowMessage
{
    WindowMessageType type = WindowMessageType::none;
    int code = 0;       // key or mouse-button messages only
    bool shift = false; // a Shift key was held (key and mouse-button messages)
};

// Virtual-key codes the window layer itself relies on.
constexpr int virtualKeyShift = 16;
constexpr int virtualKeyCount = 256;

} // namespace sys

/*
 * Turns a window's queued messages into strings so that tests can compare whole lists; both drain
 * and pumpAndDrain leave the queue empty, the latter after pumping once.
 */
#pragma once

#include "sys/window/Window.h"

#include <ostream>
#include <string>
#include <vector>

// Readable message lists for window tests: "keyDown 65", "mouseButtonDown 0 shift", ...
inline std::string describe(const sys::WindowMessage& message)
{
    // Indexed by the value of the message type, so the order has to follow WindowMessageType, from
    // none at 0.
    static const char* const names[] = {
        "none",    "create", "close",           "quit",         "activate", "deactivate",
        "keyDown", "keyUp",  "mouseButtonDown", "mouseButtonUp"};
    std::string text = names[static_cast<int>(message.type)];
    // The key and button types come last in the enum, so one comparison picks the types whose code
    // is shown.
    const bool hasCode = message.type >= sys::WindowMessageType::keyDown;
    if (hasCode)
    {
        text += ' ';
        text += std::to_string(message.code);
    }
    if (message.shift)
        text += " shift";
    return text;
}

// Takes every queued message.
inline std::vector<std::string> drain(sys::Window& window)
{
    std::vector<std::string> messages;
    sys::WindowMessage message;
    while (window.nextMessage(message))
        messages.push_back(describe(message));
    return messages;
}

// Pumps one frame and takes every message.
inline std::vector<std::string> pumpAndDrain(sys::Window& window)
{
    window.pump();
    return drain(window);
}

using Messages = std::vector<std::string>;

#pragma once

#include <cstdint>

class BcString;

// One input change, copied by value into the input manager's queue.
class BcInputEvent
{
public:
    enum Device : int32_t
    {
        kKeyboard = 0,
        kMouse = 1,
        kJoystick = 2,
    };
    // Modifier bits of keyboard events; a mouse press carries kShift when Shift was held.
    static constexpr int32_t kShift = 1 << 0;
    static constexpr int32_t kAlt = 1 << 1;

    BcInputEvent() = default;
    // `time` in seconds of the timer; `code`: a Windows virtual-key code, a mouse button
    // (0 left, 1 right, 2 middle) or a pad input (0-15 buttons, 16-19 axes); `value`: 1 pressed,
    // 0 released, or an axis position from 0 to 1.
    BcInputEvent(float time, int32_t device, int32_t code, float value, int32_t modifiers)
        : m_time(time), m_device(device), m_code(code), m_value(value), m_modifiers(modifiers)
    {
    }

    float time() const { return m_time; }
    int32_t device() const { return m_device; }
    int32_t code() const { return m_code; }
    float value() const { return m_value; }
    int32_t modifiers() const { return m_modifiers; }

    // Fills `name` with the name its device gives the code (empty without an application).
    BcString& buttonName(BcString& name) const;
    // The character a keyboard event types (Windows-1252 byte); 0 for other devices and keys
    // without one.
    unsigned char character() const;

private:
    float m_time = 0.0f;
    int32_t m_device = 0;
    int32_t m_code = 0;
    float m_value = 0.0f;
    int32_t m_modifiers = 0;
};

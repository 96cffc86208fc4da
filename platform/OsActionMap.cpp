/*
 * Turns input events into action values in a fixed order each frame: beginInput() saves every
 * binding's current value, handleEvent() overwrites it for the bindings that match, and endInput()
 * clears threshold bindings that did not change. Without the saved value, endInput() could not
 * tell a new press from a held one. Plain bindings keep their value until their next event, so a
 * held key goes on reporting without further events.
 */
#include "platform/OsActionMap.h"

#include "platform/BcInputEvent.h"
#include "platform/OsApplicationBase.h"
#include "platform/OsCore.h"
#include "platform/OsInputManager.h"

#include <cmath>

BcPooledString OsActionMap::intern(const BcString& name)
{
    return BcPooledString(m_actionNames, name);
}

void OsActionMap::addBinding(const BcPooledString& action, int32_t device,
                             const BcString& buttonName, int32_t mode, float scale)
{
    Binding binding;
    binding.action = action;
    binding.device = device;
    // The name is resolved once, here, so handleEvent() only compares integers.
    binding.code = OsInputManager::instance()->buttonCode(device, buttonName);
    binding.mode = mode;
    binding.scale = scale;
    m_bindings.push_back(binding);
}

void OsActionMap::bindKey(const BcPooledString& action, const BcString& buttonName, int32_t mode,
                          float scale)
{
    addBinding(action, BcInputEvent::kKeyboard, buttonName, mode, scale);
}

void OsActionMap::bindMouseButton(const BcPooledString& action, const BcString& buttonName,
                                  int32_t mode, float scale)
{
    addBinding(action, BcInputEvent::kMouse, buttonName, mode, scale);
}

void OsActionMap::bindJoystickButton(const BcPooledString& action, const BcString& buttonName,
                                     int32_t device, int32_t mode, float scale)
{
    addBinding(action, device, buttonName, mode, scale);
}

float OsActionMap::value(const BcPooledString& action) const
{
    float best = 0.0f;
    // Magnitudes are compared but the sign is kept: a plain binding with scale -2 and event value
    // 1 holds 1 - 2 = -1, which beats 0.5 from another binding. isPressed() then gives 0.
    for (const Binding& binding : m_bindings)
        if (binding.action == action && std::fabs(binding.current) > std::fabs(best))
            best = binding.current;
    return best;
}

int32_t OsActionMap::isPressed(const BcPooledString& action) const
{
    return value(action) > 0.0f ? 1 : 0;
}

void OsActionMap::beginInput()
{
    for (Binding& binding : m_bindings)
        binding.previous = binding.current;
}

float OsActionMap::bindingValue(const Binding& binding, float eventValue) const
{
    // A negative scale inverts the input: with -1, an axis at 0.25 gives 0.75 and one at rest
    // gives 1.
    const float v = binding.scale < 0.0f ? 1.0f - std::fabs(binding.scale) * eventValue
                                         : eventValue * binding.scale;
    switch (binding.mode)
    {
    case kAtOrAbove:
        return v >= m_threshold ? 1.0f : 0.0f;
    // With scale 1 and the default threshold, a button fires here on release, since 0 <= 0.03, and
    // its press gives 0.
    case kAtOrBelow:
        return v <= m_threshold ? 1.0f : 0.0f;
    default:
        return v;
    }
}

void OsActionMap::handleEvent(const BcInputEvent& event)
{
    for (Binding& binding : m_bindings)
        if (binding.device == event.device() && binding.code == event.code())
            binding.current = bindingValue(binding, event.value());
}

// For a key held in at-or-above mode, the first frame has previous 0 and current 1 and keeps the
// 1; the next has 1 and 1 and drops to 0.
void OsActionMap::endInput()
{
    // A threshold binding reports 1 only in the frame its events turned it on.
    for (Binding& binding : m_bindings)
        if (isThresholdMode(binding.mode) && binding.current == binding.previous)
            binding.current = 0.0f;
}

void OsActionMap::onDeactivate()
{
    // endInput() does not run while the console is the listener, so a 1 left here would last until
    // the map returns.
    for (Binding& binding : m_bindings)
        if (isThresholdMode(binding.mode))
            binding.current = 0.0f;
}

void OsActionMap::onActivate()
{
    if (OsApplicationBase* application = OsCore::instance()->application())
        application->resetJoystick();
}

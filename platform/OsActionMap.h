#pragma once

#include "base/BcInputListener.h"
#include "base/BcPooledString.h"
#include "base/BcSingletonObject.h"
#include "base/BcStringPool.h"

#include <cstdint>
#include <vector>

class BcString;

// Named actions ("menuselect", "ExitGame", ...) driven by bound keys, mouse buttons and pad
// buttons or axes. Game code reads an action's value by its handle each frame; the bindings
// made from "Game.ini" decide what drives it. The map is the input manager's listener
// whenever the developer console is not. Main thread only.
class OsActionMap : public BcInputListener, public BcSingletonObject<OsActionMap>
{
    BC_DECLARE_CLASS(OsActionMap, BcSingletonObject<OsActionMap>)

public:
    // How a binding turns the event value into the action value.
    enum Mode : int32_t
    {
        kPlain = 0,     // the value itself
        kAtOrBelow = 1, // 1 in the frame the value falls to the threshold or below
        kAtOrAbove = 2, // 1 in the frame the value reaches the threshold or above
    };
    static constexpr float kDefaultThreshold = 0.03f;

    struct Binding
    {
        BcPooledString action;
        int32_t device = 0;
        int32_t code = 0;
        float previous = 0.0f; // the value at the start of the frame
        float current = 0.0f;
        int32_t mode = kPlain;
        float scale = 1.0f; // negative: 1 - |scale| x value
    };

    // An action's handle, adding the name to the pool when it is new. Handles stay valid
    // for the life of the map.
    BcPooledString intern(const BcString& name);
    BcStringPool& actionNames() { return m_actionNames; }

    // Binds the named button of `device` (0 keyboard, 1 mouse, 2 pad) to the action. A name
    // the device does not know gives a code no event carries.
    void addBinding(const BcPooledString& action, int32_t device, const BcString& buttonName,
                    int32_t mode, float scale);
    void bindKey(const BcPooledString& action, const BcString& buttonName, int32_t mode,
                 float scale);
    void bindMouseButton(const BcPooledString& action, const BcString& buttonName, int32_t mode,
                         float scale);
    void bindJoystickButton(const BcPooledString& action, const BcString& buttonName,
                            int32_t device, int32_t mode, float scale);

    // The current value of largest magnitude among the action's bindings (the earlier one on
    // a tie); 0 without bindings.
    float value(const BcPooledString& action) const;
    // 1 when value() is above 0.
    int32_t isPressed(const BcPooledString& action) const;

    void beginInput() override;
    void handleEvent(const BcInputEvent& event) override;
    void endInput() override;
    // The console takes the input: every threshold binding drops to 0.
    void onDeactivate() override;
    // The map takes the input back: the pad reports all its inputs again.
    void onActivate() override;

    float threshold() const { return m_threshold; }
    const std::vector<Binding>& bindings() const { return m_bindings; }

private:
    static bool isThresholdMode(int32_t mode) { return mode == kAtOrBelow || mode == kAtOrAbove; }
    float bindingValue(const Binding& binding, float eventValue) const;

    float m_threshold = kDefaultThreshold;
    std::vector<Binding> m_bindings;
    BcStringPool m_actionNames;
};

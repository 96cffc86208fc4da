#pragma once

#include "base/BcSingletonObject.h"

#include <cstdint>

// Wall-clock time between its updates, and the controller-feedback setting of the options
// (kept in the save data). This platform has no controller feedback: pulse does nothing.
class GameFrameTimer : public BcSingletonObject<GameFrameTimer>
{
    BC_DECLARE_CLASS(GameFrameTimer, BcSingletonObject<GameFrameTimer>)

public:
    GameFrameTimer();
    ~GameFrameTimer() override = default;

    // delta = engine timer seconds since the last update (or since construction).
    void update();
    // A controller-feedback request; nothing happens.
    void pulse(int32_t pad, float strength, float duration, int32_t flag);
    // Called at a few state changes; nothing to do.
    void sync() {}

    // Seconds between the last two updates.
    float delta = 0.0f;
    // Engine timer seconds of the last update.
    float lastTime = 0.0f;
    // Switched by the control options, stored in the save data.
    int32_t feedbackEnabled = 1;
};

#pragma once

// One animated view value (field of view in degrees, aspect, viewport): from `from` to `to`
// over `duration` seconds of game time from `startTime`; a duration of 0 gives `to` at once.
class GsViewAnimation
{
public:
    GsViewAnimation() = default;
    // Holds `value` from the start.
    explicit GsViewAnimation(float value) : from(value), to(value) {}

    // Starts a new animation at game time `now`.
    void start(float target, float origin, float seconds, float now);
    // The value at game time `now`: linear, and `to` from the end on.
    float value(float now) const;

    float startTime = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
    float duration = 0.0f;
};

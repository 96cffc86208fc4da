#pragma once

#include "sound/SndVoiceListener.h"

#include <cstdint>

// Follows one looping crowd sound on its channel: each frame the channel's level moves
// towards the target level (rising and falling at rates of their own, so the level
// approaches the target exponentially), and a channel that plays out starts again, so the
// sound loops for as long as the match lasts. The sound starts silent. When another sound
// takes the loop's channel (every channel was busy and the loop was the oldest), the loop
// notes it, so that its owner can play the sound again.
class CrowdLoop : public SndVoiceListener
{
public:
    // The device's channel volumes are 0..255; the crowd never falls silent altogether.
    static constexpr float kMinLevel = 2.0f;
    static constexpr float kMaxLevel = 255.0f;

    CrowdLoop();

    // The channel plays at the loop's level from its first sample.
    void started(int channel) override;
    // The level step, once a frame while the channel plays.
    void update(int channel) override;
    // Stopped without the stop flag: the channel was taken from the loop.
    void stopped(int channel) override;
    // The channel starts at volume 0.
    void prepared(int channel) override;
    // Starts the channel's sound again, still followed by this loop.
    void finished(int channel) override;

    // One level step of `seconds` towards the target, clamped to kMinLevel..kMaxLevel.
    void stepLevel(float seconds);

    float targetLevel = 2.0f;
    float level = 2.0f;
    float fullLevel = 1.0f;
    // Engine timer seconds of the last level step.
    float lastUpdateTime = 0.0f;
    // Per second, times the distance to the target.
    float riseRate = 8.0f;
    float fallRate = 16.0f;
    // Set: the next level step stops the channel.
    int32_t stopFlag = 0;
    // Set when the channel was taken while the loop played; whoever plays the sound again
    // clears it.
    int32_t taken = 0;
};

#pragma once

#include "base/BcSingletonObject.h"

#include <cstdint>

class SndStream;

// The game's music: one streamed track at a time on the sound device's stream channel,
// with fades between tracks (out quickly before the next track, in quickly after it, and a
// slow fade when stopping). Track 0 is the front-end theme, 1 to 4 the walk-on tracks.
// update() runs every tick. Main thread only.
class MusicPlayer : public BcSingletonObject<MusicPlayer>
{
    BC_DECLARE_CLASS(MusicPlayer, BcSingletonObject<MusicPlayer>)

public:
    static constexpr int32_t kTrackCount = 5;
    // current and pending: no track.
    static constexpr int32_t kSilence = 6;
    static constexpr int32_t kSteady = 0;
    static constexpr int32_t kFadingIn = 1;
    static constexpr int32_t kFadingOut = 2;
    // Fade rates per second: between tracks, and to silence.
    static constexpr float kTrackFadeRate = 4.0f;
    static constexpr float kSilenceFadeRate = 0.5f;

    MusicPlayer() = default;
    ~MusicPlayer() override = default;

    // The file of each track.
    static const char* trackPath(int32_t track);
    // A stream request for each track into `tracks` (they belong to the requesting level).
    void loadTracks();
    // Fades over to track 0..4; any other track plays nothing and is logged. Playing the
    // current track changes nothing.
    void play(int32_t track);
    // Fades to silence, after which the channel is released.
    void stop();
    // Stops and frees the channel and resets the fade; the next play starts from silence.
    void release();
    // Every tick: the fade, and the channel's music volume.
    void update();

    // Null until loaded (or when a file cannot be streamed).
    SndStream* tracks[kTrackCount] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    // The stream channel held, -1 when none.
    int32_t channel = -1;
    int32_t current = kSilence;
    int32_t pending = kSilence;
    int32_t fade = kSteady;
    // 0..1.
    float level = 0.0f;
    // Scales the level; the walk-on plays at half volume.
    float volume = 1.0f;

private:
    // Takes the stream channel when none is held; false when it cannot be had.
    bool holdChannel();
    void fadeOutStep(float rate, float seconds);
};

/*
 * Plays one music track at a time and changes tracks by fading. play() and stop() put the goal in
 * pending and start a fade-out; update() moves the level each tick, and when it reaches 0
 * fadeOutStep() either starts the pending track or falls silent. The stream channel is taken on
 * demand and given back by update() once silence is reached.
 */
#include "game/match/MusicPlayer.h"

#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "sound/SndDevice.h"
#include "sound/SndStream.h"
#include "sound/SndStreamRequest.h"

#include <cmath>

namespace
{

constexpr const char* kTrackPaths[MusicPlayer::kTrackCount] = {
    "Resources/Sounds/music/FrontEnd.wav", "Resources/Sounds/music/Intro_1.wav",
    "Resources/Sounds/music/Intro_2.wav", "Resources/Sounds/music/Intro_3.wav",
    "Resources/Sounds/music/Intro_4.wav"};

} // namespace

const char* MusicPlayer::trackPath(int32_t track)
{
    return track >= 0 && track < kTrackCount ? kTrackPaths[track] : "";
}

void MusicPlayer::loadTracks()
{
    for (int32_t i = 0; i < kTrackCount; ++i)
        SndStreamRequest::create()->set(kTrackPaths[i], &tracks[i]);
}

bool MusicPlayer::holdChannel()
{
    if (channel < 0)
        channel = SndDevice::instance()->allocateStreamChannel();
    return channel >= 0;
}

void MusicPlayer::play(int32_t track)
{
    // Callers pass a walk-on appearance plus one: anything but a track number is refused
    // rather than read past the tracks.
    if (track < 0 || track >= kTrackCount)
    {
        logError("MusicPlayer: there is no track %d; nothing plays\n", static_cast<int>(track));
        return;
    }
    if (!holdChannel())
        return;
    if (track != current)
    {
        pending = track;
        fade = kFadingOut;
    }
    // From silence there is nothing to fade: the level is already 0, so the next update() ends the
    // fade-out at once and starts the track.
    if (current == kSilence)
    {
        pending = current = track;
        fade = kFadingOut;
    }
}

void MusicPlayer::stop()
{
    holdChannel();
    pending = kSilence;
    fade = kFadingOut;
}

void MusicPlayer::release()
{
    if (channel < 0)
        return;
    SndDevice* device = SndDevice::instance();
    device->stopChannel(channel);
    device->releaseChannel(channel);
    channel = -1;
    level = 0.0f;
    volume = 1.0f;
    fade = kSteady;
    current = kSilence;
}

void MusicPlayer::update()
{
    if (channel < 0)
        return;
    const float seconds = BcFrameClock::instance()->deltaSeconds();
    // The goal picks the rate: a full fade takes 1 / 4 = 0.25 seconds between tracks and 1 / 0.5 =
    // 2 seconds to silence.
    const float rate = pending == kSilence ? kSilenceFadeRate : kTrackFadeRate;
    switch (fade)
    {
    case kFadingOut:
        fadeOutStep(rate, seconds);
        break;
    case kFadingIn:
        level += rate * seconds;
        if (level >= 1.0f)
        {
            level = 1.0f;
            fade = kSteady;
        }
        break;
    default:
        if (level <= 0.01f && current == kSilence && pending == kSilence)
        {
            // Reached in the tick after the fade to silence ended. The return is needed because
            // release() sets the channel to -1, which must not reach setMusicVolume().
            release();
            return;
        }
        break;
    }
    // The device takes 0 to 127: at half volume and full level, 0.5 * 1 * 127 = 63.5 is rounded to
    // 64.
    SndDevice::instance()->setMusicVolume(
        channel, static_cast<uint32_t>(std::rint(volume * level * 127.0f)));
}

void MusicPlayer::fadeOutStep(float rate, float seconds)
{
    level -= rate * seconds;
    if (level > 0.0f)
        return;
    level = 0.0f;
    if (pending == kSilence)
    {
        current = kSilence;
        fade = kSteady;
        return;
    }
    // The switch happens only at level 0, so the old track is not cut off audibly.
    current = pending;
    fade = kFadingIn;
    SndDevice* device = SndDevice::instance();
    device->stopChannel(channel);
    // A track always starts from its beginning, also after it was stopped part-way.
    if (tracks[current])
        tracks[current]->rewind();
    device->playStream(channel, tracks[current], nullptr);
}

/*
 * Adds frame time to a running position and samples the animation there to pose a one-bone
 * skeleton.
 */
#include "game/match/AnimationPlayer.h"

#include "base/BcFrameClock.h"

AnimationPlayer::AnimationPlayer() : m_skeleton(1) {}

bool AnimationPlayer::load(const BcString& path)
{
    return m_animation.read(path);
}

void AnimationPlayer::update()
{
    updateFor(BcFrameClock::instance()->deltaMs());
}

void AnimationPlayer::updateFor(float frameMs)
{
    time += frameMs;
    m_animation.samplePose(m_skeleton, time, 1.0f);
}

int32_t AnimationPlayer::isFinished()
{
    // Asking also rewinds: at 1010 of 1000 ms the time returns to 0, not 10, so a second call
    // answers 0.
    if (time < m_animation.duration())
        return 0;
    time = 0.0f;
    return looping ? 0 : 1;
}

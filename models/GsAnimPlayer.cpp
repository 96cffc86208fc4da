/*
 * Moves a clock through animation states and reports what each step crossed. update() adds the
 * frame time and picks one of four outcomes: hold at the end, loop, advance to the next state or
 * play on. Each outcome sets the root motion and fires the semaphores for the same stretch of
 * time. poseSkeleton() must come before updateSkeleton(), which overwrites the root bone's locked
 * axes with the held position; posing afterwards would undo that.
 */
#include "models/GsAnimPlayer.h"

#include "base/BcMaths.h"
#include "models/GsAnim.h"
#include "models/GsAnimState.h"
#include "models/GsSkeleton.h"

namespace
{

// Component i (0 x, 1 y, 2 z) of a vector.
float& axis(BcVector3& v, int i)
{
    // Returned by reference so that callers can assign through it. The numbering matches the lock
    // bits: 1 << i is lockX, lockY or lockZ.
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

} // namespace

GsAnim* GsAnimPlayer::activeAnim() const
{
    if (!m_current || !m_skeleton)
        return nullptr;
    return m_current->anim();
}

bool GsAnimPlayer::rootBoneInSkeleton() const
{
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    return m_skeleton && m_rootBone >= 0 &&
           static_cast<uint32_t>(m_rootBone) < m_skeleton->boneCount();
}

float GsAnimPlayer::duration() const
{
    return m_current && m_current->anim() ? m_current->anim()->duration() : 0.0f;
}

void GsAnimPlayer::play(GsAnimState* state)
{
    GsAnimState* old = m_current;
    m_current = state;
    m_previousTime = 0.0f;
    m_time = 0.0f;
    m_rootMotion = BcVector3::zero();
    m_status = 0;
    if (!rootBoneInSkeleton())
        return;
    // On the old anim's locked axes updateSkeleton() has been pinning the bone, so m_heldRoot
    // already has the right value there. With locked axes 5 only y is copied.
    const GsAnim* axesFrom = old ? old->anim() : (state ? state->anim() : nullptr);
    const uint32_t locked = axesFrom ? axesFrom->lockedAxes() : 0;
    BcVector3& position = m_skeleton->bone(static_cast<uint32_t>(m_rootBone)).position();
    for (int i = 0; i < 3; ++i)
    {
        if (!(locked & (1u << i)))
            axis(m_heldRoot, i) = axis(position, i);
    }
}

void GsAnimPlayer::fire(const GsAnim* anim, float from, float to)
{
    // Null is accepted because advanceTo() passes on the next state's anim, which may be missing.
    if (anim && anim->semaphores())
        anim->semaphores()->fire(m_semaphoreMask, from, to);
}

int GsAnimPlayer::update(float dt, GsAnimState* nextOverride)
{
    GsAnim* anim = activeAnim();
    if (!anim)
        return 0;
    m_rootMotion = BcVector3::zero();
    m_previousTime = m_time;
    m_time += dt;
    m_status = 0;
    m_semaphoreMask = 0;
    const float end = anim->duration();
    GsAnimState* next = nextOverride ? nextOverride : m_current->nextState();
    // hold() and loop() are markers recognised by address, so both are ruled out before next is
    // used as a real state. Holding starts at the end itself, while looping and advancing wait
    // until it is passed: at 1000 of 1000 ms a loop still shows its last pose.
    if (next == GsAnimState::hold())
    {
        if (m_time >= end)
            return holdAtEnd(*anim);
    }
    else if (next == GsAnimState::loop())
    {
        if (m_time > end)
        {
            loopToStart(*anim);
            return 0;
        }
    }
    else if (next && m_time > end)
    {
        advanceTo(*anim, next);
        return 0;
    }
    playOn(*anim);
    return 0;
}

int GsAnimPlayer::holdAtEnd(const GsAnim& anim)
{
    // Time beyond the end is dropped: 990 plus 30 ms in a 1000 ms anim becomes 1000, and the
    // motion covers the last 10 ms only. Later held frames start and finish at the end, so their
    // root motion stays zero.
    m_time = anim.duration();
    if (hasRootBone() && m_previousTime != m_time)
        m_rootMotion = anim.rootDelta(m_skeleton, m_rootBone, m_previousTime, m_time, m_weight);
    // A node exactly at the end fires on every held frame.
    fire(&anim, m_previousTime, m_time);
    m_status |= statusHolding;
    return 1;
}

// The overshoot carries over: 990 plus 30 ms of 1000 becomes 20, firing 990 to 1000 and then 0 to
// 20. A frame time shorter than the anim leaves the new time below the previous one, which is how
// rootDelta() recognises the wrap.
void GsAnimPlayer::loopToStart(const GsAnim& anim)
{
    const float end = anim.duration();
    m_time -= end;
    if (hasRootBone())
        m_rootMotion = anim.rootDelta(m_skeleton, m_rootBone, m_previousTime, m_time, m_weight);
    fire(&anim, m_previousTime, end);
    fire(&anim, 0.0f, m_time);
    m_status |= statusPassedEnd | statusLooped;
}

void GsAnimPlayer::advanceTo(const GsAnim& anim, GsAnimState* next)
{
    const float end = anim.duration();
    m_time -= end;
    const GsAnim* following = next->anim();
    if (hasRootBone())
    {
        // The rest of the old anim plus the start of the new one, each masked by its own anim's
        // locked axes.
        m_rootMotion = anim.remainingRootOffset(m_skeleton, m_rootBone, m_previousTime, m_weight);
        if (following)
            m_rootMotion += following->rootOffset(m_skeleton, m_rootBone, m_time, m_weight);
    }
    // Unlike play(), this keeps the leftover time and leaves m_heldRoot alone. If the next state
    // has no anim, later updates do nothing.
    m_current = next;
    fire(&anim, m_previousTime, end);
    fire(following, 0.0f, m_time);
    m_status |= statusPassedEnd | statusAdvanced;
}

void GsAnimPlayer::playOn(const GsAnim& anim)
{
    if (hasRootBone())
        m_rootMotion = anim.rootDelta(m_skeleton, m_rootBone, m_previousTime, m_time, m_weight);
    fire(&anim, m_previousTime, m_time);
}

void GsAnimPlayer::setTime(float time)
{
    const GsAnim* anim = activeAnim();
    if (!anim)
        return;
    m_rootMotion = BcVector3::zero();
    m_status = 0;
    const float end = anim->duration();
    // The end needs a value of its own because passing the duration itself would wrap to 0. A zero
    // duration skips the modulo, which would divide by it.
    if (time == -1.0f)
        m_time = end;
    else
        m_time = end == 0.0f ? 0.0f : floatMod(time, end);
    m_previousTime = m_time;
}

void GsAnimPlayer::poseSkeleton()
{
    if (const GsAnim* anim = activeAnim())
        anim->samplePose(*m_skeleton, m_time, m_weight);
}

void GsAnimPlayer::updateSkeleton()
{
    const GsAnim* anim = activeAnim();
    if (!anim)
        return;
    if (rootBoneInSkeleton())
    {
        const uint32_t locked = anim->lockedAxes();
        BcVector3& position = m_skeleton->bone(static_cast<uint32_t>(m_rootBone)).position();
        for (int i = 0; i < 3; ++i)
        {
            // The movement removed here was already reported by rootMotion(); left in the bone, it
            // would show twice once the owner applies it.
            if (locked & (1u << i))
                axis(position, i) = axis(m_heldRoot, i);
        }
    }
    m_skeleton->update();
}

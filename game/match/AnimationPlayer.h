#pragma once

#include "base/BcObject.h"
#include "base/BcString.h"
#include "models/GsAnim.h"
#include "models/GsSkeleton.h"

#include <cstdint>

// Plays a camera path: an animation file (".campath", read as an ".anim") whose first
// track poses a one-bone skeleton; the bone's rotation and position are the camera's.
class AnimationPlayer : public BcObject
{
    BC_DECLARE_CLASS(AnimationPlayer, BcObject)

public:
    AnimationPlayer();

    // Reads the path file; false (logged by the reader) when it cannot be read.
    bool load(const BcString& path);
    // Advances by the frame clock's game time and poses the bone.
    void update();
    // The same for a frame of `frameMs` milliseconds.
    void updateFor(float frameMs);
    // 1 once the time has reached the path's duration for a player that does not loop (the
    // time starts again at 0); a looping player starts again and never reports the end.
    int32_t isFinished();

    const GsBone& bone() const { return m_skeleton.bone(0); }
    const GsAnim& animation() const { return m_animation; }

    int32_t started = 0;
    int32_t looping = 0;
    // Milliseconds into the path.
    float time = 0.0f;

private:
    GsAnim m_animation;
    GsSkeleton m_skeleton;
};

#pragma once

#include "base/BcObject.h"
#include "base/BcVector3.h"

#include <cstdint>

class GsAnim;
class GsAnimState;
class GsAnimStateList;
class GsSkeleton;

// Plays a graph of animation states on one skeleton. The owner's frame: update(frame ms),
// poseSkeleton(), updateSkeleton(); then it reads the semaphores crossed and the root
// motion, the root bone's movement on the anim's locked axes, which it applies to its own
// position while the root bone stays held on those axes.
//
// Without a current state (or one without an anim) or a skeleton, update, poseSkeleton,
// updateSkeleton and setTime do nothing.
class GsAnimPlayer : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(GsAnimPlayer)

public:
    // Status bits of the last update.
    static constexpr uint32_t statusPassedEnd = 1; // with statusLooped or statusAdvanced
    static constexpr uint32_t statusHolding = 2;
    static constexpr uint32_t statusLooped = 4;
    static constexpr uint32_t statusAdvanced = 8;

    GsAnimPlayer() = default;
    GsAnimPlayer(const GsAnimPlayer&) = delete;
    GsAnimPlayer& operator=(const GsAnimPlayer&) = delete;
    virtual ~GsAnimPlayer() = default;

    void setStateList(GsAnimStateList* list) { m_stateList = list; }
    GsAnimStateList* stateList() const { return m_stateList; }
    void setSkeleton(GsSkeleton* skeleton) { m_skeleton = skeleton; }
    GsSkeleton* skeleton() const { return m_skeleton; }
    // The bone whose motion is taken out as root motion; -1 for none.
    void setRootBone(int32_t index) { m_rootBone = index; }
    int32_t rootBone() const { return m_rootBone; }
    // Passed to sampling and root motion: 1 poses outright, less blends from the blend pose.
    void setWeight(float weight) { m_weight = weight; }
    float weight() const { return m_weight; }
    GsAnimState* currentState() const { return m_current; }
    uint32_t testStatus(uint32_t bits) const { return m_status & bits; }
    uint32_t status() const { return m_status; }
    // Bits of the semaphores crossed by the last update.
    uint32_t semaphoreMask() const { return m_semaphoreMask; }
    // Milliseconds within the current anim.
    float time() const { return m_time; }
    float previousTime() const { return m_previousTime; }
    const BcVector3& rootMotion() const { return m_rootMotion; }
    const BcVector3& heldRootPosition() const { return m_heldRoot; }

    // Makes `state` current from time 0; on the axes the old anim (the new one when there was
    // none) leaves free, the held root position takes the root bone's current position.
    void play(GsAnimState* state);
    // Advances by dt ms. `nextOverride` (a state or marker) replaces the current state's next
    // when it is not null. Returns 1 while the state holds at its end, else 0.
    int update(float dt, GsAnimState* nextOverride = nullptr);
    // Jumps to a time without firing semaphores; -1.0 means the end of the anim, other times
    // wrap into its length.
    void setTime(float time);
    // The current anim's duration; 0 without one.
    float duration() const;
    // Samples the current anim into the skeleton.
    void poseSkeleton();
    // Pins the root bone on the locked axes, then updates the skeleton's matrices.
    void updateSkeleton();

private:
    // The current state's anim when the player can work, else null.
    GsAnim* activeAnim() const;
    bool hasRootBone() const { return m_rootBone != -1; }
    // True when the root bone lies inside the skeleton.
    bool rootBoneInSkeleton() const;
    void fire(const GsAnim* anim, float from, float to);
    int holdAtEnd(const GsAnim& anim);
    void loopToStart(const GsAnim& anim);
    void advanceTo(const GsAnim& anim, GsAnimState* next);
    void playOn(const GsAnim& anim);

    GsAnimStateList* m_stateList = nullptr;
    GsSkeleton* m_skeleton = nullptr;
    uint32_t m_semaphoreMask = 0;
    GsAnimState* m_current = nullptr;
    float m_previousTime = 0.0f;
    float m_time = 0.0f;
    BcVector3 m_heldRoot{0.0f, 0.0f, 0.0f};
    BcVector3 m_rootMotion{0.0f, 0.0f, 0.0f};
    float m_weight = 1.0f;
    int32_t m_rootBone = -1;
    uint32_t m_status = 0;
};

#pragma once

#include "base/BcObject.h"
#include "base/BcPooledString.h"
#include "models/GsBone.h"

#include <cstdint>
#include <memory>

// A flat array of bones stored parents first (a parent's index is below its child's), so
// one pass in array order brings every world matrix up to date.
class GsSkeleton : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(GsSkeleton)

public:
    GsSkeleton() = default;
    explicit GsSkeleton(uint32_t count);
    GsSkeleton(const GsSkeleton&) = delete;
    GsSkeleton& operator=(const GsSkeleton&) = delete;
    virtual ~GsSkeleton() = default;

    // Replaces the bones by `count` default bones.
    void setBoneCount(uint32_t count);
    void freeBones();
    // A deep copy of another skeleton's bones.
    void copyFrom(const GsSkeleton& other);

    uint32_t boneCount() const { return m_count; }
    // Bone i; i must be below boneCount(). Valid until the next setBoneCount or copyFrom.
    GsBone& bone(uint32_t i) { return m_bones[i]; }
    const GsBone& bone(uint32_t i) const { return m_bones[i]; }

    // The first bone of that name (any case), or -1.
    int32_t findBone(const BcString& name) const;
    int32_t findBoneByName(const BcPooledString& name) const;

    // Local, world and skinning matrices of every bone but the placeholders, from the poses.
    void update();
    // Each bone's inverse bind matrix becomes the inverse of its current world matrix.
    void captureBindPose();
    // Each bone with a parent keeps its current distance from it from now on.
    void measureBoneLengths();

private:
    // The parent's world matrix, or null for a root (or a parent index outside the array).
    const BcMatrix4* parentWorld(const GsBone& bone) const;

    uint32_t m_count = 0;
    std::unique_ptr<GsBone[]> m_bones;
};

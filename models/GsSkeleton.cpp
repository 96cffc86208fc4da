#include "models/GsSkeleton.h"

#include "base/BcStringPool.h"

namespace
{

// Rotation from the quaternion, translation from the position.
void makeLocalMatrix(GsBone& bone)
{
    BcMatrix4& local = bone.localMatrix();
    bone.rotation().toMatrix(local);
    local[0].w = 0.0f;
    local[1].w = 0.0f;
    local[2].w = 0.0f;
    local.setTranslation(bone.position());
}

// out = a x b, the same sums in the same order as BcMatrix4::multiply, written in place: the
// update runs it twice a bone every frame, and the ring copy and the calls per row cost a third
// of the update. `out` must be neither a nor b.
inline void multiplyInto(const BcMatrix4& a, const BcMatrix4& b, BcMatrix4& out)
{
    const BcVector4& b0 = b[0];
    const BcVector4& b1 = b[1];
    const BcVector4& b2 = b[2];
    const BcVector4& b3 = b[3];
    for (int i = 0; i < 4; ++i)
    {
        const BcVector4& r = a[i];
        out[i] = {r.x * b0.x + r.y * b1.x + r.z * b2.x + r.w * b3.x,
                  r.x * b0.y + r.y * b1.y + r.z * b2.y + r.w * b3.y,
                  r.x * b0.z + r.y * b1.z + r.z * b2.z + r.w * b3.z,
                  r.x * b0.w + r.y * b1.w + r.z * b2.w + r.w * b3.w};
    }
}

} // namespace

GsSkeleton::GsSkeleton(uint32_t count)
{
    setBoneCount(count);
}

void GsSkeleton::setBoneCount(uint32_t count)
{
    freeBones();
    if (count == 0)
        return;
    m_bones = std::make_unique<GsBone[]>(count);
    m_count = count;
}

void GsSkeleton::freeBones()
{
    m_bones.reset();
    m_count = 0;
}

void GsSkeleton::copyFrom(const GsSkeleton& other)
{
    if (&other == this)
        return;
    setBoneCount(other.m_count);
    for (uint32_t i = 0; i < m_count; ++i)
        m_bones[i] = other.m_bones[i];
}

int32_t GsSkeleton::findBone(const BcString& name) const
{
    return findBoneByName(BcPooledString(boneNamePool(), name));
}

int32_t GsSkeleton::findBoneByName(const BcPooledString& name) const
{
    for (uint32_t i = 0; i < m_count; ++i)
    {
        if (m_bones[i].name() == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

const BcMatrix4* GsSkeleton::parentWorld(const GsBone& bone) const
{
    const int32_t parent = bone.parentIndex();
    if (parent < 0 || static_cast<uint32_t>(parent) >= m_count)
        return nullptr;
    return &m_bones[parent].worldMatrix();
}

void GsSkeleton::update()
{
    for (uint32_t i = 0; i < m_count; ++i)
    {
        GsBone& bone = m_bones[i];
        if (bone.isUnused())
            continue;
        makeLocalMatrix(bone);
        bone.keepLength();
        const BcMatrix4* parent = parentWorld(bone);
        // A bone that names itself as its parent reads its own world matrix of the last
        // update, as a parent stored after its child does.
        if (parent == &bone.worldMatrix())
            bone.worldMatrix() = bone.localMatrix().multiply(*parent);
        else if (parent)
            multiplyInto(bone.localMatrix(), *parent, bone.worldMatrix());
        else
            bone.worldMatrix() = bone.localMatrix();
    }
    for (uint32_t i = 0; i < m_count; ++i)
    {
        GsBone& bone = m_bones[i];
        if (!bone.isUnused())
            multiplyInto(bone.inverseBindMatrix(), bone.worldMatrix(), bone.skinMatrix());
    }
}

void GsSkeleton::captureBindPose()
{
    for (uint32_t i = 0; i < m_count; ++i)
    {
        GsBone& bone = m_bones[i];
        if (!bone.isUnused())
            bone.inverseBindMatrix() = bone.worldMatrix().inverse();
    }
}

void GsSkeleton::measureBoneLengths()
{
    for (uint32_t i = 0; i < m_count; ++i)
    {
        GsBone& bone = m_bones[i];
        if (!bone.hasParent())
            continue;
        BcVector3 translation;
        bone.localMatrix().translation(translation);
        bone.setLength(translation.length());
    }
}

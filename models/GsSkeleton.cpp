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
        bone.worldMatrix() = parent ? bone.localMatrix().multiply(*parent) : bone.localMatrix();
    }
    for (uint32_t i = 0; i < m_count; ++i)
    {
        GsBone& bone = m_bones[i];
        if (!bone.isUnused())
            bone.skinMatrix() = bone.inverseBindMatrix().multiply(bone.worldMatrix());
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

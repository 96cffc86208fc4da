#include "objects/GsObjectCollisionShape.h"

#include "base/BcBox.h"
#include "base/BcLog.h"
#include "base/BcMatrix4.h"
#include "objects/Brush.h"
#include "scene/GsMeshCollisionShape.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsCollisionVolume.h"
#include "world/GsTransform.h"

namespace
{
BcMatrix4 ownerMatrix(const Brush* owner)
{
    BcMatrix4 matrix;
    matrix.setIdentity();
    if (owner && owner->transform())
        owner->transform()->toMatrix(matrix);
    return matrix;
}
} // namespace

GsObjectCollisionShape::GsObjectCollisionShape() = default;

GsObjectCollisionShape::~GsObjectCollisionShape()
{
    detach();
}

bool GsObjectCollisionShape::read(BcStream& stream, const BcString&)
{
    m_mesh = std::make_unique<GsMeshCollisionShape>();
    if (!m_mesh->read(stream))
    {
        logError("Collision brush: the mesh is damaged");
        return false;
    }
    return true;
}

uint32_t GsObjectCollisionShape::volumeFlags(uint32_t collisionFlags)
{
    static constexpr uint32_t kMap[][2] = {
        {kPlayerCharacters, 0x2}, {kNonPlayerCharacters, 0x4}, {kCamera, 0x8},
        {kBullet, 0x10},          {kCoronaRay, 0x20},          {kGenericObject, 0x80},
        {kZoneTrace, 0x100},
    };
    uint32_t flags = 0;
    for (const auto& [from, to] : kMap)
        if (collisionFlags & from)
            flags |= to;
    return flags;
}

void GsObjectCollisionShape::attachToObject(uint32_t collisionFlags, Brush* owner)
{
    if (m_owner && m_owner != owner)
        detach();
    m_flags = collisionFlags;
    const bool joined = m_owner == owner;
    m_owner = owner;
    if (m_mesh && !m_volume)
    {
        const BcMatrix4 matrix = ownerMatrix(owner);
        BcBox box;
        m_mesh->worldBox(matrix, box);
        const uint32_t flags = volumeFlags(collisionFlags);
        m_volume = std::make_unique<GsCollisionVolume>(m_mesh.get(), this, flags, flags, matrix,
                                                       box);
    }
    if (owner && !joined)
        owner->addCollisionShape(this);
}

void GsObjectCollisionShape::setCollision(bool on)
{
    if (!m_volume)
        return;
    const uint32_t flags = on ? volumeFlags(m_flags) : 0u;
    if (m_volume->categoryBits() == flags)
        return;
    // The broad phase keeps the masks beside the end points: leave and join again.
    const BcMatrix4 matrix = m_volume->transform();
    const BcBox box = m_volume->worldBox();
    m_volume.reset();
    m_volume = std::make_unique<GsCollisionVolume>(m_mesh.get(), this, flags, flags, matrix, box);
}

void GsObjectCollisionShape::updatePlacement()
{
    if (m_volume && m_mesh)
        m_volume->setPlacement(ownerMatrix(m_owner));
}

void GsObjectCollisionShape::detach()
{
    m_volume.reset();
    if (Brush* owner = m_owner)
    {
        m_owner = nullptr;
        owner->forgetCollisionShape(this);
    }
}

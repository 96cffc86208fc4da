/*
 * Ties a volume's lifetime to its registration in the broad phase and passes placement changes on
 * to it. Construction registers, setPlacement updates and destruction removes.
 */
#include "world/GsCollisionVolume.h"

#include "scene/GsCollisionShape.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsPairList.h"

GsCollisionVolume::GsCollisionVolume(GsCollisionShape* shape, GsCollidable* owner,
                                     uint32_t categoryBits, uint32_t collisionMask)
    : m_shape(shape), m_owner(owner), m_categoryBits(categoryBits), m_collisionMask(collisionMask),
      m_transform(BcMatrix4::identity()), m_worldBox({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f})
{
    // Runs after the member initialisers, so the box and masks are already set when the volume is
    // sorted in.
    GsCollisionBroadPhase::instance()->addVolume(this);
}

GsCollisionVolume::GsCollisionVolume(GsCollisionShape* shape, GsCollidable* owner,
                                     uint32_t categoryBits, uint32_t collisionMask,
                                     const BcMatrix4& transform, const BcBox& worldBox)
    : m_shape(shape), m_owner(owner), m_categoryBits(categoryBits), m_collisionMask(collisionMask),
      m_transform(transform), m_worldBox(worldBox)
{
    GsCollisionBroadPhase::instance()->addVolume(this);
}

GsCollisionVolume::~GsCollisionVolume()
{
    // A volume may outlive the broad phase, and then has nothing to leave.
    if (GsCollisionBroadPhase::hasInstance())
        GsCollisionBroadPhase::instance()->removeVolume(this);
}

void GsCollisionVolume::setPlacement(const BcMatrix4& placement)
{
    m_transform = placement;
    // Without a shape the world box keeps its previous value and only the transform changes.
    if (m_shape)
        m_shape->worldBox(placement, m_worldBox);
    GsCollisionBroadPhase::instance()->updateVolume(this);
}

const std::vector<GsCollisionPair*>& GsCollisionVolume::pairLinks() const
{
    // Squeezes out the nulls left by departed pairs, so callers need not test for them; the links
    // are mutable for this.
    compactPairLinks();
    return m_pairLinks;
}

void GsCollisionVolume::compactPairLinks() const
{
    GsPairList<GsCollisionPair>::compact(this, m_pairLinks, m_pairHoles);
}

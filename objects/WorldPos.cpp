#include "objects/WorldPos.h"

#include "world/GsMessageTargetRegistry.h"

WorldPos::WorldPos(const BcString& name, const BcVector3& position, const BcVector3& rotation)
    : GsWorldObject(name, &m_ownTransform)
{
    m_ownTransform.position = position;
    m_ownTransform.rotation = rotation;
    GsMessageTargetRegistry::instance()->remove(this);
}

void WorldPos::postUpdate()
{
    m_ownTransform.position = position();
    m_ownTransform.rotation = rotationRadians();
}

void WorldPos::onMoveStart()
{
    GsMessageTargetRegistry* registry = GsMessageTargetRegistry::instance();
    if (!registry->contains(this))
        registry->add(this);
    // A message brought it back only until its queue empties; a motion runs on after that.
    woken = 0;
}

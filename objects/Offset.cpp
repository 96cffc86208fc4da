/*
 * Keeps an object's own transform displaced by an offset that attachTo() measures and postUpdate()
 * applies.
 */
#include "objects/Offset.h"

#include "world/GsMessageTargetRegistry.h"

Offset::Offset(const BcString& name) : GsWorldObject(name, &m_ownTransform)
{
    GsMessageTargetRegistry::instance()->remove(this);
}

void Offset::attachTo(const BcVector3& position, GsWorldObject* target)
{
    if (target && target->transform())
        m_offset = position - target->transform()->position;
    postUpdate();
}

void Offset::postUpdate()
{
    // Off a path, a position of 12 that already holds an offset of 2 goes back to 10 first, so
    // repeated updates don't add up.
    const BcVector3 base = path() ? position() : m_ownTransform.position - m_applied;
    m_ownTransform.position = base + m_offset;
    m_applied = m_offset;
}

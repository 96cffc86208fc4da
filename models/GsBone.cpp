/*
 * Handles bone names through one shared pool, built on first use, and restores bone lengths after
 * posing.
 */
#include "models/GsBone.h"

#include "base/BcStringPool.h"

BcStringPool& boneNamePool()
{
    static BcStringPool pool;
    return pool;
}

GsBone::GsBone()
{
    m_local.setIdentity();
    m_world.setIdentity();
    m_inverseBind.setIdentity();
    m_skin.setIdentity();
}

void GsBone::setName(const BcString& name)
{
    m_name = BcPooledString(boneNamePool(), name);
}

bool GsBone::isUnused() const
{
    // Interned once: every later test is a pointer comparison.
    static const BcPooledString unused(boneNamePool(), "unused");
    return m_name == unused;
}

void GsBone::keepLength()
{
    // The negated test also turns away a NaN length. A translation of (0, 3, 4) with length 10
    // becomes (0, 6, 8).
    if (!hasParent() || !(m_length > 0.0f))
        return;
    BcVector3 translation;
    m_local.translation(translation);
    m_local.setTranslation(translation.normalised() * m_length);
}

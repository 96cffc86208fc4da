#include "world/GsModelObject.h"

// The base parts store the address of the own transform, which is built right after them.
GsModelObject::GsModelObject(const BcString& name) : GsVisibleObject(name, &m_ownTransform) {}

GsModelObject::GsModelObject(const BcString& name, int32_t zoneIndex, int32_t untracked)
    : GsVisibleObject(name, &m_ownTransform, zoneIndex, untracked)
{
}

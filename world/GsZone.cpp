#include "world/GsZone.h"

#include "world/GsMessageTargetRegistry.h"
#include "world/GsVisibleObject.h"

#include <algorithm>

namespace
{
template <class T> void eraseFirst(std::vector<T*>& list, const void* object)
{
    auto found = std::find(list.begin(), list.end(), object);
    if (found != list.end())
        list.erase(found);
}
} // namespace

GsZone::GsZone(const BcString& name) : GsMessageTarget(name)
{
    GsMessageTargetRegistry::instance()->remove(this);
}

void GsZone::addObject(GsWorldObject* object)
{
    object->addRef();
    m_objects.push_back(object);
    if (GsVisibleObject* visible = bcCast<GsVisibleObject>(object))
        m_visible.push_back(visible);
}

void GsZone::addVisible(GsVisibleObject* object)
{
    m_visible.push_back(object);
}

void GsZone::removeObject(GsWorldObject* object)
{
    if (visiting)
        m_pending.push_back(object);
    else
        removeNow(object);
}

void GsZone::removeNow(GsWorldObject* object)
{
    if (GsVisibleObject* visible = bcCast<GsVisibleObject>(object))
        eraseFirst(m_visible, visible);
    eraseFirst(m_objects, object);
    object->release();
}

void GsZone::flushRemovals()
{
    std::vector<GsWorldObject*> pending;
    pending.swap(m_pending);
    for (GsWorldObject* object : pending)
        removeNow(object);
}

bool GsZone::containsObject(const GsWorldObject* object) const
{
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

int GsZone::findZoneAt(const BcVector3&, float, BcVector3&, int32_t&)
{
    return 0;
}

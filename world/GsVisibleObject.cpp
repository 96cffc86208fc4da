/*
 * Adds a zone object to its zone's visible list on construction and answers one property itself.
 * Both constructors build the zone object first, since the current zone is known only after that;
 * without a zone nothing is added.
 */
#include "world/GsVisibleObject.h"

#include "base/BcVariant.h"
#include "world/GsObjectRegistry.h"
#include "world/GsZone.h"

GsVisibleObject::GsVisibleObject(const BcString& name, GsTransform* transform)
    : GsZoneObject(name, transform)
{
    enterVisibleList();
}

GsVisibleObject::GsVisibleObject(const BcString& name, GsTransform* transform,
                                 int32_t zoneIndex, int32_t untracked)
    : GsZoneObject(name, transform, zoneIndex, untracked)
{
    enterVisibleList();
}

void GsVisibleObject::enterVisibleList()
{
    // The zone entered this object as a plain zone object while that part was built.
    if (GsZone* zone = currentZone())
        zone->addVisible(this);
}

BcVariant GsVisibleObject::getProperty(const BcPooledString& property, const BcString& text)
{
    if (property == GsObjectRegistry::instance()->properties().zoneIndex)
    {
        BcVariant answer;
        // The answer is a flag, not the index: 3 gives true, 0 gives false.
        answer.setBool(zoneIndex() != 0);
        return answer;
    }
    return GsZoneObject::getProperty(property, text);
}

#pragma once

#include "scene/GsCullable.h"
#include "world/GsZoneObject.h"

#include <cstdint>

// A zone object drawn through the visibility module; its zone calls it while the zone is
// drawn, as drawMode and drawEnabled say.
class GsVisibleObject : public GsZoneObject, public GsCullable
{
    BC_DECLARE_CLASS(GsVisibleObject, GsZoneObject)

public:
    GsVisibleObject(const BcString& name, GsTransform* transform);
    GsVisibleObject(const BcString& name, GsTransform* transform, int32_t zoneIndex,
                    int32_t untracked);
    ~GsVisibleObject() override = default;

    // The world object's transform; the cull record's placement is GsCullable::transform.
    using GsWorldObject::transform;
    using GsWorldObject::castTo;

    // "ZoneIndex": a flag, true outside zone 0.
    BcVariant getProperty(const BcPooledString& property, const BcString& text) override;

    virtual void updateRenderItems() {}
    virtual void applyZoneAmbient() {}
    virtual void applyZoneDirectionalLight() {}

    // 1: called in the zone's first pass; 2: after all mode-1 objects; else not called.
    int32_t drawMode = 1;
    int32_t drawEnabled = 1;

private:
    void enterVisibleList();
};

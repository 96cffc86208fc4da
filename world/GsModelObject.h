#pragma once

#include "base/BcVector3.h"
#include "world/GsModelRenderSettings.h"
#include "world/GsTransform.h"
#include "world/GsVisibleObject.h"

#include <cstdint>
#include <vector>

class GsBonedMeshInstance;

// A visible object that carries model items lit by its zone; it owns its transform.
class GsModelObject : public GsVisibleObject
{
    BC_DECLARE_CLASS(GsModelObject, GsVisibleObject)

public:
    explicit GsModelObject(const BcString& name);
    GsModelObject(const BcString& name, int32_t zoneIndex, int32_t untracked);
    ~GsModelObject() override = default;

    // The items are submitted by the model operations, which join with the model items.
    void draw() override {}

    GsTransform& ownTransform() { return m_ownTransform; }

    std::vector<GsBonedMeshInstance*> items;
    int32_t previousZone = -1;
    float zoneChangeTime = -1000.0f;
    GsModelRenderSettings renderSettings;
    uint32_t lastSteppedFrame = 0;
    GsWorldObject* groundObject = nullptr;
    BcVector3 groundNormal{0.0f, 0.0f, 0.0f};
    BcVector3 groundPoint{0.0f, 0.0f, 0.0f};
    BcVector3 lastProbePosition{0.0f, 0.0f, 0.0f};

private:
    GsTransform m_ownTransform;
};

#pragma once

#include "base/BcVector3.h"
#include "base/BcVector4.h"
#include "world/GsModelRenderSettings.h"
#include "world/GsTransform.h"
#include "world/GsVisibleObject.h"

#include <cstdint>
#include <vector>

class GsBonedMeshInstance;

// A visible object that carries model items (boned mesh instances) placed by its transform
// and lit by the zone it stands in. A downward probe finds that zone and the ground under
// the object; on a zone change the zone light cross-fades over half a second. The items
// belong to the object's type, which fills the list and deletes them; the list never does.
class GsModelObject : public GsVisibleObject
{
    BC_DECLARE_CLASS(GsModelObject, GsVisibleObject)

public:
    // Seconds a zone change takes to fade the light from the old zone's to the new one's.
    static constexpr float kZoneFadeSeconds = 0.5f;

    explicit GsModelObject(const BcString& name);
    GsModelObject(const BcString& name, int32_t zoneIndex, int32_t untracked);
    ~GsModelObject() override = default;

    // The cull record's draw: the visibility step.
    void draw() override { onVisible(); }
    // Marks the object seen, queues its shadow when it stands on ground and has a shadow
    // radius, and steps (renders) every item. Nothing without items.
    virtual void onVisible();

    // Leaves the zone and forgets the fade and the ground.
    void leaveZone() override;
    // Probes for the zone; on a change starts the light fade and gives the items the new
    // zone's environment name ("unknown" when it has none).
    void updateZone(int32_t onlyIfMoved) override;
    // Places and lights every item, then places the cull record with the first item's box.
    void updateRenderItems() override;
    void applyZoneAmbient() override;
    void applyZoneDirectionalLight() override;
    // Item i's matrix from the transform.
    virtual void setItemTransform(int32_t i);
    // Notes the renderer's frame and queues item i's drawing.
    virtual void stepItem(int32_t i);
    // Eases item i's ambient colour 30 % of the way to the zone's (jumping there when the
    // items were not stepped in the previous frame). Without a current zone the item keeps
    // its light.
    virtual void setItemAmbient(int32_t i);
    // Item i's directional colour and light direction from the zone (fading with the zone
    // change). Without a current zone the item keeps its light.
    virtual void setItemDirectionalLight(int32_t i);

    // The downward probe: finds the ground and the zone under the object (at most once per
    // zoneRecheckDistance of movement when `onlyIfMoved`) and moves the object there.
    void reassignZone(int32_t onlyIfMoved);
    // The zone light the object sees, 0 ambient, 1 directional: the previous zone's faded
    // into the current one's, alpha 1. Black without a current zone.
    BcVector4 zoneLightColour(int32_t which) const;
    // The fade's progress, 0 at a zone change to 1 half a second later.
    float zoneFade() const;

    // Appends an item (not owned).
    void addItem(GsBonedMeshInstance* item) { items.push_back(item); }
    // Empties the item list, which hides the object; the items stay with their owner.
    void freeItemList() { items.clear(); }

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
    // Item i, or null when i is outside the list or the entry is empty.
    GsBonedMeshInstance* item(int32_t i) const;

    GsTransform m_ownTransform;
    // 1 while the reference of the zone left by leaveZone waits for the next zone.
    int32_t m_heldByLeave = 0;
};

#pragma once

#include "base/BcString.h"
#include "base/BcVector3.h"
#include "scene/GsObjectCullable.h"
#include "world/GsMessageTarget.h"

#include <cstdint>

// A rectangular opening from one zone into another that the visibility walk looks through
// while it is open; scripts open and close it with "switch". Its cullable part lives in
// the tree of the zone it stands in and draws nothing.
class Portal : public GsMessageTarget, public GsObjectCullable
{
    BC_DECLARE_CLASS(Portal, GsMessageTarget)

public:
    explicit Portal(const BcString& name);
    // Leaves its zone's tree and portal list.
    ~Portal() override;

    // Makes a portal in zone `zoneIndex` of the current level: an opening in the portal's
    // local y-z plane, `halfHeight` and `halfWidth` hundreds of units from its centre,
    // turned by the euler `rotation` and moved to `position`, into the zone named
    // `targetZone` (none when the level has no such zone). Kind 0 joins the zone's portals,
    // which the walk clips; any other kind its unclipped portals.
    static Portal* create(const BcString& name, int32_t zoneIndex, const BcVector3& position,
                          const BcVector3& rotation, float halfHeight, float halfWidth,
                          const BcString& targetZone, uint32_t open, uint32_t kind);

    // "switch" bool opens or closes the portal.
    void handleMessage() override;

    int32_t kind() const { return m_kind; }
    int32_t isOpen() const { return enabled; }
    const BcBox& box() const { return m_box; }

private:
    int32_t m_kind = 0;
    int32_t m_zoneIndex = -1;
    BcBox m_box;
};

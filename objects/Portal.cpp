/*
 * Turns a centre, a rotation and two half extents into the four world corners of an opening, then
 * files it under its home zone, where the visibility walk finds it. create() does the building and
 * listing, the destructor undoes the listing, and a "switch" message changes the enabled flag in
 * between.
 */
#include "objects/Portal.h"

#include "base/BcMatrix4.h"
#include "world/GsLevel.h"
#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsZone.h"

#include <algorithm>

namespace
{
// Record extents are in hundreds of units.
constexpr float kExtentScale = 100.0f;

void forget(std::vector<GsObjectCullable*>& list, const GsObjectCullable* portal)
{
    list.erase(std::remove(list.begin(), list.end(), portal), list.end());
}
} // namespace

Portal::Portal(const BcString& name) : GsMessageTarget(name)
{
    GsMessageTargetRegistry::instance()->remove(this);
    m_box.setEmpty();
}

Portal::~Portal()
{
    // The walk reads the zone's lists; none may keep the portal once it is gone.
    const GsLevel* level = GsLevel::current();
    if (GsZone* zone = level ? level->zoneAt(m_zoneIndex) : nullptr)
    {
        forget(zone->portals, this);
        forget(zone->unclippedPortals, this);
        forget(zone->visiblePortals, this);
    }
    leaveTree();
}

Portal* Portal::create(const BcString& name, int32_t zoneIndex, const BcVector3& position,
                       const BcVector3& rotation, float halfHeight, float halfWidth,
                       const BcString& targetZone, uint32_t open, uint32_t kind)
{
    auto* portal = new Portal(name);
    const float h = kExtentScale * halfHeight;
    const float w = kExtentScale * halfWidth;
    // The corners run round the edge of the rectangle at x = 0: half extents 2 and 1 give (0,
    // -200, -100), (0, -200, 100), (0, 200, 100) and (0, 200, -100).
    const BcVector3 local[4] = {{0.0f, -h, -w}, {0.0f, -h, w}, {0.0f, h, w}, {0.0f, h, -w}};
    BcMatrix4 turn;
    turn.setEulerRotation(rotation);
    for (int i = 0; i < 4; ++i)
    {
        portal->corners[i] = local[i].transformed(turn) + position;
        portal->m_box.addPoint(portal->corners[i]);
    }
    portal->enabled = open != 0 ? 1 : 0;
    portal->m_kind = static_cast<int32_t>(kind);
    const GsLevel* level = GsLevel::current();
    GsZone* target = level ? level->findZone(targetZone) : nullptr;
    portal->target = target ? static_cast<GsVisZone*>(target) : nullptr;

    GsZone* home = level ? level->zoneAt(zoneIndex) : nullptr;
    // Without a home zone the portal is still returned, but m_zoneIndex stays -1 and it joins no
    // list and no tree.
    if (!home)
        return portal;
    portal->m_zoneIndex = zoneIndex;
    if (kind == 0)
        home->portals.push_back(portal);
    else
    {
        portal->unclipped = 1;
        home->unclippedPortals.push_back(portal);
    }
    // The corners and the box are already turned and moved into place, so the identity matrix goes
    // with them; another transform would apply the placement twice.
    portal->place(home, BcMatrix4::identity(), portal->m_box);
    return portal;
}

void Portal::handleMessage()
{
    if (GsMessage* message = headMessageNamed("switch"))
    {
        enabled = message->argumentText(0).flag() ? 1 : 0;
        finishMessage();
        return;
    }
    GsMessageTarget::handleMessage();
}

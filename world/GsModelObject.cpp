/*
 * Keeps an object's model items placed, lit and assigned to a zone. updateZone probes downwards
 * through reassignZone, which records the ground and moves the zone membership; a change stamps
 * the time from which zoneFade blends the old zone's light into the new one's. updateRenderItems
 * copies the transform and that light to the items, and onVisible queues the shadow from the
 * recorded ground and steps the items. The frame noted by stepItem tells setItemAmbient whether to
 * ease or to jump.
 */
#include "world/GsModelObject.h"

#include "base/BcFrameClock.h"
#include "models/GsBonedMesh.h"
#include "models/GsBonedMeshInstance.h"
#include "objects/Brush.h"
#include "objects/GsObjectCollisionShape.h"
#include "render/RcRenderer.h"
#include "scene/GsCollisionHit.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsCollisionVolume.h"
#include "world/GsLevel.h"
#include "world/GsZone.h"

#include <algorithm>

namespace
{
// The collision flag of the brushes a zone probe lands on.
constexpr uint32_t kZoneProbeMask = 0x100;
// How far the probe starts above the object's position.
constexpr float kProbeLift = 2.0f;
// The share of the way an item's ambient colour moves towards the zone's each frame.
constexpr float kAmbientEase = 0.3f;

BcVector4 lerp(const BcVector4& a, const BcVector4& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t};
}
} // namespace

// The base parts store the address of the own transform, which is built right after them.
GsModelObject::GsModelObject(const BcString& name) : GsVisibleObject(name, &m_ownTransform) {}

GsModelObject::GsModelObject(const BcString& name, int32_t zoneIndex, int32_t untracked)
    : GsVisibleObject(name, &m_ownTransform, zoneIndex, untracked)
{
}

GsBonedMeshInstance* GsModelObject::item(int32_t i) const
{
    return i >= 0 && static_cast<size_t>(i) < items.size() ? items[static_cast<size_t>(i)]
                                                           : nullptr;
}

float GsModelObject::zoneFade() const
{
    // A change at 10.0 seconds read at 10.2 gives 0.2 / 0.5 = 0.4; the clamp holds the result at 1
    // once the fade is over.
    const float elapsed = static_cast<float>(BcFrameClock::instance()->gameTime()) - zoneChangeTime;
    return std::clamp(elapsed / kZoneFadeSeconds, 0.0f, 1.0f);
}

BcVector4 GsModelObject::zoneLightColour(int32_t which) const
{
    const GsZone* zone = currentZone();
    if (!zone)
        return {0.0f, 0.0f, 0.0f, 1.0f};
    const auto colourOf = [which](const GsZone& z)
    { return which == 0 ? z.ambientColour : z.lightColour; };
    const BcVector4 now = colourOf(*zone);
    const GsLevel* level = GsLevel::current();
    // Without a previous zone or a current level there is nothing to fade from, and the current
    // zone's colour applies in full.
    const GsZone* before = previousZone != -1 && level ? level->zoneAt(previousZone) : nullptr;
    BcVector4 result = before ? lerp(colourOf(*before), now, zoneFade()) : now;
    result.w = 1.0f;
    return result;
}

void GsModelObject::setItemTransform(int32_t i)
{
    GsBonedMeshInstance* target = item(i);
    if (!target)
        return;
    BcMatrix4 matrix;
    m_transform->toMatrix(matrix);
    target->setTransform(matrix);
}

void GsModelObject::stepItem(int32_t i)
{
    lastSteppedFrame = static_cast<uint32_t>(RcRenderer::instance()->frameNumber());
    if (GsBonedMeshInstance* target = item(i))
        target->render();
}

void GsModelObject::setItemAmbient(int32_t i)
{
    GsBonedMeshInstance* target = item(i);
    const GsZone* zone = currentZone();
    if (!target || !zone)
        return;
    const BcVector4 light = zoneLightColour(0);
    const BcVector4& scale = zone->sceneAmbient();
    const RcColour goal(light.x * scale.x, light.y * scale.y, light.z * scale.z, 1.0f);
    RcColour& colour = target->ambientColour();
    // Items not stepped in the previous frame were not seen easing: they start at the goal.
    const int64_t frame = RcRenderer::instance()->frameNumber();
    // In frame 100 an item last stepped in frame 99 eases, while one last stepped in frame 98
    // jumps.
    if (static_cast<int64_t>(lastSteppedFrame) < frame - 1)
        colour = goal;
    // After a jump colour and goal are equal, so this changes nothing. Otherwise a channel at 0
    // with goal 1 goes to 0.3, then 0.51.
    colour.set(colour.r + (goal.r - colour.r) * kAmbientEase,
               colour.g + (goal.g - colour.g) * kAmbientEase,
               colour.b + (goal.b - colour.b) * kAmbientEase, 1.0f);
}

void GsModelObject::setItemDirectionalLight(int32_t i)
{
    GsBonedMeshInstance* target = item(i);
    const GsZone* zone = currentZone();
    if (!target || !zone)
        return;
    const BcVector4 light = zoneLightColour(1);
    const BcVector4& scale = zone->sceneAmbient();
    target->light().setDiffuseColour(
        RcColour(light.x * scale.x, light.y * scale.y, light.z * scale.z, light.w * scale.w));
    const GsLevel* level = GsLevel::current();
    const GsZone* before = previousZone != -1 && level ? level->zoneAt(previousZone) : nullptr;
    if (!before)
    {
        // The light's position member carries the zone's light direction here, not a place in the
        // world.
        target->light().position = zone->lightDirection;
        return;
    }
    // Not renormalised: the fade passes through shorter directions.
    const float t = zoneFade();
    // Halfway between (1, 0, 0) and (0, 0, 1) this gives (0.5, 0, 0.5), about 0.71 long.
    target->light().position = before->lightDirection * (1.0f - t) + zone->lightDirection * t;
}

void GsModelObject::applyZoneAmbient()
{
    for (size_t i = 0; i < items.size(); ++i)
        setItemAmbient(static_cast<int32_t>(i));
}

void GsModelObject::applyZoneDirectionalLight()
{
    for (size_t i = 0; i < items.size(); ++i)
        setItemDirectionalLight(static_cast<int32_t>(i));
}

void GsModelObject::updateRenderItems()
{
    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto index = static_cast<int32_t>(i);
        setItemTransform(index);
        setItemAmbient(index);
        setItemDirectionalLight(index);
    }
    // The items were updated above either way; without a first item there is no box to place the
    // cull record with, so it is left as it was.
    if (items.empty() || !items[0])
        return;
    BcMatrix4 matrix;
    m_transform->toMatrix(matrix);
    GsZone* zone = currentZone();
    place(zone ? static_cast<GsVisZone*>(zone) : nullptr, matrix, items[0]->localBox());
}

void GsModelObject::onVisible()
{
    if (items.empty())
        return;
    renderSettings.visible = 1;
    const GsBonedMeshInstance* first = items[0];
    const GsBonedMesh* mesh = first ? first->mesh() : nullptr;
    const float r = mesh ? mesh->shadowRadius() : 0.0f;
    Brush* ground = groundObject ? bcCast<Brush>(groundObject) : nullptr;
    // The ground comes from the last probe and must be a Brush, because the shadow needs its
    // collision shape; on other ground the items are drawn without a shadow.
    if (r > 0.0f && ground)
    {
        renderSettings.size = r;
        // The box reaches r to each side, 64 below and 8 above; a radius of 20 makes it 40 wide
        // and 72 high.
        renderSettings.box = BcBox(BcVector3(-r, -64.0f, -r), BcVector3(r, 8.0f, r));
        renderSettings.shadowObjectPosition = m_transform->position;
        renderSettings.shadowRotationY = m_transform->rotation.y;
        renderSettings.shadowShape =
            ground->collisionShapes().empty() ? nullptr : ground->collisionShapes()[0];
        // The shadow follows the object in x and z but takes its height from the last probe's hit
        // point.
        renderSettings.shadowPosition =
            BcVector3(m_transform->position.x, groundPoint.y, m_transform->position.z);
        renderSettings.shadowNormal = groundNormal;
        if (GsLevel* level = GsLevel::current())
            level->queueFrameObject(this);
    }
    for (size_t i = 0; i < items.size(); ++i)
        stepItem(static_cast<int32_t>(i));
}

void GsModelObject::reassignZone(int32_t onlyIfMoved)
{
    const BcVector3 p = m_transform->position;
    // An object without a zone is probed even if it has not moved.
    if (onlyIfMoved && (p - lastProbePosition).length() <= zoneRecheckDistance() &&
        m_zoneIndex != -1)
        return;
    lastProbePosition = p;
    const BcVector3 start = p + BcVector3(0.0f, kProbeLift, 0.0f);
    // The depth counts from the lifted start: a depth of 100 ends 98 below the object. The lift
    // lets the probe still meet a floor slightly above the object's position.
    const BcVector3 end = start - BcVector3(0.0f, zoneProbeDepth(), 0.0f);
    GsCollisionHit hit;
    hit.distance = BcBox::floatMax();
    GsCollisionVolume* volume =
        GsCollisionBroadPhase::instance()->castSegment(start, end, kZoneProbeMask, &hit, false);

    const int32_t old = m_zoneIndex;
    int32_t next = old;
    groundObject = nullptr;
    GsObjectCollisionShape* shape =
        volume ? bcCast<GsObjectCollisionShape>(volume->owner()) : nullptr;
    if (shape && shape->owner())
    {
        groundObject = shape->owner();
        groundNormal = hit.normal;
        groundPoint = hit.point;
        // The zone is that of the object owning the surface hit. Over a gap the object keeps its
        // old zone, and one that has none yet falls back to zone 0.
        next = shape->owner()->zoneIndex();
    }
    else if (next == -1)
        next = 0;
    // The ground fields are already refreshed here, so they follow the probe even when the zone
    // stays the same.
    if (next == old)
        return;

    m_zoneIndex = next;
    GsLevel* level = GsLevel::current();
    // The new zone takes the object before the old membership or the kept reference is given up,
    // so the object is not left without a zone's reference in between.
    if (GsZone* zone = level ? level->zoneAt(next) : nullptr)
        zone->addObject(this);
    GsZone* oldZone = old != -1 && level ? level->zoneAt(old) : nullptr;
    if (oldZone)
        oldZone->removeObject(this);
    else if (old == -1 && m_heldByLeave)
    {
        // The reference leaveZone kept for the pending membership.
        m_heldByLeave = 0;
        release();
    }
}

void GsModelObject::updateZone(int32_t onlyIfMoved)
{
    const int32_t old = m_zoneIndex;
    reassignZone(onlyIfMoved);
    if (m_zoneIndex == old)
        return;
    // On a first placement this is -1, so the new zone's light applies without a fade.
    previousZone = old;
    zoneChangeTime = static_cast<float>(BcFrameClock::instance()->gameTime());
    const GsZone* zone = currentZone();
    const BcString environment =
        zone && !zone->environmentName.isEmpty() ? zone->environmentName : BcString("unknown");
    for (GsBonedMeshInstance* target : items)
        if (target)
            target->environment() = environment;
}

void GsModelObject::leaveZone()
{
    // The zone's reference stays with the object only when the zone listed it.
    const GsZone* zone = m_zoneIndex != -1 ? currentZone() : nullptr;
    // Checked before the base class leaves the zone, while the membership can still be seen.
    // reassignZone releases the kept reference once a next zone has been chosen.
    if (zone && zone->containsObject(this))
        m_heldByLeave = 1;
    GsZoneObject::leaveZone();
    previousZone = -1;
    zoneChangeTime = 0.0f;
    groundObject = nullptr;
    groundNormal = BcVector3(0.0f, 0.0f, 0.0f);
    groundPoint = BcVector3(0.0f, 0.0f, 0.0f);
    lastProbePosition = BcVector3(0.0f, 0.0f, 0.0f);
}

/*
 * Chooses which camera controller drives the view and passes its result to the display camera.
 * Each frame update decides whether the controller may act; applyController then steps it, adds
 * any wobble and hands the matrix to applyView, which also sets the perspective from zoom and
 * zone. createControllers must run before a controller can be selected, since the table starts
 * with null entries. resolveCollision stands apart from this path and uses the manager's own
 * sphere volume as a probe.
 */
#include "objects/GsCameraManager.h"

#include "base/BcDisplaySystem.h"
#include "objects/GsCameraObject.h"
#include "objects/GsCamera_Orbital.h"
#include "objects/GsCamera_Tracking.h"
#include "objects/StaticCamera.h"
#include "scene/GsCamera.h"
#include "scene/GsCollisionHit.h"
#include "scene/GsScreenWobbleManager.h"
#include "scene/GsSphereCollisionShape.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsCollisionVolume.h"
#include "world/GsGameSettings.h"
#include "world/GsLevel.h"
#include "world/GsMessageQueue.h"
#include "world/GsZone.h"

namespace
{
constexpr uint32_t kCameraVolumeFlags = 8;
constexpr uint32_t kCameraVolumeMask = 1;
} // namespace

BcMatrix4& GsCameraManager::lastCameraMatrix()
{
    static BcMatrix4 matrix = BcMatrix4::identity();
    return matrix;
}

GsCameraManager::GsCameraManager()
{
    m_sphere = std::make_unique<GsSphereCollisionShape>(
        GsGameSettings::instance()->cameraCollisionSize * 0.5f);
    m_volume = std::make_unique<GsCollisionVolume>(m_sphere.get(), this, kCameraVolumeFlags,
                                                   kCameraVolumeMask);
    m_controllers.reserve(32);
    m_controllers.resize(3, nullptr);
}

GsCameraManager::~GsCameraManager()
{
    // Entry 1 is the StaticCamera singleton, which the manager does not own, so it is not deleted.
    delete m_controllers[0];
    delete m_controllers[2];
    // The volume leaves the broad phase before its shape goes.
    m_volume.reset();
}

float GsCameraManager::collisionRadius() const
{
    return m_sphere->radius();
}

GsCameraController* GsCameraManager::controller(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_controllers.size()))
        return nullptr;
    return m_controllers[static_cast<std::size_t>(index)];
}

void GsCameraManager::createControllers()
{
    delete m_controllers[0];
    delete m_controllers[2];
    m_controllers[0] = new GsCamera_Tracking();
    m_controllers[1] = StaticCamera::instance();
    m_controllers[2] = new GsCamera_Orbital();
    // This replaces a pointer that may refer to a controller just deleted. No onActivate runs
    // here; the forced reselect brings it later.
    m_current = controller(defaultControllerIndex);
    m_forceReselect = 1;
}

void GsCameraManager::selectController(int32_t index)
{
    GsCameraController* next = controller(index);
    if (!next)
        return;
    if (next != m_current || m_forceReselect == 1)
    {
        // After a forced reselect, previous and next can be the same controller, which then gets
        // both calls with itself as argument. m_current changes last, so currentController still
        // gives the outgoing one during both.
        GsCameraController* previous = m_current;
        if (previous)
            previous->onDeactivate(next);
        next->onActivate(previous);
        m_current = next;
    }
    m_forceReselect = 0;
}

void GsCameraManager::update()
{
    // Without a target the controller drives regardless of override. With one, a nonzero override
    // stops it, and so does a camera object with queued messages unless its kTrack flag is set.
    if (!m_target)
    {
        applyController();
        return;
    }
    if (override != 0)
        return;
    const GsCameraObject* camera = currentCameraObject();
    if (!camera || !camera->queue() || camera->queue()->count() == 0 ||
        (camera->flags & GsCameraObject::kTrack) != 0)
        applyController();
}

void GsCameraManager::applyController()
{
    if (!m_current)
        return;
    m_current->update();
    // A copy, so the wobble never builds up in the controller's own matrix.
    BcMatrix4 matrix = m_current->cameraTransform();
    GsScreenWobbleManager* wobbles = GsScreenWobbleManager::instance();
    if (wobbles->count() > 0)
    {
        matrix.translation(wobbles->position);
        BcVector3 forward{matrix[2].x, matrix[2].y, matrix[2].z};
        wobbles->apply(forward);
        matrix.setDirection(forward);
    }
    applyView(matrix);
}

void GsCameraManager::applyView(const BcMatrix4& matrix)
{
    m_viewMatrix = matrix;
    lastCameraMatrix() = matrix;
    GsCamera* camera = BcDisplaySystem::instance()->camera();
    if (!camera || !m_current)
        return;
    camera->setTransform(matrix);
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    zoneViewDistances(nearDistance, farDistance);
    camera->setPerspective(m_current->zoom() * 60.0f, kAspect, nearDistance, farDistance);
}

void GsCameraManager::zoneViewDistances(float& nearDistance, float& farDistance)
{
    nearDistance = kDefaultNear;
    farDistance = kDefaultFar;
    GsLevel* level = GsLevel::current();
    if (const GsZone* zone = level ? level->currentZone(0) : nullptr)
    {
        // The near plane scales with the zone's far distance.
        farDistance = zone->farDistance();
        nearDistance = farDistance * 0.0000125f * 6.0f;
    }
}

BcVector3 GsCameraManager::resolveCollision(const BcVector3& from, const BcVector3& to)
{
    GsCollisionBroadPhase* broadPhase = GsCollisionBroadPhase::instance();
    const float radius = m_sphere->radius();
    BcVector3 end = to;
    GsCollisionHit hit;
    // With a wall 60 away and a radius of 10, the end is pulled back to 50. A hit within the
    // radius leaves the end at the target and relies on the sphere test below, which also catches
    // walls met at a slant, where this pull-back leaves less than a radius of clearance.
    if (broadPhase->castSegment(from, to, 8, &hit, false) && hit.distance > radius)
    {
        BcVector3 direction = to - from;
        const float length = direction.length();
        if (length > 0.0f)
            end = hit.point - direction * (radius / length);
    }
    auto touchesAt = [&](const BcVector3& point) {
        BcMatrix4 placement = BcMatrix4::identity();
        placement.setTranslation(point);
        m_volume->setPlacement(placement);
        return broadPhase->collectTouching(m_volume.get());
    };
    if (!touchesAt(end))
        return end;
    float lo = 0.0f;
    float hi = 1.0f;
    BcVector3 tested = end;
    // Halves the stretch between from, which is taken as free without a test, and the touching
    // end. Ten halvings bring the interval from 1 to 1/1024, below 0.001; if every tested point
    // touches, the result lies next to from.
    while (hi - lo > 0.001f)
    {
        const float mid = (lo + hi) * 0.5f;
        tested = from + (end - from) * mid;
        if (touchesAt(tested))
            hi = mid;
        else
            lo = mid;
    }
    return tested;
}

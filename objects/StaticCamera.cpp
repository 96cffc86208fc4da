/*
 * Holds a list of camera points and turns one of them into a view matrix and a zoom. Each update()
 * either steps a running transition or, given a target object, lets selectPoint() choose a point
 * and takes the view there, at once or along a short path between the two points. m_current
 * indexes the list and is what zoom() and onActivate() go by. A non-null m_transitionPath means a
 * glide is running, and until it ends no new point is chosen.
 */
#include "objects/StaticCamera.h"

#include "base/BcMissingAssetReport.h"
#include "base/BcRandom.h"
#include "base/BcTimer.h"
#include "objects/GsCameraManager.h"
#include "objects/GsPathPointFixed.h"
#include "objects/Path.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsTransform.h"
#include "world/GsWorldObject.h"
#include "world/GsZoneObject.h"

#include <cfloat>


StaticCamera::StaticCamera() : GsCameraController(kStatic) {}

StaticCamera::~StaticCamera()
{
    delete m_transitionPath;
}

void StaticCamera::setPoints(const GsCameraPoint& point)
{
    // Growing the list can move its elements, so pointers from findPoint() or currentPoint() must
    // not be kept across this call.
    m_points.push_back(point);
    m_current = 0;
}

void StaticCamera::clearPoints()
{
    m_points.clear();
    m_current = -1;
    m_currentPointName = BcPooledString();
    endTransition();
}

GsCameraPoint* StaticCamera::currentPoint()
{
    if (m_current < 0 || m_current >= static_cast<int32_t>(m_points.size()))
        return nullptr;
    return &m_points[static_cast<std::size_t>(m_current)];
}

GsCameraPoint* StaticCamera::findPoint(const BcPooledString& name)
{
    for (GsCameraPoint& point : m_points)
        if (point.name == name)
            return &point;
    return nullptr;
}

void StaticCamera::setPointActive(const BcPooledString& name, int32_t on, int32_t force)
{
    GsCameraPoint* point = findPoint(name);
    if (!point)
    {
        reportMissingAsset(BcMissingAssetReport::kCameraPoint, name.c_str(), "StaticCamera");
        return;
    }
    if (force != 1 && point->active == on)
        return;
    if (on == 1)
        activatePoint(*point);
    else
        point->active = 0;
}

void StaticCamera::clearActivePoint()
{
    for (GsCameraPoint& point : m_points)
        if (point.active)
        {
            point.active = 0;
            return;
        }
}

void StaticCamera::placeAt(const GsCameraPoint& point, const GsWorldObject* target)
{
    // lookAt() is given only the target, so the camera's position goes into the matrix first. A
    // point that turns to its target but gets none, as from showPoint(), moves the view and keeps
    // its former direction.
    m_viewMatrix.setTranslation(point.position);
    if (!point.turnToTarget)
    {
        m_viewMatrix.setEulerRotation(point.rotation);
        m_viewMatrix.setTranslation(point.position);
    }
    else if (target)
        m_viewMatrix.lookAt(target->position());
    if (point.roll != 0.0f)
    {
        BcMatrix4 roll = BcMatrix4::identity();
        roll.setRotationZ(point.roll);
        m_viewMatrix = roll.multiply(m_viewMatrix);
    }
}

void StaticCamera::activatePoint(GsCameraPoint& point)
{
    point.active = 1;
    showPoint(point);
}

void StaticCamera::showPoint(GsCameraPoint& point)
{
    placeAt(point, nullptr);
    // The index comes from the address, so `point` must be an element of m_points, not a copy.
    m_current = static_cast<int32_t>(&point - m_points.data());
}

void StaticCamera::onActivate(GsCameraController*)
{
    if (const GsCameraPoint* point = currentPoint())
        placeAt(*point, nullptr);
}

void StaticCamera::onDeactivate(GsCameraController*)
{
    // m_current stays, so onActivate() comes back to the same point.
    m_currentPointName = BcPooledString();
}

GsCameraPoint* StaticCamera::selectPoint(int32_t zone, const BcVector3& target)
{
    if (m_points.empty())
        return nullptr;
    GsCameraPoint* best = &m_points.front();
    float bestDistance = FLT_MAX;
    for (GsCameraPoint& point : m_points)
    {
        if (!point.active || point.zoneIndex != zone)
            continue;
        const float d = (target - point.position).length();
        if (!(d < point.range))
            continue;
        if (point.needsLineOfSight &&
            GsCollisionBroadPhase::instance()->castSegment(point.position, target, 8, nullptr,
                                                            false))
            continue;
        // Among equal priorities the nearer point wins, and a tie in distance keeps the earlier
        // one: distances 9, 4 and 4 choose the second.
        if (point.priority > best->priority ||
            (point.priority == best->priority && d < bestDistance))
        {
            best = &point;
            bestDistance = d;
        }
    }
    return best;
}

namespace
{
int32_t zoneOf(const GsWorldObject* object)
{
    if (object->isKindOf(GsZoneObject::staticClassId()))
        return static_cast<const GsZoneObject*>(object)->zoneIndex();
    return 0;
}
} // namespace

void StaticCamera::update()
{
    if (m_transitionPath)
    {
        stepTransition();
        return;
    }
    const GsWorldObject* target = GsCameraManager::instance()->targetObject();
    if (!target)
        return;
    GsCameraPoint* best = selectPoint(zoneOf(target), target->position());
    if (!best)
        return;
    m_currentPointName = best->name;
    GsCameraPoint* current = currentPoint();
    if (best != current && changeMode == 1)
        startTransition(current, *best);
    else
        placeAt(*best, target);
    // Set while the glide is still running, so its end needs no further step and the next choice
    // is compared against the new point.
    m_current = static_cast<int32_t>(best - m_points.data());
}

float StaticCamera::zoom()
{
    if (m_transitionPath)
        return m_transitionZoom;
    const GsCameraPoint* point = currentPoint();
    if (!point)
        return baseZoom();
    const GsWorldObject* target = GsCameraManager::instance()->targetObject();
    if (!target)
        return point->fieldOfView;
    const float d = (target->position() - point->position).length();
    // Narrows the field of view in inverse proportion to distance, so the target keeps about its
    // size: field 60 with reference 100 gives 30 at distance 200, and stays 60 at 100 or nearer.
    if (point->keepTargetSize && d > point->referenceDistance)
        return point->fieldOfView * point->referenceDistance / d;
    return point->fieldOfView;
}

void StaticCamera::startTransition(const GsCameraPoint* from, const GsCameraPoint& to)
{
    if (!from)
    {
        placeAt(to, GsCameraManager::instance()->targetObject());
        return;
    }
    // Frees any earlier path and drops a finishTransition() made while nothing was running, which
    // would otherwise end the new glide on its first step.
    endTransition();
    m_transitionPath = new Path("StaticCameraPath");
    m_transitionPath->addPathPoint(new GsPathPointFixed(from->position, from->rotation));
    m_transitionPath->addPathPoint(new GsPathPointFixed(to.position, to.rotation));
    m_fromRotation = from->rotation;
    m_toRotation = to.rotation;
    m_transitionStart = BcTimer::instance()->seconds();
    m_startZoom = from->fieldOfView;
    m_endZoom = to.fieldOfView;
    m_transitionZoom = m_startZoom;
    m_finishNow = 0;
    // The first step runs now because update() does not place the view itself in the frame that
    // starts a glide.
    stepTransition();
}

void StaticCamera::stepTransition()
{
    const float elapsed = static_cast<float>(BcTimer::instance()->seconds() - m_transitionStart);
    float t = 0.0f;
    // After 0.1 of the 0.5 seconds t is 0.2, and a zoom going from 60 to 40 stands at 56.
    if (m_finishNow || elapsed > kTransitionSeconds)
        t = 1.0f;
    else if (elapsed > 0.0f)
        t = elapsed / kTransitionSeconds;
    GsTransform placement;
    placement.position = m_transitionPath->pointAt(t);
    // A path of no length blends its rotations by distance to nothing: two points in one
    // place that face different ways turn with the time instead.
    placement.rotation = m_transitionPath->length() > 0.0f
                             ? m_transitionPath->rotationAt(t)
                             : Path::blendRotation(m_fromRotation, m_toRotation, t);
    placement.toMatrix(m_viewMatrix);
    m_transitionZoom = m_startZoom + t * (m_endZoom - m_startZoom);
    if (t == 1.0f)
        endTransition();
}

void StaticCamera::endTransition()
{
    delete m_transitionPath;
    // Null sends update() and zoom() back to the points and keeps the destructor from deleting the
    // path twice.
    m_transitionPath = nullptr;
    m_finishNow = 0;
}

void StaticCamera::handleCommand(const BcString& word, const BcString& argument)
{
    if (word.equalsNoCase(BcString("ActivateRandom")))
    {
        if (m_points.empty())
            return;
        // An empty list has to return above, since its size minus 1 would wrap to 4294967295.
        const uint32_t chosen =
            randomIntRange(0, static_cast<uint32_t>(m_points.size()) - 1);
        clearActivePoint();
        // Only the flag changes here; moving the view is left to update().
        m_points[chosen].active = 1;
        return;
    }
    if (word.equalsNoCase(BcString("SetChangeMode")))
    {
        if (argument.equalsNoCase(BcString("smooth")))
            changeMode = 1;
        else if (argument.equalsNoCase(BcString("instant")))
            changeMode = 0;
        return;
    }
    GsCameraPoint* named = nullptr;
    for (GsCameraPoint& point : m_points)
        if (BcString(point.name.c_str()).equalsNoCase(word))
        {
            named = &point;
            break;
        }
    if (!named)
        return;
    if (argument.equalsNoCase(BcString("On")))
    {
        // Cleared before the flag is set, since the named point may itself be the first active
        // one.
        clearActivePoint();
        named->active = 1;
    }
    else if (argument.equalsNoCase(BcString("Off")))
        named->active = 0;
}

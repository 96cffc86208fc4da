/*
 * Holds an ordered list of points and turns a fraction t into a position or a rotation along them.
 * Points can follow live objects, so nothing is cached: length(), pointAt() and rotationAt() read
 * the points again at each call. The path owns its points and deletes them in its destructor, so a
 * point must not be shared between paths.
 */
#include "objects/Path.h"

#include "base/BcLog.h"
#include "base/BcMatrix4.h"
#include "base/BcQuaternion.h"
#include "objects/GsPathPointFixed.h"
#include "objects/GsPathPointObject.h"
#include "world/GsTransform.h"
#include "world/GsObjectRegistry.h"
#include "world/GsWorldObject.h"

#include <cstring>

namespace
{
BcVector3 positionOf(const GsPathPoint* point)
{
    BcVector3 out;
    point->position(out);
    return out;
}
} // namespace

Path::Path(const BcString& name) : GsMessageTarget(name) {}

Path::~Path()
{
    for (GsPathPoint* point : m_points)
        delete point;
}

void Path::addPoint(GsWorldObject* object, const BcVector3& offset)
{
    m_points.push_back(new GsPathPointObject(object, offset));
}

void Path::addObjectPoint(GsWorldObject* object, const BcVector3& offset)
{
    BcMatrix4 matrix;
    object->transform()->toMatrix(matrix);
    // The offset is carried through the object's matrix now, so later movement of the object
    // doesn't shift this point.
    m_points.push_back(new GsPathPointFixed(offset.transformed(matrix), object->transform()->rotation));
}

void Path::addPathPoint(GsPathPoint* point)
{
    m_points.push_back(point);
}

void Path::link(const BcString& pointList, int32_t interpolationKind)
{
    std::vector<BcString> words;
    pointList.splitWords(words);
    GsObjectRegistry* registry = GsObjectRegistry::instance();
    for (const BcString& word : words)
    {
        // "door,5" is looked up as "door". A word that starts with a comma gives an empty name,
        // which skips the lookup and is logged.
        const char* comma = std::strchr(word.c_str(), ',');
        const BcString name =
            comma ? BcString::fromBytes(word.c_str(), static_cast<uint32_t>(comma - word.c_str()))
                  : word;
        GsNamedObject* found = name.isEmpty() ? nullptr : registry->findObject(registry->objectName(name));
        if (found && found->isKindOf(GsWorldObject::staticClassId()))
            addPoint(static_cast<GsWorldObject*>(found), {0.0f, 0.0f, 0.0f});
        else
            logMessage("Path %s: \"%s\" names no world object; no point added", nameId().c_str(),
                       name.c_str());
    }
    interpolation = interpolationKind;
}

float Path::length() const
{
    float total = 0.0f;
    // With fewer than two points the loop doesn't run and the length is 0.
    for (std::size_t i = 1; i < m_points.size(); ++i)
        total += (positionOf(m_points[i]) - positionOf(m_points[i - 1])).length();
    return total;
}

BcVector3 Path::pointAt(float t) const
{
    if (m_points.empty())
        return {0.0f, 0.0f, 0.0f};
    if (interpolation == 1)
    {
        // Points A, B and C give the control list A, A, B, C, A: the spline needs a neighbour
        // beyond each end of the stretch it covers.
        std::vector<BcVector3> control;
        control.reserve(m_points.size() + 2);
        control.push_back(positionOf(m_points.front()));
        for (const GsPathPoint* point : m_points)
            control.push_back(positionOf(point));
        control.push_back(positionOf(m_points.front()));
        // Too few control points for the curve leave the first point.
        BcVector3 result = control.front();
        result.setCatmullRom(t, static_cast<int>(control.size()), control.data());
        return result;
    }
    // For points at 0, 3 and 7 on a line, t = 0.5 gives d = 3.5. The first segment uses up 3, and
    // the remaining 0.5 of the second one's 4 is a fraction of 0.125, so the result is 3.5.
    float d = length() * t;
    for (std::size_t i = 1; i < m_points.size(); ++i)
    {
        const BcVector3 a = positionOf(m_points[i - 1]);
        const BcVector3 b = positionOf(m_points[i]);
        const float s = (b - a).length();
        if (d - s <= 0.0f)
            // A segment of no length has no direction to move along: its start point.
            return s > 0.0f ? a + (b - a) * (d / s) : a;
        d -= s;
    }
    // Reached with a single point, with t above 1, or when rounding leaves a little distance over.
    return positionOf(m_points.back());
}

BcVector3 Path::rotationAt(float t) const
{
    if (m_points.empty())
        return {0.0f, 0.0f, 0.0f};
    BcVector3 first;
    m_points.front()->rotation(first);
    const float total = length();
    const float d = total * t;
    // Covers a single point and points that all coincide, where there is no segment to blend over.
    if (total == 0.0f || d == 0.0f)
        return first;
    float reached = 0.0f;
    for (std::size_t i = 1; i < m_points.size(); ++i)
    {
        const float s = (positionOf(m_points[i]) - positionOf(m_points[i - 1])).length();
        // Distance is measured along the straight segments, whatever the interpolation. Segments
        // of no length are passed over, which keeps the division below from dividing by zero.
        if (reached + s >= d && s > 0.0f)
        {
            BcVector3 fromAngles;
            BcVector3 toAngles;
            m_points[i - 1]->rotation(fromAngles);
            m_points[i]->rotation(toAngles);
            return blendRotation(fromAngles, toAngles, (d - reached) / s);
        }
        reached += s;
    }
    return {0.0f, 0.0f, 0.0f};
}

// Goes from angles through matrices to quaternions and back, because blending the angles one by
// one could turn the long way: halfway between 350 and 10 degrees should be 0, not 180. The angles
// returned may be written differently from those given and still mean the same rotation.
BcVector3 Path::blendRotation(const BcVector3& from, const BcVector3& to, float fraction)
{
    BcMatrix4 fromMatrix;
    BcMatrix4 toMatrix;
    fromMatrix.setEulerRotation(from);
    toMatrix.setEulerRotation(to);
    BcQuaternion fromTurn;
    BcQuaternion toTurn;
    fromTurn.fromMatrix(fromMatrix);
    toTurn.fromMatrix(toMatrix);
    BcQuaternion blended;
    BcQuaternion::slerp(blended, fraction, fromTurn, toTurn);
    BcMatrix4 result;
    result.setIdentity();
    blended.toMatrix(result);
    BcVector3 angles;
    result.eulerAngles(angles);
    return angles;
}

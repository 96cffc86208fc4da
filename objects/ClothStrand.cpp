/*
 * Simulates one strand of hanging points and draws it as a surface, a rope or rungs. applyForces
 * has to run before integrate, which consumes the accelerations; satisfyConstraints and collide
 * then correct the positions directly. Those corrections leave the previous positions alone, so
 * the next integrate picks them up as motion. Strands are coupled through the next pointer: the
 * spacing step also writes into the neighbour's positions, so the order in which strands are
 * processed affects the result.
 */
#include "objects/ClothStrand.h"

#include "base/BcRandom.h"
#include "objects/Cloth.h"
#include "render/RcFreeformBatcher.h"
#include "render/RcVertex.h"
#include "scene/GsBeam.h"
#include "scene/GsLineStrip.h"

#include <algorithm>
#include <cmath>

namespace
{

RcVertex clothVertex(const BcVector3& position, const BcVector3& normal, uint32_t colour,
                     float u, float v)
{
    RcVertex vertex{};
    vertex.position = position;
    vertex.normal = normal;
    vertex.colour = colour;
    vertex.texCoord0 = {u, v};
    return vertex;
}

// Written out rather than std::clamp so that a box with its corners the wrong way round
// still gives a defined result.
void clampInto(float& c, float low, float high)
{
    // With low 5 and high 1, a value of 3 becomes 5 and a value of 6 becomes 1.
    if (c < low)
        c = low;
    else if (c > high)
        c = high;
}

// The part of the distance a -> b beyond `length` over the distance; 0 when the pair is not
// stretched, so that adding that share moves nothing. Computed without a branch, as whether
// a pair is stretched changes unpredictably from pass to pass.
inline float excessShare(const BcVector3& d, float length)
{
    // Coincident points have distance 0; the tiny floor on the divisor avoids 0 / 0 for a zero
    // length, and a negative share is cut to 0.
    const float distance = std::sqrt(d.lengthSquared());
    return std::max((distance - length) / std::max(distance, 1.0e-30f), 0.0f);
}

inline void relaxBoth(BcVector3& a, BcVector3& b, float length)
{
    // For a distance of 1.5 and a length of 1 the share is 1/3, so each point moves d / 6, which
    // is 0.25, and the pair ends exactly 1 apart.
    const BcVector3 d = b - a;
    const BcVector3 half = d * (excessShare(d, length) * 0.5f);
    a += half;
    b -= half;
}

inline void relaxSecond(const BcVector3& a, BcVector3& b, float length)
{
    const BcVector3 d = b - a;
    b -= d * excessShare(d, length);
}

} // namespace

// Zeroed pins leave every point free, and equal positions and previous mean no initial motion;
// whoever places the points must fill both alike, or the first integrate turns the difference into
// speed. The arrays are sized from the parameter because m_count is declared after them and is not
// yet set.
ClothStrand::ClothStrand(Cloth* owner, uint32_t pointCount, float segmentLength, float spacing)
    : pins(pointCount, BcVector3(0.0f, 0.0f, 0.0f)),
      positions(pointCount, BcVector3(0.0f, 0.0f, 0.0f)),
      previous(pointCount, BcVector3(0.0f, 0.0f, 0.0f)),
      normals(pointCount, BcVector3(0.0f, 0.0f, 0.0f)),
      accelerations(pointCount, BcVector3(0.0f, 0.0f, 0.0f)),
      frontColours(pointCount, 0u),
      backColours(pointCount, 0u),
      m_owner(owner),
      m_count(pointCount),
      m_segmentLength(segmentLength),
      m_spacing(spacing)
{
}

bool ClothStrand::isPinned(uint32_t point) const
{
    const BcVector3& pin = pins[point];
    return pin.x != 0.0f || pin.y != 0.0f || pin.z != 0.0f;
}

void ClothStrand::applyForces()
{
    const BcVector3 gravity(0.0f, m_owner->gravity(), 0.0f);
    for (BcVector3& acceleration : accelerations)
        acceleration = gravity;
    const float wind = m_owner->windValue();
    // Without wind no random numbers are drawn, so the shared generator does not advance. The
    // negated test also stops on NaN.
    if (!(wind > 0.0f))
        return;
    const BcVector3& direction = m_owner->windDirection();
    for (uint32_t j = 0; j < m_count; ++j)
    {
        // Drawn for every point, facing the wind or not, so the shared generator advances
        // the same way whatever the cloth's shape.
        const float r = randomRange(0.95f, 1.0f);
        // The absolute value lets wind push either face along its direction; a normal at right
        // angles to it, or a zero one, receives no push.
        accelerations[j] += direction * (r * wind * std::fabs(normals[j].dot(direction)));
    }
}

void ClothStrand::integrate(float dt)
{
    const float dt2 = dt * dt;
    for (uint32_t j = 0; j < m_count; ++j)
    {
        // The old position is saved before it is overwritten, as it becomes the next previous.
        // With x at 2, previous at 1.5 and no acceleration, the point goes to 2.5. The carried
        // motion is a displacement per step, so it is not rescaled when dt changes.
        const BcVector3 x = positions[j];
        positions[j] = x + (x - previous[j]) + accelerations[j] * dt2;
        previous[j] = x;
    }
}

void ClothStrand::satisfyConstraints()
{
    // Going downwards, each point starts from where the segment above has just pulled it, so a
    // correction at the top can travel the whole strand in one pass.
    for (uint32_t j = 0; j < m_count; ++j)
        satisfyPoint(j);
}

void ClothStrand::satisfyPoint(uint32_t j)
{
    const bool pinned = isPinned(j);
    // The pin is restored before anything is measured from it, since a spacing step may have moved
    // the point.
    if (pinned)
        positions[j] = pins[j];
    if (j + 1 < m_count)
    {
        if (pinned)
            relaxSecond(positions[j], positions[j + 1], m_segmentLength);
        else
            relaxBoth(positions[j], positions[j + 1], m_segmentLength);
    }
    // Uses the position the segment step has just left. The neighbour must have at least j + 1
    // points, which is not checked here.
    if (next)
        relaxBoth(positions[j], next->positions[j], m_spacing);
}

void ClothStrand::collide()
{
    const BcBox& limits = m_owner->limits();
    for (BcVector3& p : positions)
    {
        // The limits come after the obstructions so that they have the last word if an obstruction
        // pushes a point out of the box.
        m_owner->collideObstructions(p);
        clampInto(p.x, limits.minimum().x, limits.maximum().x);
        clampInto(p.y, limits.minimum().y, limits.maximum().y);
        clampInto(p.z, limits.minimum().z, limits.maximum().z);
    }
}

void ClothStrand::relaxPair(BcVector3& a, BcVector3& b, float length)
{
    relaxBoth(a, b, length);
}

void ClothStrand::relaxFollower(const BcVector3& a, BcVector3& b, float length)
{
    relaxSecond(a, b, length);
}

void ClothStrand::drawSurface(float u, float uNext, bool back) const
{
    // At least two points keep the divisor of v above zero, and equal counts keep the reads of the
    // neighbour's arrays in range.
    if (!next || m_count < 2 || next->m_count != m_count)
        return;
    const std::vector<uint32_t>& mine = back ? backColours : frontColours;
    const std::vector<uint32_t>& theirs = back ? next->backColours : next->frontColours;
    const float last = static_cast<float>(m_count - 1);
    RcFreeformBatcher* batcher = RcFreeformBatcher::instance();
    for (uint32_t j = 0; j + 1 < m_count; ++j)
    {
        const float v0 = static_cast<float>(j) / last;
        const float v1 = static_cast<float>(j + 1) / last;
        const RcVertex s0 = clothVertex(positions[j], normals[j], mine[j], u, v0);
        const RcVertex s1 = clothVertex(positions[j + 1], normals[j + 1], mine[j + 1], u, v1);
        const RcVertex n0 =
            clothVertex(next->positions[j], next->normals[j], theirs[j], uNext, v0);
        const RcVertex n1 =
            clothVertex(next->positions[j + 1], next->normals[j + 1], theirs[j + 1], uNext, v1);
        if (back)
        {
            // Both sides split the quad along the same diagonal, s1 to n0, and differ only in the
            // order of the corners.
            batcher->addTriangle(&s0, &s1, &n0);
            batcher->addTriangle(&n0, &s1, &n1);
        }
        else
        {
            batcher->addTriangle(&s0, &n0, &s1);
            batcher->addTriangle(&n0, &n1, &s1);
        }
    }
}

void ClothStrand::drawRope(GsLineStrip& strip, GsBitmap* bitmap, float ropeWidth) const
{
    if (m_count < 2)
        return;
    strip.setBitmap(bitmap);
    const float widthFactor = ropeWidth / GsBeam::kReferenceSize;
    for (uint32_t j = 0; j + 1 < m_count; ++j)
    {
        strip.start() = positions[j];
        strip.end() = positions[j + 1];
        strip.colour = frontColours[j];
        // The flag is 0 for the first segment and 1 afterwards, so the segments join into one
        // strip.
        strip.draw(widthFactor, j > 0 ? 1 : 0);
    }
}

void ClothStrand::drawRungs(GsLineStrip& strip, GsBitmap* bitmap, float ropeWidth) const
{
    if (!next)
        return;
    strip.setBitmap(bitmap);
    const float widthFactor = ropeWidth / GsBeam::kReferenceSize;
    // The shorter strand sets the number of rungs, so neither array is read past its end. A single
    // point is enough here, unlike in drawRope.
    const uint32_t count = std::min(m_count, next->m_count);
    for (uint32_t j = 0; j < count; ++j)
    {
        strip.start() = positions[j];
        strip.end() = next->positions[j];
        strip.colour = frontColours[j];
        strip.draw(widthFactor, 0);
    }
}

/*
 * Grows, tests and transforms axis-aligned boxes held as a minimum and a maximum corner. Most of
 * the work goes axis by axis through component(), so that one loop body serves x, y and z. The
 * segment and ray tests treat the box as three slabs and narrow down where the line enters, while
 * the triangle test looks for an axis that separates the two shapes and gives up at the first one
 * found.
 */
#include "base/BcBox.h"

#include "base/BcMatrix4.h"

#include <algorithm>
#include <cmath>

namespace
{
float component(const BcVector3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

float& component(BcVector3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

float matrixElement(const BcMatrix4& m, int row, int column)
{
    const BcVector4& r = m[row];
    return column == 0 ? r.x : (column == 1 ? r.y : (column == 2 ? r.z : r.w));
}
} // namespace

void BcBox::setEmpty()
{
    // The corners are inverted so that the first addPoint() sets both: x = 5 gives min(1e8, 5) = 5
    // and max(-1e8, 5) = 5. This holds for coordinates within 1e8 of zero; setEmptyFloatMax()
    // covers the whole float range.
    m_minimum = {1e8f, 1e8f, 1e8f};
    m_maximum = {-1e8f, -1e8f, -1e8f};
}

float BcBox::floatMax()
{
    return 3.4028235e38f;
}

void BcBox::setEmptyFloatMax()
{
    const float big = floatMax();
    m_minimum = {big, big, big};
    m_maximum = {-big, -big, -big};
}

bool BcBox::isEmpty() const
{
    // The comparison is strict, so a box around a single point, with equal corners, is not empty.
    return m_minimum.x > m_maximum.x || m_minimum.y > m_maximum.y || m_minimum.z > m_maximum.z;
}

void BcBox::addPoint(const BcVector3& p)
{
    m_minimum = {std::min(m_minimum.x, p.x), std::min(m_minimum.y, p.y),
                 std::min(m_minimum.z, p.z)};
    m_maximum = {std::max(m_maximum.x, p.x), std::max(m_maximum.y, p.y),
                 std::max(m_maximum.z, p.z)};
}

void BcBox::addBox(const BcBox& other)
{
    // The copy matters when a box is added to itself, since the first addPoint() may change the
    // corner that the second one reads.
    const BcBox copy = other;
    addPoint(copy.m_minimum);
    addPoint(copy.m_maximum);
}

bool BcBox::containsPoint(const BcVector3& p) const
{
    return m_minimum.x <= p.x && p.x <= m_maximum.x && m_minimum.y <= p.y && p.y <= m_maximum.y &&
           m_minimum.z <= p.z && p.z <= m_maximum.z;
}

bool BcBox::overlaps(const BcBox& o) const
{
    return m_minimum.x <= o.m_maximum.x && m_maximum.x >= o.m_minimum.x &&
           m_minimum.y <= o.m_maximum.y && m_maximum.y >= o.m_minimum.y &&
           m_minimum.z <= o.m_maximum.z && m_maximum.z >= o.m_minimum.z;
}

void BcBox::transform(const BcMatrix4& m)
{
    const BcBox old = *this;
    for (int j = 0; j < 3; ++j)
    {
        // Row 3 holds the translation. Each source axis then adds the smaller of its two products
        // to lo and the larger to hi, which bounds all eight corners without visiting them. For x
        // from 1 to 2, scaled by -3 and moved by 10, the products are -3 and -6, giving 4 to 7.
        // Column 3 is not read, so no perspective divide takes place.
        float lo = matrixElement(m, 3, j);
        float hi = lo;
        for (int k = 0; k < 3; ++k)
        {
            const float e = component(old.m_minimum, k) * matrixElement(m, k, j);
            const float f = component(old.m_maximum, k) * matrixElement(m, k, j);
            lo += std::min(e, f);
            hi += std::max(e, f);
        }
        component(m_minimum, j) = lo;
        component(m_maximum, j) = hi;
    }
}

void BcBox::corner(int index, BcVector3& out) const
{
    if (index < 0 || index > 7)
        return;
    // The low two bits go round the rectangle and bit 2 picks the z side: corner 6 has face 2, so
    // x and y are at the maximum, and 6 >= 4 puts z there too.
    const int face = index & 3;
    out.x = (face == 1 || face == 2) ? m_maximum.x : m_minimum.x;
    out.y = (face == 2 || face == 3) ? m_maximum.y : m_minimum.y;
    out.z = index >= 4 ? m_maximum.z : m_minimum.z;
}

BcPlane BcBox::facePlane(int index) const
{
    switch (index)
    {
    case 0:
        return {-1.0f, 0.0f, 0.0f, m_minimum.x};
    case 1:
        return {1.0f, 0.0f, 0.0f, -m_maximum.x};
    case 2:
        return {0.0f, -1.0f, 0.0f, m_minimum.y};
    case 3:
        return {0.0f, 1.0f, 0.0f, -m_maximum.y};
    case 4:
        return {0.0f, 0.0f, -1.0f, m_minimum.z};
    case 5:
        return {0.0f, 0.0f, 1.0f, -m_maximum.z};
    default:
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

bool BcBox::intersectSegment(const BcVector3& p0, const BcVector3& p1, BcVector3& point,
                             float* fraction) const
{
    const BcVector3 delta = p1 - p0;
    float best = -1.0f;
    for (int i = 0; i < 3; ++i)
    {
        // Only the face that the segment moves towards can be an entry. With x going from -3 to 5
        // and a box from 1 to 4, f = (1 + 3) / (5 + 3) = 0.5. An axis without movement offers no
        // face, but its bounds are still checked when another axis finds a crossing.
        const float d = component(delta, i);
        const float a = component(p0, i);
        const float b = component(p1, i);
        const float lo = component(m_minimum, i);
        const float hi = component(m_maximum, i);
        float f;
        if (d < 0.0f)
        {
            if (b > hi)
                return false;
            if (!(a >= hi))
                continue;
            f = (a - hi) / (a - b);
        }
        else if (d > 0.0f)
        {
            if (b < lo)
                return false;
            if (!(a <= lo))
                continue;
            f = (lo - a) / (b - a);
        }
        else
            continue;
        if (!(f > 0.0f && f < 1.0f))
            continue;
        // Crossing the face's plane is not enough: the point must also lie within the box on the
        // other two axes.
        const BcVector3 at = p0 + delta * f;
        const int j = (i + 1) % 3;
        const int k = (i + 2) % 3;
        if (component(at, j) >= component(m_minimum, j) &&
            component(at, j) <= component(m_maximum, j) &&
            component(at, k) >= component(m_minimum, k) &&
            component(at, k) <= component(m_maximum, k))
            best = f;
    }
    if (best < 0.0f)
        return false;
    point = p0 + delta * best;
    if (fraction)
        *fraction = best;
    return true;
}

bool BcBox::intersectRayRange(const BcVector3& origin, const BcVector3& direction, float tNear,
                              float tFar) const
{
    float nearT = tNear;
    float farT = tFar;
    for (int i = 0; i < 3; ++i)
    {
        const float d = component(direction, i);
        const float o = component(origin, i);
        const float lo = component(m_minimum, i);
        const float hi = component(m_maximum, i);
        if (d == 0.0f)
        {
            // A ray parallel to this slab stays inside or outside it for good; settling that here
            // also keeps the divisions below away from zero.
            if (o < lo || o > hi)
                return false;
            continue;
        }
        // The slab is left through `exitBound` and entered through `entryBound`.
        const float exitBound = d < 0.0f ? lo : hi;
        const float entryBound = d < 0.0f ? hi : lo;
        const float t1 = (exitBound - o) / d;
        if (t1 < nearT)
            return false;
        farT = std::min(farT, t1);
        const float t2 = (entryBound - o) / d;
        if (t2 >= nearT)
        {
            if (t2 > farT)
                return false;
            nearT = t2;
        }
    }
    // An unmoved nearT means that the range starts inside the box, so the exit counts instead. For
    // a slab from 2 to 4, direction 1 and a range of 0 to 10, origin 0 hits at 2 and origin 3 at
    // 1. If the range also ends inside, farT is still tFar and the strict comparison answers
    // false.
    const float hit = nearT != tNear ? nearT : farT;
    return hit < tFar;
}

namespace
{
// One edge's three cross-axis tests of the triangle/box overlap test: the projections of the
// two vertices `a` and `b` (the edge's own two project alike) against the box's radius.
bool edgeSeparates(const BcVector3& e, const BcVector3& a, const BcVector3& b, const BcVector3& h)
{
    const float ex = std::fabs(e.x);
    const float ey = std::fabs(e.y);
    const float ez = std::fabs(e.z);
    auto outside = [](float pa, float pb, float rad)
    { return std::min(pa, pb) > rad || std::max(pa, pb) < -rad; };
    // The axis is the edge crossed with x, so the x extents drop out of both projection and
    // radius; the next two tests do the same for y and z. A zero-length edge projects everything
    // to 0 and separates nothing.
    if (outside(e.z * a.y - e.y * a.z, e.z * b.y - e.y * b.z, ez * h.y + ey * h.z))
        return true;
    if (outside(-e.z * a.x + e.x * a.z, -e.z * b.x + e.x * b.z, ez * h.x + ex * h.z))
        return true;
    return outside(e.y * a.x - e.x * a.y, e.y * b.x - e.x * b.y, ey * h.x + ex * h.y);
}
} // namespace

bool BcBox::intersectsTriangle(const BcVector3& t0, const BcVector3& t1, const BcVector3& t2) const
{
    for (int i = 0; i < 3; ++i)
    {
        const float a = component(t0, i);
        const float b = component(t1, i);
        const float c = component(t2, i);
        if (std::min({a, b, c}) > component(m_maximum, i) ||
            std::max({a, b, c}) < component(m_minimum, i))
            return false;
    }
    if (BcPlane(t0, t1, t2).classifyBox(*this, 0.0f) != 2)
        return false;

    // Moving the box centre to the origin makes its projection on any axis run from -radius to
    // +radius, the form edgeSeparates() relies on.
    const BcVector3 centre = center();
    const BcVector3 half = (m_maximum - m_minimum) * 0.5f;
    const BcVector3 u0 = t0 - centre;
    const BcVector3 u1 = t1 - centre;
    const BcVector3 u2 = t2 - centre;
    if (edgeSeparates(u1 - u0, u0, u2, half))
        return false;
    // Each call passes one end of the edge and the vertex opposite. Passing both ends would
    // compare one value with itself and leave the third vertex untested.
    if (edgeSeparates(u2 - u1, u0, u1, half))
        return false;
    return !edgeSeparates(u0 - u2, u0, u1, half);
}

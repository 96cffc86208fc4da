#include "game/match/Dartboard.h"

#include "base/BcMaths.h"
#include "base/BcRandom.h"

#include <cmath>
#include <numbers>

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;

// The numbers round the board from the top, clockwise as the thrower sees it. The 20
// comes again at the end so that an angle rounded up to a full turn still finds it.
constexpr int32_t kSegmentOrder[21] = {20, 1, 18, 4, 13, 6,  10, 15, 2, 17, 3,
                                       19, 7, 16, 8, 11, 14, 9,  12, 5, 20};

// The signed distance to a radial wire's plane that counts as clear of it. The planes'
// normals lean out of the face, so this is about 0.18 across the face.
constexpr float kRadialClearance = 0.1f;

bool isFinitePoint(const BcVector3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

Dartboard::Dartboard()
    : m_origin(0.0f, -167.5f, 0.0f), m_bullRadius(0.7f), m_outerBullRadius(1.6f),
      m_trebleInnerRadius(9.9f), m_trebleOuterRadius(10.9f), m_doubleInnerRadius(16.3f),
      m_doubleOuterRadius(17.3f), m_wireWidth(0.4f)
{
    const BcVector3 centre = faceCentre();
    for (int i = 0; i < 20; ++i)
    {
        const float theta = static_cast<float>(i) * kPi / 10.0f + kPi / 20.0f;
        // The normal keeps the face centre's z as its third part, so the planes lean out of
        // the face; wireCollision resets z after each push.
        const BcVector3 normal = BcVector3(std::cos(theta), std::sin(theta), centre.z).normalised();
        m_radialWires[i] = BcPlane(normal.x, normal.y, normal.z, -normal.dot(centre));
    }
}

BcVector3 Dartboard::faceCentre() const
{
    return m_origin + BcVector3(0.0f, 335.1f, 1.5f);
}

void Dartboard::scoreAt(float x, float y, float, int32_t& number, int32_t& multiplier) const
{
    const BcVector3 centre = faceCentre();
    const float dx = x - centre.x;
    const float dy = y - centre.y;
    const float r = std::sqrt(dx * dx + dy * dy);
    multiplier = 1;
    // A point that is not finite has no angle to look up: it lies off the board.
    if (!std::isfinite(r) || r >= m_doubleOuterRadius)
    {
        number = -1;
        multiplier = -1;
        return;
    }
    if (r < m_bullRadius)
    {
        number = 50;
        return;
    }
    if (r < m_outerBullRadius)
    {
        number = 25;
        return;
    }
    if (r >= m_trebleInnerRadius && r < m_trebleOuterRadius)
        multiplier = 3;
    else if (r >= m_doubleInnerRadius)
        multiplier = 2;
    number = segmentNumber(dx, dy);
}

int32_t Dartboard::segmentNumber(float dx, float dy) const
{
    float phi = std::atan2(-dx, dy);
    if (phi < 0.0f)
        phi += 2.0f * kPi;
    // roundToInt sends halves to the even neighbour: a point exactly between two segments
    // scores the one with the even index.
    int k = roundToInt(phi * 10.0f / kPi);
    if (k < 0)
        k = 0;
    if (k > 20)
        k = 20;
    return kSegmentOrder[k];
}

BcVector3 Dartboard::aimPoint(int32_t number, int32_t multiplier, int32_t randomise) const
{
    int k = 0;
    for (int i = 0; i <= 20; ++i)
        if (kSegmentOrder[i] == number)
            k = i;
    const float phi = static_cast<float>(k) * kPi / 10.0f;

    float rho = 0.0f;
    if (number == 25)
        rho = randomise == 1 ? randomRange(m_bullRadius, m_outerBullRadius)
                             : m_outerBullRadius - 0.25f;
    else if (number == 50)
        rho = randomise == 1 ? randomRange(0.0f, m_bullRadius) : 0.0f;
    else if (multiplier == 3)
        rho = m_trebleOuterRadius - 0.5f;
    else if (multiplier == 2)
        rho = m_doubleOuterRadius - 0.5f;
    else
        rho = (m_trebleOuterRadius + m_doubleInnerRadius) * 0.5f;

    const BcVector3 centre = faceCentre();
    return {centre.x - rho * std::sin(phi), centre.y + rho * std::cos(phi), centre.z};
}

int32_t Dartboard::wireCollision(BcVector3& point) const
{
    if (!isFinitePoint(point))
        return 0;
    const BcVector3 centre = faceCentre();
    const float dx = point.x - centre.x;
    const float dy = point.y - centre.y;
    // Measured once: the ring bands never overlap, so at most one ring acts.
    const float r = std::sqrt(dx * dx + dy * dy);

    bool moved = false;
    const float rings[6] = {m_bullRadius,        m_outerBullRadius,   m_trebleInnerRadius,
                            m_trebleOuterRadius, m_doubleInnerRadius, m_doubleOuterRadius};
    for (float ring : rings)
        moved = pushOffRingWire(point, r, ring) || moved;
    moved = pushOffRadialWires(point) || moved;
    return moved ? 1 : 0;
}

bool Dartboard::pushOffRingWire(BcVector3& point, float r, float ring) const
{
    const float halfWidth = m_wireWidth * 0.5f;
    if (!(r > ring - halfWidth && r < ring + halfWidth))
        return false;
    // To the nearer edge of the wire: inwards below the ring's radius, else outwards.
    const float push = r < ring ? (ring - halfWidth) - r : (ring + halfWidth) - r;
    const BcVector3 centre = faceCentre();
    const BcVector3 outwards = (point - centre).normalised();
    point += outwards * push;
    point.z = centre.z;
    return true;
}

bool Dartboard::pushOffRadialWires(BcVector3& point) const
{
    int32_t number = 0;
    int32_t multiplier = 0;
    scoreAt(point.x, point.y, point.z, number, multiplier);
    if (number < 1 || number > 20)
        return false; // the bulls and misses have no radial wires

    int segment = 20;
    for (int i = 1; i < 20; ++i)
        if (kSegmentOrder[i] == number)
            segment = i;
    const BcPlane& before = m_radialWires[segment - 1];
    const BcPlane& after = m_radialWires[segment % 20];
    // Both distances are taken before either push.
    const float d1 = before.distance(point);
    const float d2 = after.distance(point);
    const float z = faceCentre().z;
    bool moved = false;
    if (d1 > -kRadialClearance)
    {
        point += before.normal() * (-kRadialClearance - d1);
        point.z = z;
        moved = true;
    }
    if (d2 < kRadialClearance)
    {
        point += after.normal() * (kRadialClearance - d2);
        point.z = z;
        moved = true;
    }
    return moved;
}

uint32_t Dartboard::numberFlag(int32_t number)
{
    if (number >= 1 && number <= 20)
        return 1u << (number - 1);
    if (number == 25)
        return kOuterBullFlag;
    if (number == 50)
        return kBullFlag;
    return 0;
}

int32_t Dartboard::flagNumber(uint32_t flags)
{
    if (flags & kOuterBullFlag)
        return 25;
    if (flags & kBullFlag)
        return 50;
    for (int32_t n = 1; n <= 20; ++n)
        if (flags & (1u << (n - 1)))
            return n;
    return 0;
}

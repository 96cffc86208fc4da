/*
 * Keeps a light's bounds for the proximity set and projects the light onto triangles as a
 * textured, alpha-faded square. There are two separate steps: updateBounds refreshes the box,
 * sphere and type bits, while updateTransform takes a snapshot of position, colour and radius for
 * drawing and opens a batch. lightTriangle then works from that snapshot, so a later change to the
 * radius or colour shows up after the next updateTransform. Brightness is the exception, as
 * intensityAt reads it live.
 */
#include "scene/GsLight.h"

#include "base/BcMaths.h"
#include "render/RcFreeformBatcher.h"
#include "render/RcVertex.h"
#include "scene/GsWorldTriangle.h"

#include <cmath>

namespace
{

// Lets lightTriangle pick its projection axes at run time; 0 is x, 1 is y and any other value is
// z.
float component(const BcVector3& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

} // namespace

GsLight::GsLight() : GsProximityMember(this, kLight, static_cast<uint32_t>(kDefaultType))
{
    // Placeholder bounds: a unit cube and the sphere around it, whose radius is half the diagonal,
    // about 0.866. They do not reflect position and radius until updateBounds runs.
    m_box = BcBox(BcVector3(0.0f, 0.0f, 0.0f), BcVector3(1.0f, 1.0f, 1.0f));
    m_sphere.center() = m_box.center();
    m_sphere.setRadius(std::sqrt(3.0f) * 0.5f);
}

GsLight::GsLight(const GsLight& other) : GsProximityMember(other)
{
    *this = other;
}

GsLight& GsLight::operator=(const GsLight& other)
{
    if (this == &other)
        return *this;
    GsProximityMember::operator=(other);
    // Comes after the base assignment so that the owner ends up as this light, whatever the base
    // copied.
    setOwner(this);
    enabled = other.enabled;
    position = other.position;
    radius = other.radius;
    brightness = other.brightness;
    ambientColour = other.ambientColour;
    type = other.type;
    colour = other.colour;
    m_diffuseColour = other.m_diffuseColour;
    m_thirdColour = other.m_thirdColour;
    m_sphere = other.m_sphere;
    m_shader = other.m_shader;
    m_drawPosition = other.m_drawPosition;
    m_radius = other.m_radius;
    m_inverseRadius = other.m_inverseRadius;
    m_255OverRadius = other.m_255OverRadius;
    m_inverseDiameter = other.m_inverseDiameter;
    m_red = other.m_red;
    m_green = other.m_green;
    m_blue = other.m_blue;
    m_alpha = other.m_alpha;
    m_vertexCount = other.m_vertexCount;
    return *this;
}

void GsLight::updateBounds()
{
    const BcVector3 reach(radius, radius, radius);
    m_box = BcBox(position - reach, position + reach);
    m_sphere.center() = position;
    m_sphere.setRadius(radius);
    typeBits = static_cast<uint32_t>(type);
}

void GsLight::updateTransform(const BcMatrix4& matrix)
{
    BcVector3 translation;
    matrix.translation(translation);
    m_drawPosition = (position - translation).transformed(matrix);
    const uint32_t argb = colour.toArgb();
    // Each cast keeps the low eight bits of the shifted value: 0xFF804020 gives red 0x80, green
    // 0x40 and blue 0x20. Alpha stays a float because intensityAt multiplies by it.
    m_red = static_cast<uint8_t>(argb >> 16);
    m_green = static_cast<uint8_t>(argb >> 8);
    m_blue = static_cast<uint8_t>(argb);
    m_alpha = colour.alpha();
    m_radius = radius;
    // A light without reach draws nothing (lightTriangle tests the radius), so its terms
    // stay finite.
    const bool reaches = radius > 0.0f;
    m_inverseRadius = reaches ? 1.0f / radius : 0.0f;
    m_255OverRadius = reaches ? 255.0f / radius : 0.0f;
    m_inverseDiameter = reaches ? 1.0f / (2.0f * radius) : 0.0f;
    m_vertexCount = 0;
    // lightTriangle adds its corners to this batch, so this method has to run before the triangles
    // are passed in.
    RcFreeformBatcher::instance()->beginBatch(m_shader.get(), nullptr);
}

uint32_t GsLight::intensityAt(float distance) const
{
    // The brightness scales before the clamp, so the alpha byte never overflows into red.
    const float intensity = (m_radius - distance) * m_255OverRadius * m_alpha * brightness;
    // Fades linearly from full at the light to 0 at the radius. With radius 100, distance 25,
    // alpha 1 and brightness 1 this is 75 * 2.55 = 191.25, so 191; brightness 2 gives 382.5, which
    // clamps to 255.
    return static_cast<uint32_t>(fastFloor(clamp(intensity, 0.0f, 255.0f)));
}

int32_t GsLight::lightTriangle(const GsWorldTriangle& triangle)
{
    if (m_radius <= 0.0f || !m_shader)
        return 1;
    const BcPlane& plane = triangle.facePlane();
    // The absolute value lets a triangle be lit from either side of its plane.
    const float distance = std::fabs(plane.distance(m_drawPosition));
    if (distance > m_radius)
        return 1;
    const uint32_t vertexColour =
        packColour(static_cast<int>(intensityAt(distance)), m_red, m_green, m_blue);

    // Project onto the two axes across the normal's largest (signed) component.
    const BcVector3 n = plane.normal();
    // Starts with y and z, the choice for a normal that points mostly along x. A normal of (0, 1,
    // 0) takes the first branch instead, so u runs along x and w along z.
    int a = 1;
    int b = 2;
    if (n.x < n.y && n.z < n.y)
    {
        a = 0;
        b = 2;
    }
    else if (n.x < n.z && n.y < n.z)
    {
        a = 0;
        b = 1;
    }
    const float lowA = component(m_drawPosition, a) - m_radius;
    const float lowB = component(m_drawPosition, b) - m_radius;
    RcVertex corners[3] = {};
    int below[2] = {0, 0};
    int above[2] = {0, 0};
    for (int i = 0; i < 3; ++i)
    {
        const BcVector3& v = triangle.vertex(i);
        // Maps the square around the light to 0..1, with the light at 0.5. For radius 10 and a
        // light at 100, the low edge is 90 and a corner at 105 gets 15 / 20 = 0.75.
        const float u = (component(v, a) - lowA) * m_inverseDiameter;
        const float w = (component(v, b) - lowB) * m_inverseDiameter;
        below[0] += u < 0.0f;
        below[1] += w < 0.0f;
        above[0] += u > 1.0f;
        above[1] += w > 1.0f;
        corners[i].position = v;
        corners[i].colour = vertexColour;
        corners[i].texCoord0 = {u, w};
    }
    // All three corners must lie beyond the same side to reject the triangle. A large one with
    // corners beyond different sides may still cross the square, so it is kept.
    if (below[0] == 3 || below[1] == 3 || above[0] == 3 || above[1] == 3)
        return 1;
    RcFreeformBatcher::instance()->addTriangle(&corners[0], &corners[1], &corners[2]);
    m_vertexCount = static_cast<uint16_t>(m_vertexCount + 3);
    return 1;
}

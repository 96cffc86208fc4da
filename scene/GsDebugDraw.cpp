/*
 * Breaks debug shapes down into single coloured lines and queues them with the graphics facade.
 * The ray, cross and box methods all end in line(), the one place here that reaches GsGraphics.
 * The free functions forward to the singleton, so callers can draw without handling the object
 * themselves.
 */
#include "scene/GsDebugDraw.h"

#include "base/BcBox.h"
#include "base/BcVector3.h"
#include "render/RcColour.h"
#include "scene/GsGraphics.h"

void GsDebugDraw::line(const BcVector3& a, const BcVector3& b, float red, float green, float blue)
{
    // One colour serves both ends, so the line has no gradient.
    const RcColour colour(red, green, blue, 1.0f);
    GsGraphics::instance()->addDebugLine(a, colour, b, colour);
}

void GsDebugDraw::ray(const BcVector3& origin, const BcVector3& direction, float length,
                      float red, float green, float blue)
{
    line(origin, origin + direction * length, red, green, blue);
}

void GsDebugDraw::cross(const BcVector3& centre, float size, float red, float green, float blue)
{
    // With size 3 and a centre at x = 10 this line runs from x = 7 to x = 13.
    line(centre - BcVector3(size, 0.0f, 0.0f), centre + BcVector3(size, 0.0f, 0.0f), red, green,
         blue);
    line(centre - BcVector3(0.0f, size, 0.0f), centre + BcVector3(0.0f, size, 0.0f), red, green,
         blue);
    line(centre - BcVector3(0.0f, 0.0f, size), centre + BcVector3(0.0f, 0.0f, size), red, green,
         blue);
}

void GsDebugDraw::box(const BcBox& box, float red, float green, float blue)
{
    // An empty box (a tree node nothing has reached yet) has no edges.
    if (box.isEmpty())
        return;
    const BcVector3& lo = box.minimum();
    const BcVector3& hi = box.maximum();
    // Four edges along each axis, at the four combinations of the other two bounds.
    for (int i = 0; i < 4; ++i)
    {
        // Bit 0 of i picks the y bound and bit 1 the z bound, so i = 0 to 3 gives (lo, lo), (hi,
        // lo), (lo, hi) and (hi, hi).
        const float y = (i & 1) ? hi.y : lo.y;
        const float z = (i & 2) ? hi.z : lo.z;
        line({lo.x, y, z}, {hi.x, y, z}, red, green, blue);
    }
    for (int i = 0; i < 4; ++i)
    {
        // The same two bits now pick x and z for the edges along y.
        const float x = (i & 1) ? hi.x : lo.x;
        const float z = (i & 2) ? hi.z : lo.z;
        line({x, lo.y, z}, {x, hi.y, z}, red, green, blue);
    }
    for (int i = 0; i < 4; ++i)
    {
        // Here they pick x and y. A box that is flat along one axis still queues twelve lines:
        // four have no length and the others coincide in pairs.
        const float x = (i & 1) ? hi.x : lo.x;
        const float y = (i & 2) ? hi.y : lo.y;
        line({x, y, lo.z}, {x, y, hi.z}, red, green, blue);
    }
}

void debugDrawLine(const BcVector3& a, const BcVector3& b, float red, float green, float blue)
{
    GsDebugDraw::instance()->line(a, b, red, green, blue);
}

void debugDrawRay(const BcVector3& origin, const BcVector3& direction, float length, float red,
                  float green, float blue)
{
    GsDebugDraw::instance()->ray(origin, direction, length, red, green, blue);
}

void debugDrawCross(const BcVector3& centre, float size, float red, float green, float blue)
{
    GsDebugDraw::instance()->cross(centre, size, red, green, blue);
}

void debugDrawBox(const BcBox& box, float red, float green, float blue)
{
    // Goes through the method, so an empty box draws nothing here too.
    GsDebugDraw::instance()->box(box, red, green, blue);
}

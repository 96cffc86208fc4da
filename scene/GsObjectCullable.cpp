/*
 * Works out what can be seen through a four-cornered portal. clipPortal() projects the corners
 * with the manager's matrix, clips the polygon to the view volume, bounds it by a screen rectangle
 * and narrows that to the rectangle passed in. It then sends rays from the camera's eye through
 * the rectangle's corners to the portal plane and builds a frustum that begins there. The matrix
 * and the camera must therefore describe the same view. The scratch polygons are static, so calls
 * must not overlap.
 */
#include "scene/GsObjectCullable.h"

#include "base/BcVector4.h"
#include "render/RcRenderer.h"
#include "render/RcViewport.h"
#include "scene/GsCamera.h"
#include "scene/GsVisManager.h"

#include <algorithm>

namespace
{

constexpr float kFarDistance = 180000.0f;
// Four corners plus at most one more vertex per clip plane.
constexpr int kMaxClipVertices = 16;

float component(const BcVector4& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// One Sutherland-Hodgman pass against `sign` x v[axis] <= v.w; returns the vertices kept.
int clipAgainst(const BcVector4* in, int count, BcVector4* out, int axis, float sign)
{
    int kept = 0;
    if (count == 0)
        return 0;
    // Starting from the last vertex closes the outline, so the edge from last to first is clipped
    // too. The input and output arrays must differ, because vertices are written while others are
    // still to be read.
    BcVector4 previous = in[count - 1];
    float previousDistance = sign * component(previous, axis) - previous.w;
    for (int i = 0; i < count; ++i)
    {
        const BcVector4& current = in[i];
        const float distance = sign * component(current, axis) - current.w;
        if ((previousDistance <= 0.0f) != (distance <= 0.0f) && kept < kMaxClipVertices)
        {
            // The two distances lie on different sides of the limit, so the divisor is never 0.
            // From -1 to 3, t is -1 / -4 = 0.25.
            const float t = previousDistance / (previousDistance - distance);
            out[kept++] = {previous.x + (current.x - previous.x) * t,
                           previous.y + (current.y - previous.y) * t,
                           previous.z + (current.z - previous.z) * t,
                           previous.w + (current.w - previous.w) * t};
        }
        if (distance <= 0.0f && kept < kMaxClipVertices)
            out[kept++] = current;
        previous = current;
        previousDistance = distance;
    }
    return kept;
}

} // namespace

GsObjectCullable::GsObjectCullable()
{
    mode = kPortal;
}

// Three corners fix the plane, so the portal is taken to be flat; their order decides which way
// the normal points.
BcPlane GsObjectCullable::plane() const
{
    BcPlane result;
    result.setFromPoints(corners[2], corners[3], corners[0]);
    return result;
}

// Returns 1 with the frustum and the narrowed rectangle, or 0 when nothing shows through; the
// three outputs are then left untouched.
int32_t GsObjectCullable::clipPortal(const BcFrustum& /*incoming*/, const BcVector2& rectMin,
                                     const BcVector2& rectMax, BcFrustum& frustum,
                                     BcVector2& outMin, BcVector2& outMax) const
{
    GsVisManager* manager = GsVisManager::instance();
    const GsCamera* camera = manager->camera;
    if (!camera)
        return 0;
    const BcVector3 eye = camera->eye();
    const BcPlane portalPlane = plane();
    RcRenderer* renderer = RcRenderer::instance();
    float width = static_cast<float>(renderer->screenWidth());
    float height = static_cast<float>(renderer->screenHeight());
    // Without a device the screen has no size; the rays depend only on proportions.
    if (width <= 0.0f || height <= 0.0f)
        width = height = 1.0f;

    // Shared scratch polygons, alternating between the passes.
    static BcVector4 buffers[2][kMaxClipVertices];
    // Any starting corner would do, but the corners must follow one another round the outline for
    // the clipping to work.
    const int order[4] = {2, 3, 0, 1};
    for (int i = 0; i < 4; ++i)
    {
        const BcVector3& c = corners[order[i]];
        buffers[0][i] = BcVector4(c.x, c.y, c.z, 1.0f).transform(manager->viewProjection);
    }
    int count = 4;
    int source = 0;
    // Z >= -W, Z <= W, X >= -W, X <= W, Y >= -W, Y <= W.
    const int axes[6] = {2, 2, 0, 0, 1, 1};
    const float signs[6] = {-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f};
    // Clipping comes before the division by w, so parts of the portal behind the eye are cut off
    // and not mirrored into view. Each pass reads one buffer and fills the other; source names the
    // latest result.
    for (int pass = 0; pass < 6; ++pass)
    {
        count = clipAgainst(buffers[source], count, buffers[1 - source], axes[pass], signs[pass]);
        source = 1 - source;
        if (count == 0)
            return 0;
    }

    BcVector2 lo(3.4028235e38f, 3.4028235e38f);
    BcVector2 hi(-3.4028235e38f, -3.4028235e38f);
    for (int i = 0; i < count; ++i)
    {
        const BcVector4& v = buffers[source][i];
        const float x = v.x / v.w;
        const float y = v.y / v.w;
        lo.x = std::min(lo.x, x);
        lo.y = std::min(lo.y, y);
        hi.x = std::max(hi.x, x);
        hi.y = std::max(hi.y, y);
    }
    auto clampTo = [](float value, float low, float high)
    { return value < low ? low : (value > high ? high : value); };
    // A portal wholly outside the rectangle collapses onto its edge: x from 0.5 to 0.8 against a
    // maximum of 0.4 gives 0.4 twice, and the test below then returns 0.
    lo.x = clampTo(lo.x, rectMin.x, rectMax.x);
    hi.x = clampTo(hi.x, rectMin.x, rectMax.x);
    lo.y = clampTo(lo.y, rectMin.y, rectMax.y);
    hi.y = clampTo(hi.y, rectMin.y, rectMax.y);
    // A vertex on W = 0 divides to no number: such a rectangle opens nothing.
    if (!(lo.x < hi.x || lo.x > hi.x) || !(lo.y < hi.y || lo.y > hi.y))
        return 0;
    outMin = lo;
    outMax = hi;

    // The corners go round the rectangle in order, and the far corners repeat that order four
    // places on.
    const float xs[4] = {hi.x, lo.x, lo.x, hi.x};
    const float ys[4] = {lo.y, lo.y, hi.y, hi.y};
    const RcViewport fullScreen;
    BcVector3 frustumCorners[8];
    for (int i = 0; i < 4; ++i)
    {
        // Scales -1..1 to pixels from the screen centre: 0.5 on a width of 800 gives 200.
        const BcVector3 screenPoint(xs[i] * width * 0.5f, ys[i] * height * 0.5f, 1.0f);
        const BcVector3 through = camera->screenToWorld(fullScreen, width, height, screenPoint);
        BcVector3 direction = through - eye;
        // Below a length of 0.001 the direction is set to zero, since normalising it would give no
        // usable result.
        direction = direction.dot(direction) < 0.000001f ? BcVector3(0.0f, 0.0f, 0.0f)
                                                         : direction.normalised();
        float t = 0.0f;
        BcVector3 nearCorner;
        if (portalPlane.intersectRay(eye, direction, t, nearCorner))
        {
            // The plane lies behind the eye on this ray, so the corner goes the same distance
            // ahead: t of -3 puts it 3 units in front.
            if (t < 0.0f)
                nearCorner = eye + direction * -t;
        }
        else
        {
            // A ray along the portal plane never meets it: the corner stays on the ray at the
            // camera's near distance, which keeps the side planes right.
            nearCorner = eye + direction * camera->nearDistance();
        }
        frustumCorners[i] = nearCorner;
        BcVector3 outwards = nearCorner - eye;
        // A near corner that coincides with the eye gives no direction of its own, so the ray's is
        // used.
        outwards = outwards.dot(outwards) < 0.000001f ? direction : outwards.normalised();
        // Measured from the eye along each ray, so the far corners are equally distant from the
        // eye.
        frustumCorners[i + 4] = eye + outwards * kFarDistance;
    }
    frustum.setFromCorners(frustumCorners);
    return 1;
}

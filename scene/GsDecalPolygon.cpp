/*
 * Clips a convex polygon against one plane by walking its edges and writing the kept corners and
 * crossing points to a second polygon.
 */
#include "scene/GsDecalPolygon.h"

namespace
{

constexpr float kTolerance = 0.1f;

RcVertex positionOnly(const BcVector3& position)
{
    RcVertex v{};
    v.position = position;
    return v;
}

} // namespace

void clipPolygonToPlane(const GsDecalPolygon& polygon, const BcPlane& plane, GsDecalPolygon& out)
{
    // `out` must not be the input polygon, which this would empty.
    out.vertices.clear();
    if (polygon.vertices.empty())
        return;
    // Starting from the last vertex makes the closing edge the first one examined.
    const BcVector3* prev = &polygon.vertices.back().position;
    float dPrev = plane.distance(*prev);
    for (const RcVertex& vertex : polygon.vertices)
    {
        const BcVector3& cur = vertex.position;
        const float d = plane.distance(cur);
        BcVector3 crossing;
        if (d > kTolerance)
        {
            if (dPrev < -kTolerance)
            {
                plane.intersectLine(crossing, *prev, cur);
                out.vertices.push_back(positionOnly(crossing));
            }
        }
        else
        {
            // The crossing goes in before the vertex to keep the fan order. Distances 1, 1, -1, -1
            // give crossing, crossing, third vertex, fourth vertex.
            if (d < -kTolerance && dPrev > kTolerance)
            {
                plane.intersectLine(crossing, *prev, cur);
                out.vertices.push_back(positionOnly(crossing));
            }
            out.vertices.push_back(positionOnly(cur));
        }
        prev = &cur;
        dPrev = d;
    }
}

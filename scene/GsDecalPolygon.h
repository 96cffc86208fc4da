#pragma once

#include "base/BcPlane.h"
#include "render/RcVertex.h"

#include <cstdint>
#include <vector>

// A convex polygon of a decal, its vertices in fan order.
struct GsDecalPolygon
{
    int32_t count() const { return static_cast<int32_t>(vertices.size()); }

    std::vector<RcVertex> vertices;
};

// Keeps the part of the convex `polygon` on the back side of `plane` in `out`. Vertices
// within 0.1 of the plane count as inside, and edges that start or end within that tolerance
// add no crossing point. Only the positions of the output vertices are set (the rest zero).
void clipPolygonToPlane(const GsDecalPolygon& polygon, const BcPlane& plane, GsDecalPolygon& out);

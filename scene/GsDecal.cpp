/*
 * Draws a decal's polygons as triangle fans in one flat colour, adding them to the shared freeform
 * batch.
 */
#include "scene/GsDecal.h"

#include "render/RcFreeformBatcher.h"

GsDecal::GsDecal()
{
    polygons.reserve(16);
}

uint32_t GsDecal::packedColour() const
{
    if (blendMode != kPremultiplied)
        return colour.toArgb();
    // At alpha 0.5 a red of 1.0 becomes 0.5, and the packed alpha is full.
    const float a = colour.alpha();
    return RcColour(colour.red() * a, colour.green() * a, colour.blue() * a, 1.0f).toArgb();
}

void GsDecal::beginDraw()
{
    RcFreeformBatcher* batcher = RcFreeformBatcher::instance();
    // Another shader's batch must be flushed first; the next test then opens a batch only if none
    // is left to continue.
    if (!batcher->isBatchFor(m_shader))
        batcher->flush();
    if (!batcher->isBatchOpen())
        batcher->beginBatch(m_shader, nullptr);
}

void GsDecal::draw()
{
    if (!m_shader)
        return;
    beginDraw();
    RcFreeformBatcher* batcher = RcFreeformBatcher::instance();
    const uint32_t packed = packedColour();
    for (GsDecalPolygon& polygon : polygons)
    {
        // A polygon clipped down to a point or an edge has no area to draw.
        if (polygon.count() < 3)
            continue;
        std::vector<RcVertex>& v = polygon.vertices;
        v[0].colour = packed;
        v[1].colour = packed;
        // Five vertices give the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4). The loop colours
        // only vertex i + 1, hence the two set before it.
        for (int32_t i = 1; i + 1 < polygon.count(); ++i)
        {
            v[i + 1].colour = packed;
            batcher->addTriangle(&v[0], &v[i], &v[i + 1]);
        }
    }
}

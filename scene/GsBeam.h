#pragma once

#include "base/BcVector3.h"
#include "render/RcVertex.h"

#include <cstdint>

class GsBitmap;
class RcShader;

// A camera-facing textured band along the segment start -> end, drawn into the
// freeform batch of its bitmap's current shader. Segments chain into a strip: a
// segment drawn with continueChain 1 starts at the end edge of the one drawn
// before, and the texture runs on without a seam. Vertices are in world space;
// the band turns about the segment to face the display camera's eye. Main
// thread only.
class GsBeam
{
public:
    // World width of a band of width factor 1.
    static constexpr float kReferenceSize = 64.0f;

    // The end points of the next segment, written in place.
    BcVector3& start() { return m_start; }
    BcVector3& end() { return m_end; }
    // Not owned; its current shader draws the band. Without one nothing is drawn
    // (the chain still moves on).
    void setBitmap(GsBitmap* bitmap) { m_bitmap = bitmap; }
    GsBitmap* bitmap() const { return m_bitmap; }

    // Draws one segment kReferenceSize x widthFactor wide; continueChain 1 joins
    // it to the segment drawn before.
    void draw(float widthFactor, int32_t continueChain);

    // The end edge of the segment drawn last: plus side (v 1) and minus side (v
    // 0).
    const RcVertex& lastUpperVertex() const { return m_lastUpper; }
    const RcVertex& lastLowerVertex() const { return m_lastLower; }

    // Opens the freeform batch for `shader` the way every camera-facing primitive
    // does: flushes another shader's batch, continues an open one, else makes
    // sure the latest draw entry carries the identity transform and opens a
    // batch. False without a shader.
    static bool beginDraw(RcShader* shader);

    float textureLength = 0.0f;    // world length of one texture repeat; 0: once per segment
    uint32_t colour = 0xFFFFFFFFu; // packed colour of every new vertex (0xAARRGGBB)

private:
    BcVector3 m_start = {0.0f, 0.0f, 0.0f};
    BcVector3 m_end = {0.0f, 0.0f, 0.0f};
    GsBitmap* m_bitmap = nullptr;
    RcVertex m_lastUpper{};
    RcVertex m_lastLower{};
};

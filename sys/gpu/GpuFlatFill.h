#pragma once

#include "sys/gpu/GpuPixelPipeline.h"
#include "sys/gpu/GpuVertexProgram.h"

#include <cstdint>
#include <vector>

namespace sys
{

// A short way through the rasteriser for draws whose every covered pixel takes the same value
// whatever covers it, and in whatever order: one colour for all vertices, no texture bound
// where a stage reads one, no fog, no blending, no alpha test and no depth that could reject
// or be written (shadow maps are drawn so). Each small triangle inside the clip volume goes
// straight to the triangle kernel, its vertices put on screen once for the draw, without
// planes, batches or tiles; it meets exactly the pixels the general path meets (the same
// snapping, edge functions and top-left rule), so the frames are the same. Triangles it does
// not take are left to the general path, which draws them after the others: harmless, as the
// order does not show.
class GpuFlatFill
{
public:
    // Whether a draw of these pixel settings may come here (the vertices' colours are
    // checked by prepare).
    static bool suits(const PixelConfig& config);

    // Starts a draw: the viewport (pixels), the scissor rectangle it is clamped to, the face to
    // cull and the pixel settings (kept until the draw ends). False, and nothing to do, unless
    // every vertex has one colour and a specialised kernel takes the draw's triangles.
    bool prepare(const Viewport& viewport, const Rect& scissor, Cull cull,
                 const PixelConfig& config, const GpuVertexOut* vertices, uint32_t count);
    // Draws triangle a, b, c of the prepared vertices (indices below their count); false when
    // it must go to the general path instead (it crosses a clip plane or is too large): it is
    // then kept in leftOver.
    bool drawTriangle(uint32_t a, uint32_t b, uint32_t c);
    // The corners of the draw's triangles left to the general path, three by three. They go
    // there once the flat fill is done, so that no worker thread of the general path draws
    // while the flat fill writes.
    const std::vector<uint32_t>& leftOver() const { return m_leftOver; }
    // Pixels written here so far (those that passed every test).
    uint64_t fragmentsWritten() const { return m_fragmentsWritten; }

private:
    // A vertex snapped to 1/256 pixel, and whether it lies inside every clip plane.
    struct Corner
    {
        int64_t x, y;
        bool inside;
    };

    bool leaveOver(uint32_t a, uint32_t b, uint32_t c); // keeps the triangle; false

    Rect m_scissor = {0, 0, 0, 0};
    Cull m_cull = Cull::none;
    PixelConfig m_config = {}; // the draw's, without the depth test that cannot fail
    TriangleFunction m_triangle = nullptr;
    SpanSetup m_setup = {};
    std::vector<Corner> m_corners;    // capacity kept
    std::vector<uint32_t> m_leftOver; // capacity kept
    uint64_t m_fragmentsWritten = 0;
};

} // namespace sys

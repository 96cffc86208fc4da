#pragma once

#include "sys/gpu/GpuPixelPipeline.h"
#include "sys/gpu/GpuVertexProgram.h"

#include <cstdint>

namespace sys
{

// Turns clip-space triangles and lines into spans of pixels by the Direct3D 9 rules: pixel
// centres at integer coordinates, the top-left fill convention on edges snapped to 1/256 of a
// pixel (so triangles that share an edge draw each pixel once, and a second pass over the
// same geometry meets exactly the same pixels), clipping to the depth range and a guard band.
class GpuRasteriser
{
public:
    // Per draw: the viewport (pixels), the scissor rectangle it is clamped to, the face to
    // cull, and the pixel work.
    void beginDraw(const Viewport& viewport, const Rect& scissor, Cull cull,
                   const PixelConfig* config, SpanFunction span);

    void drawTriangle(const GpuVertexOut& a, const GpuVertexOut& b, const GpuVertexOut& c);
    void drawLine(const GpuVertexOut& a, const GpuVertexOut& b, bool lastPixel);

private:
    struct ScreenVertex
    {
        float x, y, z, q;
        float a[kAttrCount];
    };

    void toScreen(const GpuVertexOut& in, ScreenVertex* out) const;
    void clipAndDraw(const GpuVertexOut* const* polygon, int count);
    void drawScreenTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
    void computePlanes(const ScreenVertex* v[3], const int64_t sx[3], const int64_t sy[3],
                       SpanSetup* setup) const;

    float offsetX_ = 0, offsetY_ = 0, scaleX_ = 1, scaleY_ = 1, minZ_ = 0, scaleZ_ = 1;
    Rect scissor_ = {0, 0, 0, 0};
    Cull cull_ = Cull::none;
    const PixelConfig* config_ = nullptr;
    SpanFunction span_ = nullptr;
};

} // namespace sys

#pragma once

#include "sys/gpu/GpuVertexProgram.h"

namespace sys
{

// The vertex work of draws without an effect: the position through world x view x
// projection, the vertex colour (opaque white when absent) and both texture-coordinate sets
// as stored. Lighting is not computed (the engine turns it off). With linear vertex fog the
// fog factor is (fog end - view depth) / (fog end - fog start).
class GpuFixedFunction : public GpuVertexProgram
{
public:
    GpuFixedFunction();
    void setTransform(TransformType type, const Matrix4& matrix);
    const Matrix4& transform(TransformType type) const;
    void setFog(bool linear, float start, float end);

    void prepareDraw() override;
    void run(const uint8_t* vertex, const VertexLayout& layout, GpuVertexOut* out) const override;
    // Without fog, the layout's questions are answered once for the run.
    void runMany(const uint8_t* first, uint32_t stride, uint32_t count, const VertexLayout& layout,
                 GpuVertexOut* out) const override;

private:
    bool fogged() const; // linear fog with a range to compute it over
    Matrix4 m_world, m_view, m_projection;
    float m_worldView[16], m_worldViewProjection[16];
    bool m_linearFog = false;
    float m_fogStart = 0.0f, m_fogEnd = 1.0f;
};

} // namespace sys

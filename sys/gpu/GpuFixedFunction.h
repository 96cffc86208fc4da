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

private:
    Matrix4 world_, view_, projection_;
    float worldView_[16], worldViewProjection_[16];
    bool linearFog_ = false;
    float fogStart_ = 0.0f, fogEnd_ = 1.0f;
};

} // namespace sys

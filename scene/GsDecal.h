#pragma once

#include "base/BcObject.h"
#include "render/RcColour.h"
#include "scene/GsDecalPolygon.h"

#include <cstdint>
#include <vector>

class RcShader;

// A flat coloured set of convex polygons laid onto world surfaces, drawn as triangle fans
// through the freeform batcher.
class GsDecal : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(GsDecal)

public:
    enum BlendMode : int32_t
    {
        kPlain = 1,         // the colour as it is
        kPremultiplied = 2, // red, green and blue times alpha, alpha full
    };

    // Room for 16 polygons.
    GsDecal();
    virtual ~GsDecal() = default;

    // The shader is not counted here (the projector that made the decal holds it); null
    // draws nothing.
    void setShader(RcShader* shader) { m_shader = shader; }
    RcShader* shader() const { return m_shader; }

    // Fans every polygon of three or more vertices into the batch of the shader, every vertex
    // in the packed colour.
    void draw();
    // The colour the vertices take: premultiplied in blend mode 2, packed 0xAARRGGBB.
    uint32_t packedColour() const;

    RcColour colour = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t blendMode = kPlain;
    std::vector<GsDecalPolygon> polygons;

private:
    // Continues the freeform batch of the shader, or opens one.
    void beginDraw();

    RcShader* m_shader = nullptr;
};

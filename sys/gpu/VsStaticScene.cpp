#include "sys/gpu/VsStaticScene.h"

namespace sys
{

VsStaticScene::VsStaticScene(GpuDevice* device) : GpuEffect(device, "VsStaticScene")
{
    localToScreen_ = declare("g_m4LocalToScreen", 16);
    declare("g_fNumbers", 4);
    texture_ = declare("g_fTexture", 8);
    diffuseAndEmissive_ = declare("g_fDiffuseAndEmissive", 8);
    fog_ = declare("g_fFog", 4);
    oneOverFogDistance_ = declare("g_fOneOverFogDistance", 1);
    declare("g_fY", 1);
}

void VsStaticScene::run(const uint8_t* vertex, const VertexLayout& layout, GpuVertexOut* out) const
{
    float p[3], colour[4], uv[2];
    VertexReader::position(vertex, layout, p);
    transformPoint(p, localToScreen_, out->position);
    VertexReader::colour(vertex, layout, colour);
    for (int c = 0; c < 4; ++c)
        out->colour[c] = saturate(colour[c] * diffuseAndEmissive_[c] + diffuseAndEmissive_[4 + c]);
    VertexReader::texCoord(vertex, layout, 0, uv);
    applyTextureTransform(texture_, uv, out->texCoord[0]);
    out->texCoord[1][0] = out->texCoord[0][0];
    out->texCoord[1][1] = out->texCoord[0][1];
    out->fog = planeFog(fog_, *oneOverFogDistance_, p);
}

} // namespace sys

#include "sys/gpu/GpuLitEffect.h"

namespace sys
{

GpuLitEffect::GpuLitEffect(GpuDevice* device, const char* name, uint32_t paletteFloats)
    : GpuEffect(device, name)
{
    static const char* const kVectors[4] = {"g_v4LightVector0", "g_v4LightVector1",
                                            "g_v4LightVector2", "g_v4LightVector3"};
    static const char* const kDiffuses[4] = {"g_v4LightDiffuse0", "g_v4LightDiffuse1",
                                             "g_v4LightDiffuse2", "g_v4LightDiffuse3"};
    localToScreen_ = declare("g_m4LocalToScreen", 16);
    declare("g_fNumbers", 4);
    texture_ = declare("g_fTexture", 8);
    fog_ = declare("g_fFog", 4);
    oneOverFogDistance_ = declare("g_fOneOverFogDistance", 1);
    for (int i = 0; i < 4; ++i)
        lightVector_[i] = declare(kVectors[i], 4);
    for (int i = 0; i < 4; ++i)
        lightDiffuse_[i] = declare(kDiffuses[i], 4);
    lightAmbient_ = declare("g_v4LightAmbient", 4);
    diffuseAndEmissive_ = declare("g_fDiffuseAndEmissive", 8);
    skinning_ = declare("g_m4Skinning", paletteFloats);
}

void GpuLitEffect::finish(const uint8_t* vertex, const VertexLayout& layout, const float p[3],
                          float n[3], GpuVertexOut* out) const
{
    transformPoint(p, localToScreen_, out->position);
    normalise(n);
    float light[3] = {lightAmbient_[0], lightAmbient_[1], lightAmbient_[2]};
    for (int i = 0; i < 4; ++i)
    {
        const float* l = lightVector_[i];
        float nDotL = n[0] * l[0] + n[1] * l[1] + n[2] * l[2];
        nDotL = nDotL > 0.0f ? nDotL : 0.0f;
        for (int c = 0; c < 3; ++c)
            light[c] += nDotL * lightDiffuse_[i][c];
    }
    for (int c = 0; c < 3; ++c)
        out->colour[c] =
            saturate(saturate(light[c]) * diffuseAndEmissive_[c] + diffuseAndEmissive_[4 + c]);
    out->colour[3] = saturate(diffuseAndEmissive_[3] + diffuseAndEmissive_[7]);
    float uv[2];
    VertexReader::texCoord(vertex, layout, 0, uv);
    applyTextureTransform(texture_, uv, out->texCoord[0]);
    out->texCoord[1][0] = out->texCoord[0][0];
    out->texCoord[1][1] = out->texCoord[0][1];
    out->fog = planeFog(fog_, *oneOverFogDistance_, p);
}

} // namespace sys

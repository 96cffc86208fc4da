#pragma once

#include "sys/gpu/GpuEffect.h"
#include "sys/gpu/GpuSkinPalette.h"

namespace sys
{

// What the two lit skinned programs share: after skinning, the position goes through
// g_m4LocalToScreen, the colour is saturate(g_v4LightAmbient + sum over four lights of
// max(0, N . g_v4LightVectorN) x g_v4LightDiffuseN) x g_fDiffuseAndEmissive[0] + [1] (alpha:
// diffuse alpha + emissive alpha), texture coordinates and fog as in the static program.
class GpuLitEffect : public GpuEffect
{
public:
    // Takes the draw's palette, lights and colours into the forms runs of vertices read.
    void prepareDraw() override;

protected:
    GpuLitEffect(GpuDevice* device, const char* name, uint32_t paletteFloats);
    // p and n are the skinned object-space position and normal.
    void finish(const uint8_t* vertex, const VertexLayout& layout, const float p[3], float n[3],
                GpuVertexOut* out) const;
    // The same as finish, bit for bit, with p and n in lanes x, y, z, from the values
    // prepareDraw took.
    void finishPrepared(const uint8_t* vertex, const VertexLayout& layout, __m128 p, __m128 n,
                        GpuVertexOut* out) const;
    // finishPrepared on four vertices `stride` bytes apart at once, bit for bit the same: the
    // normalising, lighting and fog run with a lane per vertex, so that one square root, one
    // division and one chain of light sums serve four vertices.
    void finishFour(const uint8_t* first, uint32_t stride, const VertexLayout& layout,
                    const __m128 p[4], const __m128 n[4], GpuVertexOut* out) const;
    // Skins and finishes `count` vertices `stride` bytes apart: blocks of four through
    // skinFour(i, p[4], n[4]) (the block starting at vertex i) and finishFour, the rest one at
    // a time through skinOne(i, &p, &n) and finishPrepared.
    template <typename SkinFour, typename SkinOne>
    void finishRun(const uint8_t* first, uint32_t stride, uint32_t count,
                   const VertexLayout& layout, GpuVertexOut* out, SkinFour skinFour,
                   SkinOne skinOne) const
    {
        uint32_t i = 0;
        for (; i + 4 <= count; i += 4)
        {
            __m128 p[4], n[4];
            skinFour(i, p, n);
            finishFour(first + static_cast<size_t>(i) * stride, stride, layout, p, n, &out[i]);
        }
        for (; i < count; ++i)
        {
            __m128 p, n;
            skinOne(i, &p, &n);
            finishPrepared(first + static_cast<size_t>(i) * stride, layout, p, n, &out[i]);
        }
    }

    const float* m_skinning;
    GpuSkinPalette m_palette; // m_skinning as prepareDraw found it

private:
    const float* m_localToScreen;
    const float* m_texture;
    const float* m_fog;
    const float* m_oneOverFogDistance;
    const float* m_lightVector[4];
    const float* m_lightDiffuse[4];
    const float* m_lightAmbient;
    const float* m_diffuseAndEmissive;

    // What prepareDraw took: the four light vectors by coordinate (a lane per light), the
    // lights' colours, the ambient colour, the material's diffuse and emissive colours, the
    // texture transform's columns for (u', v') and the vertex alpha.
    struct Prepared
    {
        __m128 lightX, lightY, lightZ;
        __m128 lightDiffuse[4];
        __m128 ambient, diffuse, emissive;
        __m128 textureU, textureV, textureOffset;
        __m128 toScreen[4]; // the rows of g_m4LocalToScreen
        float alpha;
    } m_prepared = {};
    // The same values, each spread over the four lanes, for finishFour: per light its vector's
    // coordinates and its colour's red, green and blue; the ambient, diffuse and emissive red,
    // green and blue; the fog plane and its scale.
    struct Spread
    {
        __m128 lightX[4], lightY[4], lightZ[4];
        __m128 lightDiffuse[4][3];
        __m128 ambient[3], diffuse[3], emissive[3];
        __m128 fog[4], oneOverFogDistance;
    } m_spread = {};
    uint32_t m_paletteBones;
};

} // namespace sys

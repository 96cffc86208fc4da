#include "sys/gpu/GpuLitEffect.h"

#include <cmath>

namespace sys
{

GpuLitEffect::GpuLitEffect(GpuDevice* device, const char* name, uint32_t paletteFloats)
    : GpuEffect(device, name)
{
    static const char* const kVectors[4] = {"g_v4LightVector0", "g_v4LightVector1",
                                            "g_v4LightVector2", "g_v4LightVector3"};
    static const char* const kDiffuses[4] = {"g_v4LightDiffuse0", "g_v4LightDiffuse1",
                                             "g_v4LightDiffuse2", "g_v4LightDiffuse3"};
    m_localToScreen = declare("g_m4LocalToScreen", 16);
    declare("g_fNumbers", 4);
    m_texture = declare("g_fTexture", 8);
    m_fog = declare("g_fFog", 4);
    m_oneOverFogDistance = declare("g_fOneOverFogDistance", 1);
    for (int i = 0; i < 4; ++i)
        m_lightVector[i] = declare(kVectors[i], 4);
    for (int i = 0; i < 4; ++i)
        m_lightDiffuse[i] = declare(kDiffuses[i], 4);
    m_lightAmbient = declare("g_v4LightAmbient", 4);
    m_diffuseAndEmissive = declare("g_fDiffuseAndEmissive", 8);
    m_skinning = declare("g_m4Skinning", paletteFloats);
    m_paletteBones = paletteFloats / 12;
}

void GpuLitEffect::prepareDraw()
{
    m_palette.prepare(m_skinning, m_paletteBones);
    Prepared& p = m_prepared;
    const float* const* v = m_lightVector;
    p.lightX = _mm_setr_ps(v[0][0], v[1][0], v[2][0], v[3][0]);
    p.lightY = _mm_setr_ps(v[0][1], v[1][1], v[2][1], v[3][1]);
    p.lightZ = _mm_setr_ps(v[0][2], v[1][2], v[2][2], v[3][2]);
    for (int i = 0; i < 4; ++i)
        p.lightDiffuse[i] = _mm_loadu_ps(m_lightDiffuse[i]);
    p.ambient = _mm_loadu_ps(m_lightAmbient);
    p.diffuse = _mm_loadu_ps(m_diffuseAndEmissive);
    p.emissive = _mm_loadu_ps(m_diffuseAndEmissive + 4);
    const float* t = m_texture;
    p.textureU = _mm_setr_ps(t[0], t[4], t[0], t[4]);
    p.textureV = _mm_setr_ps(t[1], t[5], t[1], t[5]);
    p.textureOffset = _mm_setr_ps(t[3], t[7], t[3], t[7]);
    p.alpha = saturate(m_diffuseAndEmissive[3] + m_diffuseAndEmissive[7]);
}

// saturate on four lanes: NaN passes through as it does there.
static __m128 saturate4(__m128 v)
{
    return _mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_setzero_ps(), v));
}

void GpuLitEffect::finishPrepared(const uint8_t* vertex, const VertexLayout& layout, __m128 p,
                                  __m128 n, GpuVertexOut* out) const
{
    const Prepared& c = m_prepared;
    alignas(16) float point[4], normal[4];
    _mm_store_ps(point, p);
    transformPoint(point, m_localToScreen, out->position);
    _mm_store_ps(normal, n);
    const float length =
        std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (length > 0.0f)
        n = _mm_div_ps(n, _mm_set1_ps(length));
    const __m128 nx = _mm_shuffle_ps(n, n, 0x00), ny = _mm_shuffle_ps(n, n, 0x55);
    const __m128 nz = _mm_shuffle_ps(n, n, 0xAA);
    const __m128 dot = _mm_add_ps(
        _mm_add_ps(_mm_mul_ps(nx, c.lightX), _mm_mul_ps(ny, c.lightY)), _mm_mul_ps(nz, c.lightZ));
    const __m128 nDotL = _mm_max_ps(dot, _mm_setzero_ps()); // NaN and -0 give 0
    __m128 light = c.ambient;
    light = _mm_add_ps(light, _mm_mul_ps(_mm_shuffle_ps(nDotL, nDotL, 0x00), c.lightDiffuse[0]));
    light = _mm_add_ps(light, _mm_mul_ps(_mm_shuffle_ps(nDotL, nDotL, 0x55), c.lightDiffuse[1]));
    light = _mm_add_ps(light, _mm_mul_ps(_mm_shuffle_ps(nDotL, nDotL, 0xAA), c.lightDiffuse[2]));
    light = _mm_add_ps(light, _mm_mul_ps(_mm_shuffle_ps(nDotL, nDotL, 0xFF), c.lightDiffuse[3]));
    _mm_storeu_ps(out->colour,
                  saturate4(_mm_add_ps(_mm_mul_ps(saturate4(light), c.diffuse), c.emissive)));
    out->colour[3] = c.alpha;
    float uv[2];
    VertexReader::texCoord(vertex, layout, 0, uv);
    const __m128 transformed =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(uv[0]), c.textureU),
                              _mm_mul_ps(_mm_set1_ps(uv[1]), c.textureV)),
                   c.textureOffset);
    _mm_storeu_ps(&out->texCoord[0][0], transformed);
    out->fog = planeFog(m_fog, *m_oneOverFogDistance, point);
}

void GpuLitEffect::finish(const uint8_t* vertex, const VertexLayout& layout, const float p[3],
                          float n[3], GpuVertexOut* out) const
{
    transformPoint(p, m_localToScreen, out->position);
    normalise(n);
    float light[3] = {m_lightAmbient[0], m_lightAmbient[1], m_lightAmbient[2]};
    for (int i = 0; i < 4; ++i)
    {
        const float* l = m_lightVector[i];
        float nDotL = n[0] * l[0] + n[1] * l[1] + n[2] * l[2];
        nDotL = nDotL > 0.0f ? nDotL : 0.0f;
        for (int c = 0; c < 3; ++c)
            light[c] += nDotL * m_lightDiffuse[i][c];
    }
    for (int c = 0; c < 3; ++c)
        out->colour[c] =
            saturate(saturate(light[c]) * m_diffuseAndEmissive[c] + m_diffuseAndEmissive[4 + c]);
    out->colour[3] = saturate(m_diffuseAndEmissive[3] + m_diffuseAndEmissive[7]);
    float uv[2];
    VertexReader::texCoord(vertex, layout, 0, uv);
    applyTextureTransform(m_texture, uv, out->texCoord[0]);
    out->texCoord[1][0] = out->texCoord[0][0];
    out->texCoord[1][1] = out->texCoord[0][1];
    out->fog = planeFog(m_fog, *m_oneOverFogDistance, p);
}

} // namespace sys

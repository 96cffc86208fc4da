/*
 * Turns skinned positions and normals into finished output vertices: screen position, lit colour,
 * texture coordinates and fog. The constructor keeps pointers to the shader constants, and
 * prepareDraw copies their values into registers in two layouts, one for a single vertex and one
 * for four. finishPrepared and finishFour read most of their inputs from those copies, so
 * prepareDraw has to run after the constants change and before either is called. finish reads the
 * constants directly. Float sums depend on their order, so a change to the arithmetic in one path
 * has to be made in the others to keep their results equal.
 */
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
    // No method of this class reads this constant, so its pointer is not kept.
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
    // A bone takes twelve floats, so 720 floats would make 60 bones; the division drops any
    // remainder.
    m_paletteBones = paletteFloats / 12;
}

void GpuLitEffect::prepareDraw()
{
    m_palette.prepare(m_skinning, m_paletteBones);
    Prepared& p = m_prepared;
    const float* const* v = m_lightVector;
    // Transposed so that lane i belongs to light i: three multiplications by the normal's x, y and
    // z then give all four dot products.
    p.lightX = _mm_setr_ps(v[0][0], v[1][0], v[2][0], v[3][0]);
    p.lightY = _mm_setr_ps(v[0][1], v[1][1], v[2][1], v[3][1]);
    p.lightZ = _mm_setr_ps(v[0][2], v[1][2], v[2][2], v[3][2]);
    for (int i = 0; i < 4; ++i)
        p.lightDiffuse[i] = _mm_loadu_ps(m_lightDiffuse[i]);
    p.ambient = _mm_loadu_ps(m_lightAmbient);
    p.diffuse = _mm_loadu_ps(m_diffuseAndEmissive);
    p.emissive = _mm_loadu_ps(m_diffuseAndEmissive + 4);
    const float* t = m_texture;
    // The lanes are u', v', u', v', so one store of the transformed pair fills both
    // texture-coordinate sets. Elements 2 and 6 of the transform take no part.
    p.textureU = _mm_setr_ps(t[0], t[4], t[0], t[4]);
    p.textureV = _mm_setr_ps(t[1], t[5], t[1], t[5]);
    p.textureOffset = _mm_setr_ps(t[3], t[7], t[3], t[7]);
    // Alpha does not depend on lighting, so one value serves every vertex of the draw.
    p.alpha = saturate(m_diffuseAndEmissive[3] + m_diffuseAndEmissive[7]);
    for (int r = 0; r < 4; ++r)
        p.toScreen[r] = _mm_loadu_ps(m_localToScreen + 4 * r);

    Spread& s = m_spread;
    for (int i = 0; i < 4; ++i)
    {
        // Here a register repeats one number, as the four lanes stand for four vertices rather
        // than four lights.
        s.lightX[i] = _mm_set1_ps(v[i][0]);
        s.lightY[i] = _mm_set1_ps(v[i][1]);
        s.lightZ[i] = _mm_set1_ps(v[i][2]);
        for (int c = 0; c < 3; ++c)
            s.lightDiffuse[i][c] = _mm_set1_ps(m_lightDiffuse[i][c]);
        s.fog[i] = _mm_set1_ps(m_fog[i]);
    }
    for (int c = 0; c < 3; ++c)
    {
        s.ambient[c] = _mm_set1_ps(m_lightAmbient[c]);
        s.diffuse[c] = _mm_set1_ps(m_diffuseAndEmissive[c]);
        s.emissive[c] = _mm_set1_ps(m_diffuseAndEmissive[4 + c]);
    }
    s.oneOverFogDistance = _mm_set1_ps(*m_oneOverFogDistance);
}

// saturate on four lanes: NaN passes through as it does there.
static inline __m128 saturate4(__m128 v)
{
    // SSE min and max return their second operand when either is NaN, so v has to stay second in
    // both calls; swapped, a NaN would become a bound.
    return _mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_setzero_ps(), v));
}

// transformPoint with the point in lanes x, y, z and the matrix's rows in registers.
static inline __m128 placeOnScreen(const __m128 rows[4], __m128 p)
{
    // The point is a row vector with w taken as 1, which is why the fourth row is added without a
    // multiplication and the point's own fourth lane is ignored.
    const __m128 x = _mm_mul_ps(_mm_shuffle_ps(p, p, 0x00), rows[0]);
    const __m128 xy = _mm_add_ps(x, _mm_mul_ps(_mm_shuffle_ps(p, p, 0x55), rows[1]));
    const __m128 xyz = _mm_add_ps(xy, _mm_mul_ps(_mm_shuffle_ps(p, p, 0xAA), rows[2]));
    return _mm_add_ps(xyz, rows[3]);
}

// The lanes of `chosen` where mask is set, of `other` elsewhere.
static inline __m128 select4(__m128 mask, __m128 chosen, __m128 other)
{
    return _mm_or_ps(_mm_and_ps(mask, chosen), _mm_andnot_ps(mask, other));
}

void GpuLitEffect::finishFour(const uint8_t* first, uint32_t stride, const VertexLayout& layout,
                              const __m128 p[4], const __m128 n[4], GpuVertexOut* out) const
{
    const Prepared& c = m_prepared;
    const Spread& s = m_spread;
    for (int v = 0; v < 4; ++v)
        _mm_storeu_ps(out[v].position, placeOnScreen(c.toScreen, p[v]));

    // A lane per vertex from here on, each computing what finishPrepared computes.
    __m128 nx = n[0], ny = n[1], nz = n[2], nw = n[3];
    // After the transpose nx holds the x of all four normals, and likewise ny and nz; nw is left
    // over and not used.
    _MM_TRANSPOSE4_PS(nx, ny, nz, nw);
    const __m128 length = _mm_sqrt_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, nx), _mm_mul_ps(ny, ny)), _mm_mul_ps(nz, nz)));
    // The division runs in every lane, even for a zero length. The mask then keeps the undivided
    // normal where the length is zero or NaN, just as the scalar branch skips the division.
    const __m128 positive = _mm_cmpgt_ps(length, _mm_setzero_ps());
    nx = select4(positive, _mm_div_ps(nx, length), nx);
    ny = select4(positive, _mm_div_ps(ny, length), ny);
    nz = select4(positive, _mm_div_ps(nz, length), nz);
    __m128 light[3] = {s.ambient[0], s.ambient[1], s.ambient[2]};
    for (int i = 0; i < 4; ++i)
    {
        const __m128 dot = _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(nx, s.lightX[i]), _mm_mul_ps(ny, s.lightY[i])),
            _mm_mul_ps(nz, s.lightZ[i]));
        // The zero has to be the second operand, since that is the one max returns for a NaN or
        // for two zeros.
        const __m128 nDotL = _mm_max_ps(dot, _mm_setzero_ps()); // NaN and -0 give 0
        for (int k = 0; k < 3; ++k)
            light[k] = _mm_add_ps(light[k], _mm_mul_ps(nDotL, s.lightDiffuse[i][k]));
    }
    __m128 colour[4];
    // The light sum is clamped before the material is applied, so lights above full strength
    // cannot make up for a dark material: light 1.5 with diffuse 0.5 and emissive 0.2 gives 0.7,
    // not 0.95.
    for (int k = 0; k < 3; ++k)
        colour[k] =
            saturate4(_mm_add_ps(_mm_mul_ps(saturate4(light[k]), s.diffuse[k]), s.emissive[k]));
    colour[3] = _mm_set1_ps(c.alpha);
    // Back from a register per channel to a register per vertex, ready to be stored whole.
    _MM_TRANSPOSE4_PS(colour[0], colour[1], colour[2], colour[3]);

    __m128 px = p[0], py = p[1], pz = p[2], pw = p[3];
    _MM_TRANSPOSE4_PS(px, py, pz, pw);
    // The fog plane's signed distance, scaled and clamped. With plane (0, 0, 1, -10) and scale
    // 0.01, a point at z = 60 gives (60 - 10) x 0.01 = 0.5.
    const __m128 distance = _mm_add_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(px, s.fog[0]), _mm_mul_ps(py, s.fog[1])),
                   _mm_mul_ps(pz, s.fog[2])),
        s.fog[3]);
    alignas(16) float fog[4];
    _mm_store_ps(fog, saturate4(_mm_mul_ps(distance, s.oneOverFogDistance)));

    for (int v = 0; v < 4; ++v)
    {
        GpuVertexOut& o = out[v];
        _mm_storeu_ps(o.colour, colour[v]);
        float uv[2];
        VertexReader::texCoord(first + static_cast<size_t>(v) * stride, layout, 0, uv);
        const __m128 transformed =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(uv[0]), c.textureU),
                                  _mm_mul_ps(_mm_set1_ps(uv[1]), c.textureV)),
                       c.textureOffset);
        // Writes four floats from texCoord[0][0] on, so it relies on the second coordinate set
        // lying directly after the first.
        _mm_storeu_ps(&o.texCoord[0][0], transformed);
        o.fog = fog[v];
    }
}

void GpuLitEffect::finishPrepared(const uint8_t* vertex, const VertexLayout& layout, __m128 p,
                                  __m128 n, GpuVertexOut* out) const
{
    const Prepared& c = m_prepared;
    alignas(16) float point[4], normal[4];
    _mm_store_ps(point, p);
    _mm_storeu_ps(out->position, placeOnScreen(c.toScreen, p));
    _mm_store_ps(normal, n);
    const float length =
        std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    // A zero or NaN length leaves the normal as it came. The fourth lane is divided too, but
    // nothing reads it afterwards.
    if (length > 0.0f)
        n = _mm_div_ps(n, _mm_set1_ps(length));
    const __m128 nx = _mm_shuffle_ps(n, n, 0x00), ny = _mm_shuffle_ps(n, n, 0x55);
    const __m128 nz = _mm_shuffle_ps(n, n, 0xAA);
    // One lane per light: lane i is the dot product of the normal with light i.
    const __m128 dot = _mm_add_ps(
        _mm_add_ps(_mm_mul_ps(nx, c.lightX), _mm_mul_ps(ny, c.lightY)), _mm_mul_ps(nz, c.lightZ));
    const __m128 nDotL = _mm_max_ps(dot, _mm_setzero_ps()); // NaN and -0 give 0
    __m128 light = c.ambient;
    // The lights are added to the ambient colour in the order 0 to 3, as in the loops of
    // finishFour and finish; another order could round differently.
    light = _mm_add_ps(light, _mm_mul_ps(_mm_shuffle_ps(nDotL, nDotL, 0x00), c.lightDiffuse[0]));
    light = _mm_add_ps(light, _mm_mul_ps(_mm_shuffle_ps(nDotL, nDotL, 0x55), c.lightDiffuse[1]));
    light = _mm_add_ps(light, _mm_mul_ps(_mm_shuffle_ps(nDotL, nDotL, 0xAA), c.lightDiffuse[2]));
    light = _mm_add_ps(light, _mm_mul_ps(_mm_shuffle_ps(nDotL, nDotL, 0xFF), c.lightDiffuse[3]));
    _mm_storeu_ps(out->colour,
                  saturate4(_mm_add_ps(_mm_mul_ps(saturate4(light), c.diffuse), c.emissive)));
    // The store above wrote all four lanes, so alpha has to be set after it.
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

// The scalar form, which needs no prepareDraw. It normalises n in place, so the caller's normal is
// changed.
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
        // Written as a test for greater so that a NaN product gives 0 rather than reaching the
        // colour.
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

#pragma once

#include "sys/gpu/GpuTypes.h"

#include <cstdint>
#include <cstring>

namespace sys
{

class GpuTexture;

// One mip level as the sampler reads it.
struct TextureLevel
{
    const uint32_t* pixels;
    int32_t width, height;
    int32_t widthShift, heightShift; // log2 of the size, -1 when not a power of two
};

// A texture stage's sampler resolved for one draw: the bound texture's levels and the
// sampler states. A stage without a texture reads opaque white.
struct SamplerConfig
{
    static constexpr int kMaxLevels = 14;
    bool present = false;
    bool alpha = true; // false for X8R8G8B8 textures: alpha reads 255
    int32_t levelCount = 0;
    TextureLevel levels[kMaxLevels];
    TextureAddress addressU = TextureAddress::wrap, addressV = TextureAddress::wrap;
    TextureFilter magFilter = TextureFilter::point, minFilter = TextureFilter::point;
    TextureFilter mipFilter = TextureFilter::none;
    uint32_t border = 0;

    // Binds a texture (null: none) with the given states.
    void bind(const GpuTexture* texture);
    // Texture size of level 0 (1 x 1 when absent), for level-of-detail scaling.
    float width() const { return present ? static_cast<float>(levels[0].width) : 1.0f; }
    float height() const { return present ? static_cast<float>(levels[0].height) : 1.0f; }
};

// Samples at (u, v) in texture space (0..1 spans the texture) with the level of detail lod
// (log2 of texels per pixel; 0 or below magnifies). Returns 0xAARRGGBB.
uint32_t sampleTexture(const SamplerConfig& sampler, float u, float v, float lod);
// Bilinear sample of one level; u and v in texels with texel centres at .5.
uint32_t sampleBilinear(const SamplerConfig& sampler, const TextureLevel& level, float u, float v);
uint32_t samplePoint(const SamplerConfig& sampler, const TextureLevel& level, float u, float v);
// log2 of a positive number, exact at powers of two and within 0.01 between them: enough to
// choose mip levels.
inline float fastLog2(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, 4);
    const float exponent = static_cast<float>(static_cast<int32_t>(bits >> 23) - 127);
    bits = (bits & 0x007FFFFFu) | 0x3F800000u;
    float m;
    std::memcpy(&m, &bits, 4);
    const float t = m - 1.0f;
    return exponent + t * (1.3465553f - 0.3465553f * t);
}

// Level of detail from the texture-space derivatives of u and v (0..1 units) for a texture of
// w x h texels.
inline float levelOfDetail(float w, float h, float dudx, float dvdx, float dudy, float dvdy)
{
    const float x = dudx * dudx * w * w + dvdx * dvdx * h * h;
    const float y = dudy * dudy * w * w + dvdy * dvdy * h * h;
    const float rho2 = x > y ? x : y;
    // Also false for NaN; a denormal or zero scale magnifies.
    if (!(rho2 >= 1.0e-30f) || rho2 > 1.0e30f)
        return rho2 > 1.0e30f ? 100.0f : 0.0f;
    return 0.5f * fastLog2(rho2);
}
inline float levelOfDetail(const SamplerConfig& s, float dudx, float dvdx, float dudy, float dvdy)
{
    return levelOfDetail(s.width(), s.height(), dudx, dvdx, dudy, dvdy);
}
// Per-channel linear blend of two colours, weight 0..256 toward b.
inline uint32_t lerpColour(uint32_t a, uint32_t b, uint32_t weight)
{
    const uint32_t inverse = 256 - weight;
    const uint32_t rb =
        (((a & 0x00FF00FFu) * inverse + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    const uint32_t ag =
        (((a >> 8) & 0x00FF00FFu) * inverse + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
    return rb | ag;
}

} // namespace sys

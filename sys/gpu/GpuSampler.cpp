/*
 * Turns a texture coordinate and a level of detail into one packed colour. Binding copies the
 * level pointers and sizes into a SamplerConfig, and sampling then reads only that copy.
 * sampleTexture picks one or two mip levels and filters each by point or bilinear, with each texel
 * index passing through the address modes. The config doesn't own the pixels, so they must stay
 * valid while it is sampled.
 */
#include "sys/gpu/GpuSampler.h"

#include "sys/gpu/GpuTexture.h"

namespace sys
{

// Exact log2 by search: 256 gives 8, while 0 and 100 give -1.
static int32_t shiftOf(uint32_t size)
{
    for (int32_t s = 0; s < 31; ++s)
        if ((1u << s) == size)
            return s;
    return -1;
}

void SamplerConfig::bind(const GpuTexture* texture)
{
    present = texture != nullptr;
    levelCount = 0;
    if (!texture)
        return;
    alpha = texture->format() == Format::a8r8g8b8;
    const uint32_t count = texture->levelCount();
    for (uint32_t i = 0; i < count && i < static_cast<uint32_t>(kMaxLevels); ++i)
    {
        const GpuSurface* s = texture->level(i);
        levels[i] = {s->pixels(), static_cast<int32_t>(s->width()),
                     static_cast<int32_t>(s->height()), shiftOf(s->width()), shiftOf(s->height())};
        ++levelCount;
    }
}

// Brings a texel index into the texture by the address mode; -1 means "border colour".
static int32_t address(int32_t i, int32_t size, int32_t shift, TextureAddress mode)
{
    if (i >= 0 && i < size)
        return i;
    switch (mode)
    {
    case TextureAddress::clamp:
        return i < 0 ? 0 : size - 1;
    case TextureAddress::border:
        return -1;
    case TextureAddress::mirror:
    {
        // The pattern repeats every two sizes, its second half reversed. With size 4, index 5
        // reads 2 and index -1 becomes 7, then 0.
        const int32_t period = size * 2;
        int32_t m = i % period;
        if (m < 0)
            m += period;
        return m < size ? m : period - 1 - m;
    }
    default:
    {
        // The mask also wraps negatives: with size 8, -1 gives 7. Other sizes need the remainder,
        // which keeps the sign of i and so is corrected below.
        if (shift >= 0)
            return i & (size - 1);
        const int32_t m = i % size;
        return m < 0 ? m + size : m;
    }
    }
}

static uint32_t texel(const SamplerConfig& s, const TextureLevel& l, int32_t x, int32_t y)
{
    const int32_t ax = address(x, l.width, l.widthShift, s.addressU);
    const int32_t ay = address(y, l.height, l.heightShift, s.addressV);
    // Only border mode yields a negative index; it must be caught before the pixel read.
    if (ax < 0 || ay < 0)
        return s.border;
    const uint32_t c = l.pixels[static_cast<size_t>(ay) * static_cast<size_t>(l.width) + ax];
    return s.alpha ? c : (c | 0xFF000000u);
}

static int32_t floorToInt(float f)
{
    // The conversion truncates toward zero, so -0.25 gives 0 and is lowered to -1, while -2.0
    // stays.
    const int32_t i = static_cast<int32_t>(f);
    return (static_cast<float>(i) > f) ? i - 1 : i;
}

// Keeps huge coordinates inside int range before the float-to-int conversion.
static float tame(float f)
{
    constexpr float kLimit = 1.0e8f;
    // NaN fails both comparisons and then f == f, so it becomes 0.
    return f > kLimit ? kLimit : (f < -kLimit ? -kLimit : (f == f ? f : 0.0f));
}

uint32_t samplePoint(const SamplerConfig& s, const TextureLevel& l, float u, float v)
{
    const float tu = tame(u * static_cast<float>(l.width));
    const float tv = tame(v * static_cast<float>(l.height));
    return texel(s, l, floorToInt(tu), floorToInt(tv));
}

uint32_t sampleBilinear(const SamplerConfig& s, const TextureLevel& l, float u, float v)
{
    // Half a texel is taken off because texel centres lie at .5: with width 4, u = 0.5 gives 1.5,
    // an equal mix of texels 1 and 2.
    const float tu = tame(u * static_cast<float>(l.width) - 0.5f);
    const float tv = tame(v * static_cast<float>(l.height) - 0.5f);
    const int32_t x = floorToInt(tu);
    const int32_t y = floorToInt(tv);
    const uint32_t fu = static_cast<uint32_t>((tu - static_cast<float>(x)) * 256.0f);
    const uint32_t fv = static_cast<uint32_t>((tv - static_cast<float>(y)) * 256.0f);
    const uint32_t top = lerpColour(texel(s, l, x, y), texel(s, l, x + 1, y), fu);
    const uint32_t bottom = lerpColour(texel(s, l, x, y + 1), texel(s, l, x + 1, y + 1), fu);
    return lerpColour(top, bottom, fv);
}

static uint32_t filterLevel(const SamplerConfig& s, int level, TextureFilter filter, float u,
                            float v)
{
    const TextureLevel& l = s.levels[level];
    return filter == TextureFilter::linear ? sampleBilinear(s, l, u, v) : samplePoint(s, l, u, v);
}

uint32_t sampleTexture(const SamplerConfig& s, float u, float v, float lod)
{
    if (!s.present || s.levelCount == 0)
        return 0xFFFFFFFFu;
    // The negated test also sends a NaN lod to level 0 with the magnification filter.
    if (!(lod > 0.0f) || s.mipFilter == TextureFilter::none || s.levelCount == 1)
        return filterLevel(s, 0, lod > 0.0f ? s.minFilter : s.magFilter, u, v);
    const int last = s.levelCount - 1;
    if (s.mipFilter == TextureFilter::point)
    {
        // Rounds to the nearest level: 1.4 picks 1 and 1.5 picks 2.
        int level = static_cast<int>(lod + 0.5f);
        return filterLevel(s, level > last ? last : level, s.minFilter, u, v);
    }
    const int level = static_cast<int>(lod);
    // The last level has no successor to blend with; this keeps level + 1 in range.
    if (level >= last)
        return filterLevel(s, last, s.minFilter, u, v);
    // A lod of 1.25 blends levels 1 and 2 with weight 64, a quarter toward level 2.
    const uint32_t weight = static_cast<uint32_t>((lod - static_cast<float>(level)) * 256.0f);
    const uint32_t a = filterLevel(s, level, s.minFilter, u, v);
    const uint32_t b = filterLevel(s, level + 1, s.minFilter, u, v);
    return lerpColour(a, b, weight);
}

} // namespace sys

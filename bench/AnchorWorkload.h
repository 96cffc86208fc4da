#pragma once

// The fill-rate anchor's workload: what bench_gpu_fillrate's anchor_* cases draw on the
// software graphics device and bench/anchor/llvmpipe_fill.cpp draws through OpenGL on Mesa's
// llvmpipe, made here once so that both draw exactly the same. A 640 x 480 target; two
// 256 x 256 textures; five cases of one draw each:
//   flat          flat colour (each triangle its last vertex's), depth LESSEQUAL, four
//                 full-screen layers drawn far to near, so that every layer passes;
//   textured      the same layers, trilinear texture 0 (REPEAT) times the vertex colour;
//   blend         textured with alpha blending (source alpha, one minus source alpha);
//   two_textures  textured times trilinear texture 1 from the second coordinate set;
//   scene         20,000 random small textured triangles, 5 to 40 pixels, depth tested.
// Vertices are in OpenGL's conventions: clip coordinates -1..1 with y up, depth -1..1.
// Everything comes from one xorshift sequence, drawn in a fixed order.

#include <cmath>
#include <cstdint>
#include <vector>

struct AnchorWorkload
{
    static constexpr uint32_t kWidth = 640, kHeight = 480, kTextureSize = 256;

    enum Case
    {
        kFlat,
        kTextured,
        kBlend,
        kTwoTextures,
        kScene,
        kCaseCount
    };
    static constexpr const char* kCaseNames[kCaseCount] = {"flat", "textured", "blend",
                                                           "two_textures", "scene"};

    struct Vertex
    {
        float x, y, z;
        float u0, v0, u1, v1;
        uint8_t r, g, b, a;
    };

    struct Texel
    {
        uint8_t r, g, b, a;
    };

    // Level 0 of the two textures (0: checker with alpha, 1: grey waves), rows from v = 0.
    std::vector<Texel> textures[2];
    std::vector<Vertex> vertices[kCaseCount];

    // Both textures first, then each case's vertices, in the order of the cases.
    AnchorWorkload()
    {
        Random random;
        textures[0] = texture(random, 0);
        textures[1] = texture(random, 1);
        vertices[kFlat] = layers(random, false);
        vertices[kTextured] = layers(random, false);
        vertices[kBlend] = layers(random, true);
        vertices[kTwoTextures] = layers(random, false);
        vertices[kScene] = scene(random);
    }

    static const AnchorWorkload& get()
    {
        static const AnchorWorkload workload;
        return workload;
    }

private:
    struct Random
    {
        uint32_t state = 0x12345678u;

        uint32_t next()
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return state;
        }
        float unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
        uint8_t between(int lo, int hi)
        {
            return static_cast<uint8_t>(
                lo + static_cast<int>(unit() * static_cast<float>(hi - lo + 1)) % (hi - lo + 1));
        }
    };

    static std::vector<Texel> texture(Random& random, int variant)
    {
        std::vector<Texel> image(kTextureSize * kTextureSize);
        for (int y = 0; y < static_cast<int>(kTextureSize); ++y)
            for (int x = 0; x < static_cast<int>(kTextureSize); ++x)
            {
                Texel& p = image[y * kTextureSize + x];
                const int checker = ((x >> 5) ^ (y >> 5)) & 1;
                const int n = static_cast<int>(random.next() & 63);
                if (variant == 0)
                {
                    p.r = static_cast<uint8_t>(120 + checker * 100 + (n >> 1));
                    p.g = static_cast<uint8_t>(((x ^ y) & 0xff) / 2 + 64);
                    p.b = static_cast<uint8_t>(200 - checker * 120 + (n >> 2));
                    p.a = static_cast<uint8_t>(80 + ((x * 3 + y) & 127) + n);
                }
                else
                {
                    const float l =
                        0.55f +
                        0.45f * sinf(static_cast<float>(x) * (6.2831853f * 2 / kTextureSize)) *
                            cosf(static_cast<float>(y) * (6.2831853f * 3 / kTextureSize));
                    p.r = p.g = p.b = static_cast<uint8_t>(l * 255.0f);
                    p.a = 255;
                }
            }
        return image;
    }

    // A pixel position to a vertex; its texture coordinates rotate by a0 and a1 and take k0
    // and k1 texels a pixel.
    static Vertex vertex(float px, float py, float z, float k0, float a0, float o0u, float o0v,
                         float k1, float a1, float o1u, float o1v, uint8_t r, uint8_t g, uint8_t b,
                         uint8_t a)
    {
        Vertex v;
        v.x = px / kWidth * 2.0f - 1.0f;
        v.y = py / kHeight * 2.0f - 1.0f;
        v.z = z;
        v.u0 = (px * cosf(a0) - py * sinf(a0)) * k0 / kTextureSize + o0u;
        v.v0 = (px * sinf(a0) + py * cosf(a0)) * k0 / kTextureSize + o0v;
        v.u1 = (px * cosf(a1) - py * sinf(a1)) * k1 / kTextureSize + o1u;
        v.v1 = (px * sinf(a1) + py * cosf(a1)) * k1 / kTextureSize + o1v;
        v.r = r;
        v.g = g;
        v.b = b;
        v.a = a;
        return v;
    }

    // Four full-screen layers drawn far to near, so that every layer passes LESSEQUAL.
    static std::vector<Vertex> layers(Random& random, bool blend)
    {
        static const float cx[6] = {0, kWidth, kWidth, 0, kWidth, 0};
        static const float cy[6] = {0, 0, kHeight, 0, kHeight, kHeight};
        std::vector<Vertex> out;
        for (int layer = 0; layer < 4; ++layer)
        {
            const float fl = static_cast<float>(layer);
            const float z = 0.6f - 0.4f * fl;
            const float k0 = 1.25f + 0.1f * fl, a0 = 0.35f * fl;
            const float k1 = 1.15f + 0.1f * fl, a1 = -0.5f - 0.3f * fl;
            float o[4];
            for (float& f : o)
                f = random.unit();
            uint8_t colour[4][4];
            for (auto& c : colour)
            {
                c[0] = random.between(150, 255);
                c[1] = random.between(150, 255);
                c[2] = random.between(150, 255);
                c[3] = blend ? random.between(130, 220) : 255;
            }
            for (int i = 0; i < 6; ++i)
            {
                const int c = (cx[i] > 0) + 2 * (cy[i] > 0);
                out.push_back(vertex(cx[i], cy[i], z, k0, a0, o[0], o[1], k1, a1, o[2], o[3],
                                     colour[c][0], colour[c][1], colour[c][2], colour[c][3]));
            }
        }
        return out;
    }

    // 20,000 random small triangles, 5 to 40 pixels across (density ~ size^-2.5), random
    // depth.
    static std::vector<Vertex> scene(Random& random)
    {
        const float smin = 5.0f, smax = 40.0f, e = 1.5f;
        const float a = powf(smin, -e), b = powf(smax, -e);
        std::vector<Vertex> out;
        for (int t = 0; t < 20000; ++t)
        {
            const float s = powf(a - random.unit() * (a - b), -1.0f / e);
            const float r = 0.5f * s;
            const float cx = r + random.unit() * (static_cast<float>(kWidth) - 2 * r);
            const float cy = r + random.unit() * (static_cast<float>(kHeight) - 2 * r);
            const float z = random.unit() * 1.8f - 0.9f;
            const float angle = random.unit() * 6.2831853f;
            const float ta = random.unit() * 6.2831853f, k = 1.2f + 0.5f * random.unit();
            const float ou = random.unit(), ov = random.unit();
            for (int i = 0; i < 3; ++i)
            {
                const float va =
                    angle + static_cast<float>(i) * 2.0943951f + (random.unit() - 0.5f) * 0.6f;
                const float px = cx + r * cosf(va), py = cy + r * sinf(va);
                const uint8_t cr = random.between(120, 255), cg = random.between(120, 255);
                const uint8_t cb = random.between(120, 255);
                out.push_back(vertex(px, py, z, k, ta, ou, ov, k, ta, ou, ov, cr, cg, cb, 255));
            }
        }
        return out;
    }
};

#include "GpuTestDevice.h"

#include <algorithm>

using gputest::PixelVertex;
using gputest::TestDevice;

namespace
{

// Additive blending of 0x000001 counts how often each pixel is drawn.
void countingState(TestDevice& d)
{
    d.diffuseOnly();
    d.setBlend(sys::Blend::one, sys::Blend::one);
    d->setRenderState(sys::RenderState::zEnable, 0);
}

TEST(GpuRaster, PixelCentresAreAtIntegerCoordinates)
{
    struct Case
    {
        float x0, y0, x1, y1;
        int expected;
    };
    // A pixel is covered when its centre (x, y integer) is inside; edges through centres
    // belong to the left and top sides only.
    const Case cases[] = {
        {0.0f, 0.0f, 4.0f, 4.0f, 16}, // centres 0..3 in both directions
        {0.5f, 0.5f, 2.5f, 2.5f, 4},  // centres 1 and 2
        {0.1f, 0.1f, 0.9f, 0.9f, 0},  // no centre inside
        {-0.5f, -0.5f, 0.5f, 0.5f, 1}, {2.0f, 3.0f, 3.0f, 4.0f, 1}, // only pixel (2, 3)
    };
    for (const Case& c : cases)
    {
        TestDevice d;
        d.diffuseOnly();
        d.quad(c.x0, c.y0, c.x1, c.y1, 0xFFFFFFFFu);
        EXPECT_EQ(c.expected, d.count(0xFFFFFF)) << c.x0 << "," << c.y0 << " " << c.x1;
    }
}

TEST(GpuRaster, TwoTrianglesOfAQuadCoverEachPixelOnce)
{
    const float quads[][4] = {{1, 1, 9, 7}, {0.5f, 1.25f, 7.5f, 9.75f}, {2.3f, 0.7f, 13.1f, 14.9f}};
    for (const auto& q : quads)
    {
        TestDevice d;
        countingState(d);
        d.quad(q[0], q[1], q[2], q[3], 0xFF010101u);
        EXPECT_EQ(0, d.count(0x020202)) << "no pixel is drawn twice";
        int expected = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                expected += (x >= q[0] && x < q[2] && y >= q[1] && y < q[3]);
        EXPECT_EQ(expected, d.count(0x010101));
    }
}

TEST(GpuRaster, FanSharesEveryEdgeWithoutGapsOrOverlaps)
{
    // Twelve triangles around an off-centre point: shared edges run in every direction.
    TestDevice d;
    countingState(d);
    const float cx = 7.3f, cy = 8.6f;
    const float ring[][2] = {{1, 1},   {5.5f, 1},  {8, 1},  {15, 1}, {15, 6.5f}, {15, 8},
                             {15, 15}, {9.5f, 15}, {8, 15}, {1, 15}, {1, 9.5f},  {1, 8}};
    std::vector<PixelVertex> v;
    for (int i = 0; i < 12; ++i)
    {
        const auto& a = ring[i];
        const auto& b = ring[(i + 1) % 12];
        v.push_back({cx, cy, 0.5f, 0xFF010101u});
        v.push_back({a[0], a[1], 0.5f, 0xFF010101u});
        v.push_back({b[0], b[1], 0.5f, 0xFF010101u});
    }
    d.drawTriangles(v);
    EXPECT_EQ(0, d.count(0x020202));
    EXPECT_EQ(0, d.count(0x030303));
    EXPECT_EQ(14 * 14, d.count(0x010101)); // centres 1..14 of the square 1..15
}

TEST(GpuRaster, EqualDepthSecondPassMeetsExactlyTheFirstPassPixels)
{
    TestDevice d;
    d.diffuseOnly();
    // Perspective triangles of different depths, overlapping.
    const std::vector<PixelVertex> geometry = {
        {0.3f, 0.7f, 0, 0xFF0000FFu, 0, 0, 1.0f},  {15.2f, 2.1f, 0, 0xFF0000FFu, 0, 0, 3.0f},
        {4.4f, 14.6f, 0, 0xFF0000FFu, 0, 0, 1.7f}, {2.5f, 3.3f, 0, 0xFF0000FFu, 0, 0, 0.9f},
        {13.7f, 9.9f, 0, 0xFF0000FFu, 0, 0, 2.2f}, {9.1f, 15.8f, 0, 0xFF0000FFu, 0, 0, 1.1f},
    };
    d.drawTriangles(geometry);
    const int first = d.count(0x0000FF);
    ASSERT_GT(first, 40);
    auto second = geometry;
    for (auto& v : second)
        v.colour = 0xFF00FF00u;
    d->setRenderState(sys::RenderState::zFunc, static_cast<uint32_t>(sys::Compare::equal));
    d->setRenderState(sys::RenderState::zWriteEnable, 0);
    d.setBlend(sys::Blend::srcAlpha, sys::Blend::invSrcAlpha);
    d.drawTriangles(second);
    EXPECT_EQ(0, d.count(0x0000FF)) << "every first-pass pixel passes EQUAL";
    EXPECT_EQ(first, d.count(0x00FF00));
}

TEST(GpuRaster, CullModesFollowScreenWinding)
{
    // (0,0) (8,0) (0,8) is clockwise on screen (y down).
    const std::vector<PixelVertex> clockwise = {
        {0, 0, 0.5f, 0xFFFFFFFFu}, {8, 0, 0.5f, 0xFFFFFFFFu}, {0, 8, 0.5f, 0xFFFFFFFFu}};
    const std::vector<PixelVertex> counter = {clockwise[0], clockwise[2], clockwise[1]};
    struct Case
    {
        sys::Cull cull;
        bool drawsClockwise, drawsCounter;
    };
    for (const Case& c :
         {Case{sys::Cull::none, true, true}, Case{sys::Cull::clockwise, false, true},
          Case{sys::Cull::counterClockwise, true, false}})
    {
        for (int winding = 0; winding < 2; ++winding)
        {
            TestDevice d;
            d.diffuseOnly();
            d->setRenderState(sys::RenderState::cullMode, static_cast<uint32_t>(c.cull));
            d.drawTriangles(winding == 0 ? clockwise : counter);
            const bool drawn = d.count(0xFFFFFF) > 0;
            EXPECT_EQ(winding == 0 ? c.drawsClockwise : c.drawsCounter, drawn);
        }
    }
}

TEST(GpuRaster, DepthTestStartsEnabledWithLessEqual)
{
    TestDevice d;
    d.diffuseOnly();
    d.quad(0, 0, 16, 16, 0xFFFF0000u, 0.25f);
    d.quad(0, 0, 16, 16, 0xFF00FF00u, 0.75f); // behind: rejected
    EXPECT_EQ(256, d.count(0xFF0000));
    d.quad(0, 0, 8, 16, 0xFF0000FFu, 0.25f); // equal depth passes LESSEQUAL
    EXPECT_EQ(128, d.count(0x0000FF));
}

TEST(GpuRaster, ClearTouchesOnlyTheViewport)
{
    TestDevice d;
    d->setViewport({4, 2, 8, 6, 0.0f, 1.0f});
    d->clear(0, nullptr, sys::kClearTarget, 0xFF00FF00u, 1.0f, 0);
    EXPECT_EQ(48, d.count(0x00FF00));
    EXPECT_EQ(0x00FF00u, d.pixel(4, 2));
    EXPECT_EQ(0x000000u, d.pixel(3, 2));
    EXPECT_EQ(0x000000u, d.pixel(12, 7));
    // A clear rectangle is cut to the viewport as well.
    const sys::Rect rect = {0, 0, 6, 16};
    d->clear(1, &rect, sys::kClearTarget, 0xFFFF0000u, 1.0f, 0);
    EXPECT_EQ(12, d.count(0xFF0000));
}

// Rectangles cut to the viewport, on a target of several bands of rows, alone and with
// workers: pixels inside change, pixels outside never do, and a rectangle wholly beside or
// below the viewport (or turned inside out) clears nothing.
TEST(GpuRaster, ClearRectanglesAreCutToTheViewport)
{
    struct Case
    {
        sys::Rect rect;
        int cleared;
    };
    const Case cases[] = {
        {{0, 0, 300, 200}, 150 * 100},  {{50, 40, 60, 45}, 50},   {{200, 0, 400, 200}, 0},
        {{0, 140, 300, 400}, 0},        {{100, 90, 60, 20}, 0},   {{-50, -50, 41, 31}, 1},
        {{189, 129, 500, 500}, 1},
    };
    for (uint32_t workers : {0u, 3u})
        for (const Case& c : cases)
        {
            TestDevice d(220, 150);
            d->setWorkerCount(workers);
            d->setViewport({40, 30, 150, 100, 0.0f, 1.0f});
            d->clear(1, &c.rect, sys::kClearTarget | sys::kClearZBuffer, 0xFF00FF00u, 0.5f, 0);
            EXPECT_EQ(c.cleared, d.count(0x00FF00))
                << workers << " workers, " << c.rect.left << "," << c.rect.top << " "
                << c.rect.right << "," << c.rect.bottom;
        }
}

// A clear across whole rows of the target (one run of memory alone, tiles with workers) sets
// the colour and the depth of those rows and of no others.
TEST(GpuRaster, ClearOfWholeRowsSetsTheirColourAndDepthOnly)
{
    const sys::Rect rects[] = {{0, 40, 220, 45}, {-5, 40, 500, 45}};
    for (uint32_t workers : {0u, 3u})
        for (const sys::Rect& rect : rects)
        {
            TestDevice d(220, 150);
            d->setWorkerCount(workers);
            d.diffuseOnly();
            d->clear(0, nullptr, sys::kClearTarget | sys::kClearZBuffer, 0xFF000000u, 1.0f, 0);
            d->clear(1, &rect, sys::kClearTarget | sys::kClearZBuffer, 0xFF00FF00u, 0.25f, 0);
            // Behind the cleared rows' depth, in front of the others'.
            d.quad(0, 0, 220, 150, 0xFFFF0000u, 0.5f);
            EXPECT_EQ(220 * 5, d.count(0x00FF00)) << workers << " workers";
            EXPECT_EQ(220 * 145, d.count(0xFF0000)) << workers << " workers";
            EXPECT_EQ(0x00FF00u, d.pixel(219, 44));
            EXPECT_EQ(0xFF0000u, d.pixel(0, 45));
        }
}

TEST(GpuRaster, DrawsStayInsideTheViewport)
{
    TestDevice d;
    d.diffuseOnly();
    d->setViewport({4, 4, 8, 8, 0.0f, 1.0f});
    // Clip space spans the viewport: the whole quad maps onto it and no further.
    std::vector<PixelVertex> big;
    d.quad(-20, -20, 40, 40, 0xFFFFFFFFu);
    EXPECT_EQ(64, d.count(0xFFFFFF));
    EXPECT_EQ(0u, d.pixel(3, 3));
    EXPECT_EQ(0xFFFFFFu, d.pixel(4, 4));
}

// Quads whose edges lie on or a sub-pixel step either side of the viewport's edges: the pixels
// they reach are drawn, and quads wholly beyond an edge draw nothing, in or out of perspective.
TEST(GpuRaster, QuadsAtTheViewportEdgesDrawExactlyThePixelsTheyReach)
{
    constexpr float kStep = 1.0f / 256; // one sub-pixel
    struct Case
    {
        float x0, y0, x1, y1; // screen pixels; the viewport spans 4 .. 12 both ways
        int pixels;
    };
    const Case cases[] = {
        {1.0f, 5.5f, 4.0f, 9.5f, 0},           // right edge on column 4's centre
        {1.0f, 5.5f, 4.0f + kStep, 9.5f, 4},   // reaches column 4
        {-3.0f, 5.5f, 1.5f, 9.5f, 0},          // far left
        {11.0f, 5.5f, 14.0f, 9.5f, 4},         // left edge on column 11's centre
        {11.0f + kStep, 5.5f, 14.0f, 9.5f, 0}, // past column 11
        {13.5f, 5.5f, 16.0f, 9.5f, 0},         // far right
        {5.5f, 1.0f, 9.5f, 4.0f, 0},           // bottom edge on row 4's centre
        {5.5f, 1.0f, 9.5f, 4.0f + kStep, 4},   // reaches row 4
        {5.5f, -3.0f, 9.5f, 1.5f, 0},          // far above
        {5.5f, 11.0f, 9.5f, 14.0f, 4},         // top edge on row 11's centre
        {5.5f, 11.0f + kStep, 9.5f, 14.0f, 0}, // past row 11
        {5.5f, 13.5f, 9.5f, 16.0f, 0},         // far below
    };
    for (const float w : {1.0f, 3.0f})
        for (const Case& c : cases)
        {
            TestDevice d;
            d.diffuseOnly();
            d->setViewport({4, 4, 8, 8, 0.0f, 1.0f});
            // The viewport maps test pixel p of the 16-pixel target to screen 4 + p / 2.
            auto at = [&](float x, float y) {
                return PixelVertex{
                    2.0f * (x - 4.0f), 2.0f * (y - 4.0f), 0.5f, 0xFFFFFFFFu, 0, 0, w};
            };
            const PixelVertex a = at(c.x0, c.y0), b = at(c.x1, c.y0), e = at(c.x0, c.y1),
                              f = at(c.x1, c.y1);
            d.drawTriangles({a, b, e, b, f, e});
            EXPECT_EQ(c.pixels, d.count(0xFFFFFF))
                << "quad " << c.x0 << "," << c.y0 << " .. " << c.x1 << "," << c.y1 << " w " << w;
        }
}

TEST(GpuRaster, MakingARenderTargetCurrentResetsTheViewport)
{
    TestDevice d;
    sys::GpuTexture* texture = nullptr;
    ASSERT_EQ(sys::kGpuOk, d->createTexture(8, 4, 1, sys::kUsageRenderTarget, sys::Format::x8r8g8b8,
                                            sys::Pool::defaultPool, &texture));
    sys::GpuSurface* surface = nullptr;
    ASSERT_EQ(sys::kGpuOk, texture->getSurfaceLevel(0, &surface));
    d->setViewport({1, 1, 2, 2, 0.2f, 0.5f});
    ASSERT_EQ(sys::kGpuOk, d->setRenderTarget(0, surface));
    sys::Viewport v;
    d->getViewport(&v);
    EXPECT_EQ(0u, v.x);
    EXPECT_EQ(0u, v.y);
    EXPECT_EQ(8u, v.width);
    EXPECT_EQ(4u, v.height);
    EXPECT_EQ(0.0f, v.minZ);
    EXPECT_EQ(1.0f, v.maxZ);
    surface->release();
    texture->release();
}

TEST(GpuRaster, TrianglesCrossingTheNearPlaneAreClipped)
{
    TestDevice d;
    d.diffuseOnly();
    // z below 0 at one corner: the part in front of the near plane is drawn, no crash.
    d.drawTriangles(
        {{0, 0, -1.0f, 0xFFFFFFFFu}, {16, 0, 1.0f, 0xFFFFFFFFu}, {0, 16, 1.0f, 0xFFFFFFFFu}});
    const int drawn = d.count(0xFFFFFF);
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 136);
    // Far outside the guard band in x and y still draws the visible part.
    TestDevice e;
    e.diffuseOnly();
    e.quad(-100000.0f, -100000.0f, 100000.0f, 100000.0f, 0xFFFFFFFFu);
    EXPECT_EQ(256, e.count(0xFFFFFF));
}

TEST(GpuRaster, LineListDrawsMajorAxisPixels)
{
    TestDevice d;
    d.diffuseOnly();
    const sys::PositionColourUvVertex line[2] = {
        {-1.0f + 2.0f * 2 / 16, 1.0f - 2.0f * 3 / 16, 0.5f, 0xFFFFFFFFu, 0, 0},
        {-1.0f + 2.0f * 10 / 16, 1.0f - 2.0f * 3 / 16, 0.5f, 0xFFFFFFFFu, 0, 0}};
    d->setFvf(sys::kFvfPositionColourUv);
    d->setRenderState(sys::RenderState::lastPixel, 0);
    ASSERT_EQ(sys::kGpuOk, d->drawPrimitiveUp(sys::PrimitiveType::lineList, 1, line, 24));
    EXPECT_EQ(8, d.count(0xFFFFFF)); // x = 2 .. 9 on row 3
    EXPECT_EQ(0xFFFFFFu, d.pixel(2, 3));
    EXPECT_EQ(0u, d.pixel(10, 3));
}

} // namespace

namespace
{

// A grid of quads over a target larger than one 64-pixel tile, with more triangles than one
// batch: drawn tile by tile.
std::vector<PixelVertex> grid(float width, float height, int columns, int rows, uint32_t colour,
                              bool perspective)
{
    std::vector<PixelVertex> v;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
        {
            const float x0 = width * i / columns, x1 = width * (i + 1) / columns;
            const float y0 = height * j / rows, y1 = height * (j + 1) / rows;
            auto w = [&](float x, float y)
            { return perspective ? 1.25f + (x * 7.0f + y * 3.0f) / (width + height) : 1.0f; };
            const PixelVertex a = {x0, y0, 0.5f, colour, 0, 0, w(x0, y0)};
            const PixelVertex b = {x1, y0, 0.5f, colour, 0, 0, w(x1, y0)};
            const PixelVertex c = {x0, y1, 0.5f, colour, 0, 0, w(x0, y1)};
            const PixelVertex d = {x1, y1, 0.5f, colour, 0, 0, w(x1, y1)};
            v.insert(v.end(), {a, b, c, b, d, c});
        }
    return v;
}

TEST(GpuRaster, TiledDrawsCoverEachPixelOnceAcrossTilesAndBatches)
{
    TestDevice d(150, 90);
    countingState(d);
    d.drawTriangles(grid(150.0f, 90.0f, 23, 17, 0xFF010101u, false)); // 782 triangles
    EXPECT_EQ(150 * 90, d.count(0x010101));
}

// A draw of a few small triangles is drawn without tiles; it must leave nothing behind in the
// tiles for the next, tiled draw.
TEST(GpuRaster, SmallDrawsLeaveNothingForTheNextTiledDraw)
{
    TestDevice d(150, 90);
    countingState(d);
    d.drawTriangles(grid(4.0f, 4.0f, 1, 1, 0xFF010101u, false)); // 16 pixels in one tile
    d.drawTriangles(grid(150.0f, 90.0f, 23, 17, 0xFF010101u, false));
    EXPECT_EQ(16, d.count(0x020202));
    EXPECT_EQ(150 * 90 - 16, d.count(0x010101));
}

TEST(GpuRaster, EqualDepthHoldsBetweenTiledAndSingleTriangleDraws)
{
    TestDevice d(150, 90);
    d.diffuseOnly();
    const auto first = grid(150.0f, 90.0f, 23, 17, 0xFF0000FFu, true);
    d.drawTriangles(first);
    ASSERT_EQ(150 * 90, d.count(0x0000FF));
    d->setRenderState(sys::RenderState::zFunc, static_cast<uint32_t>(sys::Compare::equal));
    d->setRenderState(sys::RenderState::zWriteEnable, 0);
    // The same triangles one draw each (never tiled), through the general span function
    // (the alpha test is not specialised).
    d.setBlend(sys::Blend::srcAlpha, sys::Blend::invSrcAlpha);
    d->setRenderState(sys::RenderState::alphaTestEnable, 1);
    d->setRenderState(sys::RenderState::alphaFunc, static_cast<uint32_t>(sys::Compare::greater));
    for (size_t i = 0; i < first.size(); i += 3)
    {
        std::vector<PixelVertex> one(first.begin() + static_cast<long>(i),
                                     first.begin() + static_cast<long>(i) + 3);
        for (auto& v : one)
            v.colour = 0xFF00FF00u;
        d.drawTriangles(one);
    }
    EXPECT_EQ(0, d.count(0x0000FF));
    EXPECT_EQ(150 * 90, d.count(0x00FF00));
}

} // namespace

namespace
{

// Drawing alone, small triangles are drawn as soon as they are set up, and a triangle too
// large to draw whole opens a batch that the triangles after it join: within one draw, each
// pixel must still show the triangle submitted last (no depth test), whatever the mix.
TEST(GpuRaster, SmallAndLargeTrianglesOfOneDrawKeepSubmissionOrder)
{
    const uint32_t first = 0xFF0000FFu, large = 0xFF00FF00u, last = 0xFFFF0000u;
    auto triangle = [](float x, float y, float size, uint32_t colour)
    {
        return std::vector<PixelVertex>{{x, y, 0.5f, colour, 0, 0, 1.0f},
                                        {x + size, y, 0.5f, colour, 0, 0, 1.0f},
                                        {x, y + size, 0.5f, colour, 0, 0, 1.0f}};
    };
    // A small triangle, a quad over the whole 150 x 90 target (two triangles more than a
    // tile across), then small triangles again, at the same places.
    std::vector<PixelVertex> draw = triangle(10, 10, 12, first);
    for (const PixelVertex& v : std::vector<PixelVertex>{{-5, -5, 0.5f, large, 0, 0, 1.0f},
                                                          {160, -5, 0.5f, large, 0, 0, 1.0f},
                                                          {-5, 100, 0.5f, large, 0, 0, 1.0f},
                                                          {160, -5, 0.5f, large, 0, 0, 1.0f},
                                                          {160, 100, 0.5f, large, 0, 0, 1.0f},
                                                          {-5, 100, 0.5f, large, 0, 0, 1.0f}})
        draw.push_back(v);
    for (const float x : {70.0f, 130.0f})
        for (const PixelVertex& v : triangle(x, 60, 12, last))
            draw.push_back(v);
    for (const int workers : {0, 3})
    {
        TestDevice d(150, 90);
        d->setWorkerCount(static_cast<uint32_t>(workers));
        d.diffuseOnly();
        d->setRenderState(sys::RenderState::zEnable, 0);
        ASSERT_EQ(sys::kGpuOk, d.drawTriangles(draw));
        EXPECT_EQ(0, d.count(first & 0xFFFFFFu)) << workers << " workers";
        EXPECT_EQ(0xFF0000u, d.pixel(72, 62) & 0xFFFFFFu) << workers << " workers";
        EXPECT_EQ(0xFF0000u, d.pixel(132, 62) & 0xFFFFFFu) << workers << " workers";
        EXPECT_EQ(0x00FF00u, d.pixel(12, 12) & 0xFFFFFFu) << workers << " workers";
        EXPECT_EQ(150 * 90 - 2 * 78, d.count(large & 0xFFFFFFu)) << workers << " workers";
    }
}

TEST(GpuRaster, WorkerThreadsDrawTheSameFrame)
{
    std::vector<uint32_t> frames[2];
    for (int run = 0; run < 2; ++run)
    {
        TestDevice d(200, 130);
        d->setWorkerCount(run == 0 ? 0 : 3);
        d.setBlend(sys::Blend::srcAlpha, sys::Blend::invSrcAlpha);
        d.diffuseOnly();
        // Overlapping perspective grids and large triangles, depth tested and blended.
        auto a = grid(200.0f, 130.0f, 17, 11, 0x80FF8040u, true);
        auto b = grid(180.0f, 120.0f, 5, 3, 0xC02060FFu, true);
        d.drawTriangles(a);
        d.drawTriangles(b);
        d.quad(-10, -10, 250, 150, 0x40FFFFFFu, 0.6f);
        d->endScene();
        d->present();
        frames[run] = d.presenter().frame();
    }
    ASSERT_EQ(200u * 130u, frames[0].size());
    EXPECT_TRUE(frames[0] == frames[1]);
}

} // namespace

namespace
{

// More triangles than two batches of the largest size: with workers, the threads set up
// parts of one batch (transforming their own vertices when the draw reads user memory) while
// the tiles of the one before are drawn, and every tile must still see its triangles in
// submission order. Some triangles reach behind the eye or far beyond the screen, so that the
// threads clip them too.
TEST(GpuRaster, WorkersOverlappingBatchesDrawTheSameFrame)
{
    std::vector<PixelVertex> scene;
    uint32_t seed = 12345;
    auto next = [&seed]()
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 20000; ++i)
    {
        const float x = next() * 190.0f, y = next() * 120.0f, size = 2.0f + 10.0f * next();
        const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(next() * 0xFFFFFF);
        const float w = 1.0f + next();
        const bool behind = i % 97 == 0, beyond = i % 89 == 0;
        scene.push_back({x, y, 0, colour, 0, 0, w});
        scene.push_back({beyond ? -5000.0f : x + size, y + next() * size, 0, colour, 0, 0,
                         behind ? -0.9f : w * 1.1f});
        scene.push_back({x + next() * size, y + size, 0, colour, 0, 0, w * 0.9f});
    }
    // Reference: draws of 300 triangles, each well within one batch. Then one draw of all,
    // alone and with workers, from user memory and through an index buffer (whose corners
    // are put on screen once for the draw).
    constexpr int kRuns = 5;
    std::vector<uint32_t> frames[kRuns];
    for (int run = 0; run < kRuns; ++run)
    {
        TestDevice d(200, 130);
        const bool indexed = run >= 3;
        d->setWorkerCount(run == 2 || run == 3 ? 3 : 0);
        d.diffuseOnly();
        // No depth test: where triangles overlap, the one drawn last shows.
        d->setRenderState(sys::RenderState::zEnable, 0);
        const size_t chunk = run == 0 ? 900 : scene.size();
        for (size_t i = 0; i < scene.size(); i += chunk)
        {
            const std::vector<PixelVertex> part(
                scene.begin() + static_cast<long>(i),
                scene.begin() + static_cast<long>(std::min(i + chunk, scene.size())));
            EXPECT_EQ(sys::kGpuOk, indexed ? d.drawIndexedTriangles(part) : d.drawTriangles(part));
        }
        d->endScene();
        d->present();
        frames[run] = d.presenter().frame();
    }
    ASSERT_EQ(200u * 130u, frames[0].size());
    // Most of the target is covered (the frames compared are not all background).
    EXPECT_GT(std::count_if(frames[0].begin(), frames[0].end(),
                            [](uint32_t p) { return (p & 0xFFFFFFu) != 0; }),
              200 * 130 / 2);
    for (int run = 1; run < kRuns; ++run)
        EXPECT_TRUE(frames[0] == frames[run]) << run;
}

} // namespace

namespace
{

// A small triangle samples one level of detail, found from its first corner. Each of 400
// small triangles, one to a cell of an 8-pixel grid, spreads its texture over 1, 2, 4 or 8
// texels a pixel (levels 0 to 3, each filled with a colour of its own), so that every cell
// shows the colour of its level: drawn alone (in runs), with the threads setting parts of the
// draw up, and through an index buffer, the last triangle of each run or part included.
TEST(GpuRaster, SmallTexturedTrianglesSampleTheirOwnLevelInEveryMode)
{
    constexpr int kColumns = 25, kRows = 16;
    const uint32_t levelColours[4] = {0xFF2000u, 0x00C040u, 0x3050FFu, 0xE0E0E0u};
    std::vector<PixelVertex> cells;
    for (int cell = 0; cell < kColumns * kRows; ++cell)
    {
        const float x = static_cast<float>(cell % kColumns * 8 + 1);
        const float y = static_cast<float>(cell / kColumns * 8 + 1);
        // 6 pixels across 6 x 2^level texels of the 64-texel texture.
        const float span = static_cast<float>(6 << (cell % 4)) / 64.0f;
        cells.push_back({x, y, 0.5f, 0xFFFFFFFFu, 0.0f, 0.0f});
        cells.push_back({x + 6, y, 0.5f, 0xFFFFFFFFu, span, 0.0f});
        cells.push_back({x, y + 6, 0.5f, 0xFFFFFFFFu, 0.0f, span});
    }
    for (int run = 0; run < 4; ++run)
    {
        TestDevice d(200, 130);
        d->setWorkerCount(run % 2 == 0 ? 0 : 3);
        sys::GpuTexture* texture = nullptr;
        ASSERT_EQ(sys::kGpuOk, d->createTexture(64, 64, 4, 0, sys::Format::x8r8g8b8,
                                                sys::Pool::managed, &texture));
        for (uint32_t level = 0; level < 4; ++level)
        {
            sys::LockedRect locked;
            ASSERT_EQ(sys::kGpuOk, texture->lockRect(level, &locked, nullptr, 0));
            const uint32_t size = 64u >> level;
            std::fill_n(static_cast<uint32_t*>(locked.bits), size * size,
                        0xFF000000u | levelColours[level]);
            texture->unlockRect(level);
        }
        d->setTexture(0, texture);
        d->setTextureStageState(0, sys::TextureStageState::colorOp,
                                static_cast<uint32_t>(sys::TextureOp::modulate));
        d->setTextureStageState(0, sys::TextureStageState::colorArg1, sys::kTaTexture);
        d->setTextureStageState(0, sys::TextureStageState::colorArg2, sys::kTaDiffuse);
        d->setTextureStageState(0, sys::TextureStageState::alphaOp,
                                static_cast<uint32_t>(sys::TextureOp::selectArg2));
        d->setTextureStageState(0, sys::TextureStageState::alphaArg2, sys::kTaDiffuse);
        for (auto state : {sys::SamplerState::magFilter, sys::SamplerState::minFilter,
                           sys::SamplerState::mipFilter})
            d->setSamplerState(0, state, static_cast<uint32_t>(sys::TextureFilter::linear));
        d->setRenderState(sys::RenderState::zEnable, 0);
        ASSERT_EQ(sys::kGpuOk, run < 2 ? d.drawTriangles(cells) : d.drawIndexedTriangles(cells));
        int wrong = 0;
        for (int cell = 0; cell < kColumns * kRows; ++cell)
        {
            const uint32_t x = static_cast<uint32_t>(cell % kColumns * 8 + 2);
            const uint32_t y = static_cast<uint32_t>(cell / kColumns * 8 + 2);
            wrong += d.pixel(x, y) != levelColours[cell % 4];
        }
        EXPECT_EQ(0, wrong) << "run " << run;
        d->setTexture(0, nullptr);
        texture->release();
    }
}

} // namespace

/*
 * Tests bitmaps, which hold the shaders read for a name, and sprites, which draw a rectangle with
 * a bitmap's current shader or with a shader of their own. Bitmaps are asked for by name and
 * filled in by the resource manager's load pass. Sprites are drawn inside frame(), and the result
 * is checked either as pixels of the 64 x 48 picture or as quads captured before the frame ends.
 * Sizes are in units of a virtual 640 x 480 screen, positions in clip space from -1 to 1, so ten
 * units make one pixel.
 */
#include "scene/GsSprite.h"
#include "render/RcShader.h"
#include "tests/scene/ScreenTestSupport.h"

#include <cmath>

namespace
{

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

using BitmapTest = ScreenTest;
using SpriteTest = ScreenTest;

// The request keeps the address of the local pointer and the load pass writes the bitmap through
// it, so loading must happen before the function returns.
GsBitmap* request(const char* name)
{
    GsBitmap* bitmap = nullptr;
    newBitmapRequest()->setTarget(&bitmap, name);
    BcResourceManager::instance()->loadRequested();
    return bitmap;
}

TEST_F(BitmapTest, RequestsShareOneBitmapPerNameAndReadTheShaderFileBesideTheName)
{
    // No pics/two.tga is written: the name of the image leads to the script beside it, and both of
    // its shaders end up in the one bitmap.
    write("pics/two.shader",
          tools::writeShaderScript({{"first", {}, {{{"map textures/red.tga"}}}},
                                    {"second", {}, {{{"map textures/green.tga"}}}}}));
    GsBitmap* a = nullptr;
    GsBitmap* b = nullptr;
    // Both requests are pending when the pass runs, so the sharing is tested within one pass here
    // and across passes further down.
    newBitmapRequest()->setTarget(&a, "pics/two.tga");
    newBitmapRequest()->setTarget(&b, "Pics/TWO.tga"); // names compare ignoring case
    BcResourceManager::instance()->loadRequested();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->shaderGroup()->shaderCount(), 2u);
    EXPECT_EQ(a->currentShader()->name(), "first");
    a->setCurrentIndex(1);
    EXPECT_EQ(a->currentShader()->name(), "second");
    // Valid indices are 0 and 1. An index past the end is accepted and gives a null shader instead
    // of the last one.
    a->setCurrentIndex(2);
    EXPECT_EQ(a->currentShader(), nullptr);
    // A later pass, one level up, still shares it.
    BcResourceManager::instance()->pushLevel();
    EXPECT_EQ(request("pics/two.tga"), a);
    BcResourceManager::instance()->popLevel();
}

TEST_F(BitmapTest, TheShaderFileNameKeepsDirectoryAndFileName)
{
    // The extension is cut from the last path component alone, so the dot in "y.z" stays. The last
    // separator becomes a backslash while earlier ones are kept, and a name without an extension
    // just gains one.
    const struct
    {
        const char* name;
        const char* file;
    } cases[] = {
        {"a/b.tga", "a\\b.shader"},
        {"a\\b.shader", "a\\b.shader"},
        {"b", "b.shader"},
        {"x/y.z/w.png", "x/y.z\\w.shader"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GsBitmap::shaderFileName(c.name), c.file) << c.name;
}

TEST_F(BitmapTest, WithoutAShaderFileTheImageMakesADefaultShader)
{
    // There is an image but no pics/plain.shader, so the default shader takes its name from the
    // file without directory and extension.
    write("pics/plain.tga", solidTga(2, 2, 255, 0, 0, 255));
    GsBitmap* bitmap = request("pics/plain.tga");
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(bitmap->currentShader(), nullptr);
    EXPECT_EQ(bitmap->currentShader()->name(), "plain");
}

TEST_F(BitmapTest, ReleasedShadersAreReadAgainIntoTheSameBitmap)
{
    write("pics/red.shader", tools::writeShaderScript({{"red", {}, {{{"map textures/red.tga"}}}}}));
    GsBitmap* bitmap = request("pics/red.shader");
    ASSERT_NE(bitmap, nullptr);
    GsSprite sprite;
    sprite.setBitmap(bitmap);

    // Unloading drops the shaders but leaves the bitmap object alive, so the sprite's pointer to
    // it stays valid and its drawShader() turns null.
    bitmap->unload();
    EXPECT_TRUE(bitmap->isEmpty());
    EXPECT_EQ(bitmap->currentShader(), nullptr);
    EXPECT_EQ(sprite.drawShader(), nullptr); // nothing to draw with, nothing drawn

    // A new request refills the same object instead of making another. The sprite therefore draws
    // again without a second setBitmap().
    EXPECT_EQ(request("pics/red.shader"), bitmap);
    ASSERT_NE(bitmap->currentShader(), nullptr);
    EXPECT_EQ(bitmap->currentShader()->name(), "red");
    EXPECT_EQ(sprite.drawShader(), bitmap->currentShader());
}

TEST_F(SpriteTest, ColoursArePackedRoundedAndHeldToAByte)
{
    // Channels are clamped to 0..1, scaled by 255 and rounded. In the second case 0.5 becomes
    // 127.5 and then 0x80; in the third 1.2 and 2.0 are held at 0xFF, -0.3 at 0, and 0.2 gives
    // 0x33.
    const struct
    {
        RcColour colour;
        uint32_t packed;
    } cases[] = {
        {{1.0f, 1.0f, 1.0f, 1.0f}, 0xFFFFFFFFu},
        {{0.5f, 0.0f, 1.0f, 1.0f}, 0xFF8000FFu},
        {{1.2f, -0.3f, 0.2f, 2.0f}, 0xFFFF0033u},
    };
    GsSprite sprite;
    for (const auto& c : cases)
    {
        sprite.setColour(c.colour);
        EXPECT_EQ(sprite.packedColour(), c.packed);
    }
    sprite.setAlpha(0.0f);
    EXPECT_EQ(sprite.packedColour() >> 24, 0u);
}

TEST_F(SpriteTest, AFullScreenSpriteCoversEveryPixel)
{
    GsSprite sprite;
    sprite.setBitmap(request("textures/red.tga"));
    // The full virtual screen, centred on the clip origin, reaches from -1 to 1 both ways. A last
    // argument of 0 to draw() centres the sprite on its position.
    sprite.size() = {640.0f, 480.0f};
    const sys::HeadlessPresenter& shown = frame(
        [&] {
            sprite.draw({0.0f, 0.0f, 0.0f}, 0.0f, 0, 1, 0);
        });
    EXPECT_EQ(mismatches(shown, 0, 0, kWidth - 1, kHeight - 1, kRed), 0);
}

TEST_F(SpriteTest, ASmallerSpriteCoversItsRectangleInItsTint)
{
    GsSprite sprite;
    sprite.setBitmap(request("textures/white.tga"));
    sprite.setColour({0.0f, 1.0f, 0.0f, 1.0f});
    // Clip (0.25, 0.5) lies at x 1.25 * 32 = 40 and y 0.5 * 24 = 12, so the sprite spans columns
    // 32 to 47 and rows 6 to 17. The checks below leave a few pixels at the edges open.
    sprite.size() = {160.0f, 120.0f}; // 16 x 12 pixels
    // Centred on clip (0.25, 0.5): pixel (40, 12).
    const sys::HeadlessPresenter& shown = frame(
        [&] {
            sprite.draw({0.25f, 0.5f, 0.0f}, 0.0f, 0, 1, 0);
        });
    EXPECT_EQ(mismatches(shown, 33, 7, 46, 17, kGreen), 0);
    EXPECT_EQ(mismatches(shown, 0, 0, 30, kHeight - 1, kBlack), 0);
    EXPECT_EQ(mismatches(shown, 50, 0, kWidth - 1, kHeight - 1, kBlack), 0);
    EXPECT_EQ(mismatches(shown, 0, 20, kWidth - 1, kHeight - 1, kBlack), 0);
}

TEST_F(SpriteTest, PositiveRotationTurnsClockwiseAboutTheAnchor)
{
    GsSprite sprite;
    sprite.setBitmap(request("textures/white.tga"));
    sprite.size() = {40.0f, 80.0f}; // 4 pixels wide, 8 pixels up from its anchor
    // Unturned, the sprite fills columns 30 to 33 and rows 16 to 23 above the centre (32, 24). The
    // table holds that area shrunk by a pixel on each side, so that rounding along a turned edge
    // does not matter.
    const struct
    {
        float rotation;
        int left, top, right, bottom; // the lit pixels
    } cases[] = {
        {0.0f, 31, 17, 32, 22},             // standing on the middle: grows upwards
        {float(M_PI / 2), 33, 23, 38, 24},  // a quarter turn clockwise: points right
        {float(-M_PI / 2), 25, 23, 30, 24}, // the other way: points left
    };
    for (const auto& c : cases)
    {
        const sys::HeadlessPresenter& shown = frame(
            [&] {
                sprite.draw({0.0f, 0.0f, 0.0f}, c.rotation, 0, 1, 1);
            });
        // Two counts bound the shape from outside: if the lit pixels within the rectangle grown by
        // one equal all lit pixels, nothing was drawn elsewhere. The mismatch check then shows
        // that the inside is filled.
        int lit = 0;
        int litInside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (shown.pixel(x, y) != kBlack)
                {
                    ++lit;
                    litInside +=
                        x >= c.left - 1 && x <= c.right + 1 && y >= c.top - 1 && y <= c.bottom + 1;
                }
        EXPECT_GT(lit, 0) << c.rotation;
        EXPECT_EQ(litInside, lit) << c.rotation;
        EXPECT_EQ(mismatches(shown, c.left, c.top, c.right, c.bottom, 0xFFFFFFFFu), 0)
            << c.rotation;
    }
}

TEST_F(SpriteTest, CornersScaleToTheVirtualScreenAndCarryTheirTextureCoordinates)
{
    GsSprite sprite;
    sprite.setBitmap(request("textures/white.tga"));
    // 64 of 640 and 48 of 480 are each a tenth of the screen, which is 0.2 in clip space, or 0.1
    // to either side of a centred position.
    sprite.size() = {64.0f, 48.0f};
    sprite.texCoord(1) = {0.5f, 0.25f};
    frame(
        [&]
        {
            sprite.draw({0.5f, -0.5f, 0.2f}, 0.0f, 0, 1, 0);
            sprite.draw({0.0f, 0.0f, 0.0f}, 0.0f, 0, 1, 1);
            sprite.drawCorners({-1, 1, 0.3f}, {1, 1, 0.3f}, {-1, -1, 0.3f}, {1, -1, 0.3f}, 0, 1);
            // The quads are read inside the frame, while they are still in the batcher. Passing
            // false gives clip coordinates; the tests further down call it without an argument and
            // compare virtual units with y down.
            const std::vector<CapturedQuad> quads = capturedQuads(false);
            ASSERT_EQ(quads.size(), 3u);
            // Corners run upper left, upper right, lower left, lower right. The first sprite is
            // centred on (0.5, -0.5); the second has its bottom edge on y = 0 and reaches up to
            // 0.2.
            const float centred[4][2] = {
                {0.4f, -0.4f}, {0.6f, -0.4f}, {0.4f, -0.6f}, {0.6f, -0.6f}};
            const float standing[4][2] = {{-0.1f, 0.2f}, {0.1f, 0.2f}, {-0.1f, 0.0f}, {0.1f, 0.0f}};
            for (int i = 0; i < 4; ++i)
            {
                EXPECT_NEAR(quads[0].x[i], centred[i][0], 1e-6f);
                EXPECT_NEAR(quads[0].y[i], centred[i][1], 1e-6f);
                EXPECT_NEAR(quads[1].x[i], standing[i][0], 1e-6f);
                EXPECT_NEAR(quads[1].y[i], standing[i][1], 1e-6f);
            }
            // draw() adds 0.1 to the depth it is given, so 0.2 becomes 0.3 and 0 becomes 0.1.
            // drawCorners() passes its 0.3 through unchanged.
            EXPECT_FLOAT_EQ(quads[0].z, 0.3f);
            EXPECT_FLOAT_EQ(quads[1].z, 0.1f);
            EXPECT_FLOAT_EQ(quads[2].z, 0.3f);
            EXPECT_EQ(quads[2].x[3], 1.0f);
            // Corner 1 carries the coordinates set above; the other three keep the defaults, with
            // t at 1 along the top edge.
            const float texCoords[4][2] = {{0.0f, 1.0f}, {0.5f, 0.25f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
            for (int i = 0; i < 4; ++i)
            {
                EXPECT_EQ(quads[0].texCoord[i].x, texCoords[i][0]);
                EXPECT_EQ(quads[0].texCoord[i].y, texCoords[i][1]);
            }
        });
}

TEST_F(SpriteTest, SpritesOfOneShaderShareABatchAndAnOwnShaderWinsOverTheBitmap)
{
    RcShader* green = shader({}, {{"map textures/green.tga"}});
    GsSprite first;
    first.setBitmap(request("textures/red.tga"));
    first.size() = {320.0f, 480.0f};
    GsSprite second;
    second.setShader(green); // no bitmap at all
    second.size() = {320.0f, 480.0f};
    GsSprite nothing; // neither: draws nothing
    nothing.size() = {640.0f, 480.0f};
    const sys::HeadlessPresenter& shown = frame(
        [&]
        {
            first.draw({-0.5f, 0.0f, 0.0f}, 0.0f, 0, 1, 0);
            first.draw({-0.5f, 0.0f, 0.0f}, 0.0f, 0, 0, 0);
            // The second draw uses the same shader and joins the open batch; changing to green
            // below is what starts another.
            EXPECT_EQ(RcFreeformBatcher::instance()->state()->batchCount, 1u);
            second.draw({0.5f, 0.0f, 0.0f}, 0.0f, 0, 0, 0);
            EXPECT_EQ(RcFreeformBatcher::instance()->state()->batchCount, 2u);
            EXPECT_EQ(RcFreeformBatcher::instance()->currentShader(), green);
            nothing.draw({0.0f, 0.0f, 0.0f}, 0.0f, 0, 0, 0);
            // Three quads were added at six vertices each, 18 in all. The sprite without a shader
            // leaves that count as it was.
            EXPECT_EQ(RcFreeformBatcher::instance()->state()->vertexCount, 18u);
        });
    EXPECT_EQ(mismatches(shown, 0, 0, 31, kHeight - 1, kRed), 0);
    EXPECT_EQ(mismatches(shown, 32, 0, kWidth - 1, kHeight - 1, kGreen), 0);
}

TEST_F(SpriteTest, InScreenModeOnlyTheRectangleIsDrawnAndTheTextureIsCutWithTheQuad)
{
    GsSprite sprite;
    sprite.setBitmap(request("textures/red.tga"));
    sprite.size() = {640.0f, 480.0f};
    // This rectangle is centred vertically, so it gives rows 12 to 35 whether y is measured up or
    // down; the next test settles the direction.
    sprite.setScreenRect(160.0f, 120.0f, 320.0f, 240.0f); // pixels 16..47 x 12..35
    const sys::HeadlessPresenter& shown = frame(
        [&] {
            sprite.draw({0.0f, 0.0f, 0.0f}, 0.0f, 0, 1, 0);
        });
    EXPECT_EQ(mismatches(shown, 16, 12, 47, 35, kRed), 0);
    EXPECT_EQ(mismatches(shown, 0, 0, 15, kHeight - 1, kBlack), 0);
    EXPECT_EQ(mismatches(shown, 48, 0, kWidth - 1, kHeight - 1, kBlack), 0);
    EXPECT_EQ(mismatches(shown, 0, 0, kWidth - 1, 11, kBlack), 0);
    EXPECT_EQ(mismatches(shown, 0, 36, kWidth - 1, kHeight - 1, kBlack), 0);

    // A 200 x 100 sprite centred on virtual (100, 100) (y down) in the rectangle from (50, 350)
    // up, 300 x 50, which is y down 80 to 130: a quarter of it falls out on the left, 30 units
    // at the top, 20 at the bottom; a mirrored one keeps its mirroring.
    struct Case
    {
        // A negative width mirrors the sprite by putting corner 0 on the right.
        float width;
        float x0, x3;             // corners 0 and 3, virtual units
        float texX0, texX3;       // their texture x
    };
    // The sprite spans x 0 to 200 and loses the part below 50, which is 50 / 200 = 0.25 of its
    // texture. Plain, that moves corner 0 from 0 to 0.25; mirrored, corner 3 is the one on the
    // left and goes from 1 back to 0.75.
    const Case cases[] = {
        {200.0f, 50.0f, 200.0f, 0.25f, 1.0f},
        {-200.0f, 200.0f, 50.0f, 0.0f, 0.75f},
    };
    sprite.setScreenRect(50.0f, 350.0f, 300.0f, 50.0f);
    for (const Case& c : cases)
    {
        sprite.size() = {c.width, 100.0f};
        frame(
            [&]
            {
                // Turns virtual (100, 100), y down, into clip space: x / 320 - 1 = -0.6875 and 1 -
                // y / 240 = 0.583.
                sprite.draw({100.0f / 320.0f - 1.0f, 1.0f - 100.0f / 240.0f, 0.0f}, 0.0f, 0, 1, 0);
                const std::vector<CapturedQuad> quads = capturedQuads();
                ASSERT_EQ(quads.size(), 1u);
                const CapturedQuad& q = quads[0];
                EXPECT_NEAR(q.x[0], c.x0, 1e-3f) << c.width;
                EXPECT_NEAR(q.x[3], c.x3, 1e-3f) << c.width;
                EXPECT_NEAR(q.y[0], 80.0f, 1e-3f) << c.width;
                EXPECT_NEAR(q.y[3], 130.0f, 1e-3f) << c.width;
                EXPECT_NEAR(q.texCoord[0].x, c.texX0, 1e-5f) << c.width;
                EXPECT_NEAR(q.texCoord[3].x, c.texX3, 1e-5f) << c.width;
                // The texture's t runs from 1 at the top to 0 at the bottom.
                EXPECT_NEAR(q.texCoord[0].y, 0.7f, 1e-5f) << c.width;
                // Of 100 units 30 go at the top and 20 at the bottom, so t runs from 1 - 0.3 = 0.7
                // down to 0.2.
                EXPECT_NEAR(q.texCoord[3].y, 0.2f, 1e-5f) << c.width;
            });
    }

    // Wholly outside: nothing; out of screen mode: the whole quad again.
    sprite.size() = {20.0f, 20.0f};
    frame(
        [&]
        {
            // The centre is at virtual x 1.9 * 320 = 608, well right of the rectangle's edge at
            // 350, so no quad is queued at all.
            sprite.draw({0.9f, -0.9f, 0.0f}, 0.0f, 0, 1, 0);
            EXPECT_TRUE(capturedQuads().empty());
            sprite.clearScreenRect();
            sprite.draw({0.9f, -0.9f, 0.0f}, 0.0f, 0, 1, 0);
            EXPECT_EQ(capturedQuads().size(), 1u);
        });
}

// The rectangle's y is measured up from the bottom of the screen, as the sprite positions are:
// a rectangle taken from a sprite's own place and size leaves it whole.
TEST_F(SpriteTest, TheScreenRectangleIsMeasuredUpFromTheBottomOfTheScreen)
{
    GsSprite sprite;
    sprite.setBitmap(request("textures/red.tga"));
    sprite.size() = {640.0f, 480.0f};
    struct Case
    {
        float x, y, width, height;    // the rectangle, virtual units from the lower left corner
        int left, top, right, bottom; // the red pixels it leaves, inclusive, y down
    };
    // In the first case y 40 to 160 from the bottom is 320 to 440 from the top, hence rows 32 to
    // 43. The other two touch the top left and bottom right corners of the screen.
    const Case cases[] = {
        {160.0f, 40.0f, 320.0f, 120.0f, 16, 32, 47, 43},
        {0.0f, 360.0f, 200.0f, 120.0f, 0, 0, 19, 11},
        {600.0f, 0.0f, 40.0f, 30.0f, 60, 45, 63, 47},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.y);
        sprite.setScreenRect(c.x, c.y, c.width, c.height);
        const sys::HeadlessPresenter& shown =
            frame([&] { sprite.draw({0.0f, 0.0f, 0.0f}, 0.0f, 0, 1, 0); });
        EXPECT_EQ(mismatches(shown, c.left, c.top, c.right, c.bottom, kRed), 0);
        const int redPixels = (c.right - c.left + 1) * (c.bottom - c.top + 1);
        // Comparing the whole screen with black counts the pixels that were drawn. The first case
        // must give 32 * 12 = 384, which rules out red outside the rectangle.
        EXPECT_EQ(mismatches(shown, 0, 0, kWidth - 1, kHeight - 1, kBlack), redPixels);
    }

    // A 200 x 100 sprite centred on clip (0.25, -0.5), virtual (400, 120) from the lower left
    // corner, in the rectangle of its own place: nothing of it is cut.
    sprite.size() = {200.0f, 100.0f};
    sprite.setScreenRect(300.0f, 70.0f, 200.0f, 100.0f);
    frame(
        [&]
        {
            sprite.draw({0.25f, -0.5f, 0.0f}, 0.0f, 0, 1, 0);
            const std::vector<CapturedQuad> quads = capturedQuads();
            ASSERT_EQ(quads.size(), 1u);
            const CapturedQuad& q = quads[0];
            // Virtual units, y down: 300 to 500 across, 310 to 410 down.
            EXPECT_NEAR(q.x[0], 300.0f, 1e-3f);
            EXPECT_NEAR(q.x[3], 500.0f, 1e-3f);
            EXPECT_NEAR(q.y[0], 310.0f, 1e-3f);
            EXPECT_NEAR(q.y[3], 410.0f, 1e-3f);
            // An uncut quad must keep the sprite's own texture coordinates at all four corners;
            // even a thin cut would shift some of them.
            for (int i = 0; i < 4; ++i)
            {
                EXPECT_NEAR(q.texCoord[i].x, sprite.texCoord(i).x, 1e-5f) << i;
                EXPECT_NEAR(q.texCoord[i].y, sprite.texCoord(i).y, 1e-5f) << i;
            }
        });
}

} // namespace

#include "scene/GsScreenRecorder.h"
#include "scene/GsFontPrintState.h"
#include "scene/GsSprite.h"
#include "tests/scene/FlashTestSupport.h"
#include "tests/scene/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Rect = GsScreenRecorder::Rect;

void expectRect(const Rect& r, float left, float top, float right, float bottom)
{
    EXPECT_NEAR(r.left, left, 1e-3f);
    EXPECT_NEAR(r.top, top, 1e-3f);
    EXPECT_NEAR(r.right, right, 1e-3f);
    EXPECT_NEAR(r.bottom, bottom, 1e-3f);
}

// 'A' 20 x 20 and 'B' 30 x 20 on a sheet of its own, lines 20 high.
class RecorderTest : public ScreenTest
{
protected:
    ~RecorderTest() override { GsScreenRecorder::destroyInstance(); }

    GsFont* font()
    {
        return loadFont("fonts/f.font",
                        {{'A', 0xFFFFFFFFu, 20, 20, 20}, {'B', 0xFFFFFFFFu, 30, 30, 20}}, 10, 15,
                        20);
    }

    GsFontPrintState state;
};

TEST_F(RecorderTest, NothingIsRecordedWhileThereIsNoRecorder)
{
    GsFont* f = font();
    ASSERT_NE(f, nullptr);
    frame([&] { f->printAt(100.0f, 100.0f, 0.1f, "AB"); });
    EXPECT_EQ(GsScreenRecorder::active(), nullptr);
    EXPECT_FALSE(GsScreenRecorder::hasInstance());
}

// A print keeps its text as formatted, its box and flags, and every glyph where it was drawn:
// the shadow pass first (marked), then the text, each cut by the clip with its texture.
TEST_F(RecorderTest, APrintKeepsItsBoxAndEveryGlyphAsDrawn)
{
    GsFont* f = font();
    ASSERT_NE(f, nullptr);
    f->setPrintState(&state);
    state.setShadow(3);
    state.flags = GsFontPrintState::kRight | GsFontPrintState::kTop;
    state.clipEnabled = 1;
    state.clipX = 0.0f;
    state.clipY = 0.0f;
    state.clipWidth = 300.0f;
    state.clipHeight = 480.0f;
    GsScreenRecorder* recorder = GsScreenRecorder::instance();
    ASSERT_EQ(GsScreenRecorder::active(), recorder);
    frame([&] { f->printInBox(250.0f, 100.0f, 70.0f, 40.0f, 0.1f, "%s%d", "AB", 7); });

    ASSERT_EQ(recorder->prints().size(), 1u);
    const GsScreenRecorder::Print& print = recorder->prints()[0];
    EXPECT_EQ(print.text, "AB7");
    EXPECT_EQ(print.font, f);
    EXPECT_FLOAT_EQ(print.x, 250.0f);
    EXPECT_FLOAT_EQ(print.width, 70.0f);
    EXPECT_FLOAT_EQ(print.height, 40.0f);
    EXPECT_EQ(print.flags, GsFontPrintState::kRight | GsFontPrintState::kTop);
    EXPECT_TRUE(print.clipped);
    expectRect(print.clip, 0.0f, 0.0f, 300.0f, 480.0f);
    // "AB7": 20 + 30 + 15 (no glyph for '7': nothing drawn), right-aligned to 320.
    ASSERT_EQ(print.glyphs.size(), 4u);
    const float left = 320.0f - 65.0f;
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        const float shift = pass == 0 ? 2.0f : 0.0f; // the shadow, 2 right and 2 down
        const GsScreenRecorder::Glyph& a = print.glyphs[static_cast<size_t>(2 * pass)];
        const GsScreenRecorder::Glyph& b = print.glyphs[static_cast<size_t>(2 * pass + 1)];
        EXPECT_EQ(a.shadow, pass == 0);
        EXPECT_EQ(a.code, 'A');
        EXPECT_EQ(b.code, 'B');
        expectRect(a.quad, left + shift, 100.0f + shift, left + 20.0f + shift, 120.0f + shift);
        // 'B' is cut at 300, its texture with it.
        expectRect(b.quad, left + 20.0f + shift, 100.0f + shift, 300.0f, 120.0f + shift);
        const GsFontGlyph& glyph = *f->glyph('B');
        const float kept = (300.0f - (left + 20.0f + shift)) / 30.0f;
        EXPECT_NEAR(b.s1, glyph.first.x + kept * (glyph.second.x - glyph.first.x), 1e-5f);
    }
    EXPECT_EQ(print.shaderUsed, f->bitmap()->currentShader());

    recorder->clear();
    EXPECT_TRUE(recorder->prints().empty());
    EXPECT_TRUE(recorder->quads().empty());
}

// A sprite is kept with its bitmap's name, where it lands on the screen and its tint's alpha;
// prints and quads are numbered in the order they were queued.
TEST_F(RecorderTest, ASpriteKeepsItsBitmapPlaceAndOrder)
{
    GsFont* f = font();
    ASSERT_NE(f, nullptr);
    GsSprite sprite;
    sprite.setBitmap(f->bitmap());
    sprite.size() = {64.0f, 48.0f};
    sprite.setAlpha(0.5f);
    GsScreenRecorder* recorder = GsScreenRecorder::instance();
    frame(
        [&]
        {
            f->printAt(10.0f, 10.0f, 0.1f, "A");
            // Centred on the screen's middle.
            sprite.draw({0.0f, 0.0f, 0.0f}, 0.0f, 0, 1, 0);
        });
    ASSERT_EQ(recorder->quads().size(), 1u);
    const GsScreenRecorder::Quad& quad = recorder->quads()[0];
    EXPECT_EQ(quad.kind, GsScreenRecorder::QuadKind::sprite);
    EXPECT_EQ(quad.owner, f->bitmap()->name().c_str());
    EXPECT_EQ(quad.source, &sprite);
    EXPECT_FLOAT_EQ(quad.alpha, 0.5f);
    expectRect(quad.rect, 288.0f, 216.0f, 352.0f, 264.0f);
    ASSERT_EQ(recorder->prints().size(), 1u);
    EXPECT_LT(recorder->prints()[0].order, quad.order);
}

class RecorderMovieTest : public FlashTest
{
protected:
    ~RecorderMovieTest() override { GsScreenRecorder::destroyInstance(); }
};

// Each element of a movie's current frame is kept with the movie's name, its index, where its
// corners put it and its shader's sort order.
TEST_F(RecorderMovieTest, AMovieKeepsEachElementOfItsFrame)
{
    tools::FlashMovieText text;
    text.textures = textures({"red", "green"});
    text.frames.push_back(
        {0,
         {tools::flashSetTexture(1), tools::flashRectangle(-1.0f, 1.0f, 0.0f, 0.0f),
          tools::flashSetTexture(2), tools::flashRectangle(0.5f, -0.5f, 1.0f, -1.0f),
          tools::flashColourMult(1.0f, 1.0f, 1.0f, 0.25f)}});
    writeMovie("panel", text);
    GsFlashMovie movie("panel");
    movie.startPlaying();
    GsScreenRecorder* recorder = GsScreenRecorder::instance();
    tick(movie, 16.0);
    ASSERT_EQ(recorder->quads().size(), 2u);
    const GsScreenRecorder::Quad& first = recorder->quads()[0];
    const GsScreenRecorder::Quad& second = recorder->quads()[1];
    EXPECT_EQ(first.kind, GsScreenRecorder::QuadKind::panel);
    EXPECT_EQ(first.owner, "panel");
    EXPECT_EQ(first.source, &movie);
    EXPECT_EQ(first.element, 0u);
    expectRect(first.rect, 0.0f, 0.0f, 320.0f, 240.0f);
    EXPECT_FLOAT_EQ(first.alpha, 1.0f);
    EXPECT_EQ(first.sort, 20u);
    EXPECT_EQ(second.element, 1u);
    expectRect(second.rect, 480.0f, 360.0f, 640.0f, 480.0f);
    EXPECT_FLOAT_EQ(second.alpha, 0.25f);
    EXPECT_LT(first.order, second.order);
}

} // namespace

/*
 * Checks font scripts, text layout, alignment, shadows and clipping with small fonts whose glyph
 * sizes make each expected position easy to add up. Layout results are read from the font
 * manager's shared scratch tables straight after the call that filled them. Printing goes through
 * printed, which hands over the quads while the frame is still open and returns the finished
 * picture for pixel checks. Fonts keep a pointer to the fixture's print state, so changing the
 * state between prints changes the next print.
 */
#include "scene/GsFontPrintState.h"
#include "tests/scene/ScreenTestSupport.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kRed = 0xFFFF0000u;
// Above 0x7F, so it is negative where char is signed; a lookup without a cast to unsigned would
// miss the glyph.
constexpr uint8_t kAccented = 0xE9;
// Tolerance given to mismatches where resampled glyph texels are not exactly the drawn colour.
constexpr int kSoftened = 8;

// One laid-out line: its characters and its width.
struct Line
{
    int32_t count;
    int64_t width;
};

// 'A' 20 x 20 (advance 20), 'B' 30 x 20 (advance 30), 0xE9 50 x 20 (advance 50); characters
// without a glyph advance 15; lines are 20 high.
class FontTest : public ScreenTest
{
protected:
    // The path contains the space width, so different widths give separate fonts, while the same
    // width in one test loads the same file name.
    GsFont* font(int spaceWidth)
    {
        return loadFont("fonts/f" + std::to_string(spaceWidth) + ".font",
                        {{'A', 0xFFFFFFFFu, 20, 20, 20},
                         {'B', 0xFFFFFFFFu, 30, 30, 20},
                         {kAccented, 0xFFFFFFFFu, 50, 50, 20}},
                        spaceWidth, 15, 20);
    }

    // Copies the first `count` entries of the shared tables. Call it right after the layout,
    // before another one overwrites them, with no more lines than that layout made.
    static std::vector<Line> lines(uint32_t count)
    {
        const GsFontManager::Scratch& scratch = GsFontManager::instance()->scratch();
        std::vector<Line> out;
        for (uint32_t i = 0; i < count; ++i)
            out.push_back({scratch.lineCount[i], scratch.lineWidth[i]});
        return out;
    }

    // Prints in a frame and hands the quads it made to `check`.
    const sys::HeadlessPresenter&
    printed(const std::function<void()>& print,
            const std::function<void(const std::vector<CapturedQuad>&)>& check)
    {
        // The check runs inside the frame, right after the print, because it looks at the quads
        // gathered so far; the returned presenter shows the pixels they became.
        return frame(
            [&]
            {
                print();
                check(capturedQuads());
            });
    }

    // A member, so it outlives each print through the pointer a font is given, and each test
    // starts with a new one.
    GsFontPrintState state;
};

bool operator==(const std::vector<Line>& a, const std::vector<Line>& b)
{
    // The sizes are compared first, so the loop never reads past the shorter list.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].count != b[i].count || a[i].width != b[i].width)
            return false;
    return true;
}

TEST_F(FontTest, AWrittenScriptParsesEndToEnd)
{
    GsFont* f = font(10);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->name(), "fonts/f10.font");
    EXPECT_EQ(f->spaceWidth(), 10);
    EXPECT_EQ(f->maxWidth(), 15);
    EXPECT_EQ(f->maxHeight(), 20u);
    EXPECT_EQ(f->glyphCount(), 3u);
    const GsFontGlyph* b = f->glyph('B');
    ASSERT_NE(b, nullptr);
    // Sheet of three cells: B is the middle third; columns are nudged by 0.005.
    EXPECT_NEAR(b->first.x, 1.0f / 3.0f + 0.005f, 1e-6f);
    EXPECT_NEAR(b->second.x, 2.0f / 3.0f + 0.005f, 1e-6f);
    // Texture rows run downwards from 1 at the glyph's top to 0 at its bottom.
    EXPECT_FLOAT_EQ(b->first.y, 1.0f);
    EXPECT_FLOAT_EQ(b->second.y, 0.0f);
    EXPECT_EQ(b->advance(), 30);
    EXPECT_EQ(b->width, 30u);
    EXPECT_EQ(b->height, 20u);
    ASSERT_NE(f->bitmap(), nullptr);
    EXPECT_NE(f->bitmap()->currentShader(), nullptr);
}

TEST_F(FontTest, LoadingAgainSharesTheFontAndCountsEachLoad)
{
    GsFont* first = font(10);
    ASSERT_NE(first, nullptr);
    const int32_t references = first->references();
    EXPECT_EQ(GsFontManager::instance()->load("FONTS/F10.FONT"), first);
    EXPECT_EQ(GsFontManager::instance()->load("fonts/f10.font"), first);
    // Each load adds one reference, even when it finds the font already there under another letter
    // case, so each needs its own release.
    EXPECT_EQ(first->references(), references + 2);
    EXPECT_EQ(GsFontManager::instance()->fontCount(), 1u);
    EXPECT_EQ(GsFontManager::instance()->find("Fonts/F10.font"), first);
}

TEST_F(FontTest, ScriptsThatBreakTheRulesKeepWhatIsReadable)
{
    // Not a font at all, or no file: no font.
    write("fonts/other.font", "sprite x\n{\n}\n");
    EXPECT_EQ(GsFontManager::instance()->load("fonts/other.font"), nullptr);
    EXPECT_EQ(GsFontManager::instance()->load("fonts/missing.font"), nullptr);
    EXPECT_EQ(GsFontManager::instance()->fontCount(), 0u);

    // No "{": recorded, and the line is read as content.
    write("fonts/open.font", "font x\nmaxwidth 9\n}\n");
    GsFont* open = loadWritten("fonts/open.font");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->maxWidth(), 9);
    EXPECT_NE(std::string(lastErrorText().c_str()).find("Expected { at this point"),
              std::string::npos);

    tools::FontText text;
    text.spaceWidth = 4;
    text.maxWidth = 6;
    // One line with a value too many, one with none, an unknown word, and a closing brace with
    // text after it. The first two must not overwrite the 6 and 4 written above, and the last
    // records an error.
    text.extraLines = {"maxwidth 7 8", "spacewidth", "unknown 1", "} extra"};
    tools::FontGlyphText partial;
    partial.code = 'A';
    partial.spacing[0] = 3;
    partial.writeCoords = false;
    // Both lines have too few numbers and are skipped whole, so width stays 0 even though a 5 was
    // given.
    partial.extraLines = {"dimension 5", "coords 1 2 3"};
    tools::FontGlyphText later = partial;
    later.code = 'B';
    text.glyphs = {partial, later};
    tools::FontGlyphText replacing;
    replacing.code = 'A';
    replacing.spacing[0] = 9;
    text.glyphs.push_back(replacing);
    write("fonts/rules.font", tools::writeFontScript(text));
    GsFont* rules = loadWritten("fonts/rules.font");
    ASSERT_NE(rules, nullptr);
    EXPECT_NE(std::string(lastErrorText().c_str()).find("Expected } on it's own"),
              std::string::npos);
    EXPECT_EQ(rules->maxWidth(), 6);
    EXPECT_EQ(rules->spaceWidth(), 4);
    // Three blocks were written, but the two for 'A' count as one glyph.
    EXPECT_EQ(rules->glyphCount(), 2u);
    EXPECT_EQ(rules->glyph('A')->advance(), 9); // the later block of a code replaces it
    const GsFontGlyph* b = rules->glyph('B');
    EXPECT_EQ(b->first.x, 0.0f); // no coords line
    EXPECT_EQ(b->width, 0u);     // the short dimension line was skipped
    EXPECT_EQ(b->advance(), 3);
    // Without a "bitmap" line there is no sheet: printing draws nothing.
    frame(
        [&]
        {
            rules->printAt(0.0f, 0.0f, 0.1f, "AB");
            EXPECT_EQ(RcFreeformBatcher::instance()->state()->vertexCount, 0u);
        });
}

TEST_F(FontTest, LayoutWrapsAtWordsAndKeepsLineFeedsAndAccentedGlyphs)
{
    GsFont* narrow = font(10);
    GsFont* wide = font(40);
    ASSERT_TRUE(narrow && wide);
    const std::string accented(2, static_cast<char>(kAccented));
    // Counts include the characters that end or open a line. With blanks of 10, the first line is
    // 60 + 10 = 70 and the next word would make 130, so it wraps after the blank. With blanks of
    // 40, the blank opens the next line instead: 40 + 60 = 100. In "AB\nA" the line feed is
    // counted on the second line with no width, giving 2 characters and 20. After a blank it is as
    // wide as one: 50 + 10 + 10 + 20 = 90.
    const struct
    {
        GsFont* font;
        std::string text;
        float wrap;
        std::vector<Line> expected;
    } cases[] = {
        {narrow, "AAA", 0.0f, {{3, 60}}},
        // 60-unit words at 100: each on its own line.
        {wide, "AAA AAA AAA", 100.0f, {{3, 60}, {4, 100}, {4, 100}}},
        {narrow, "AAA AAA AAA", 100.0f, {{4, 70}, {4, 70}, {3, 60}}},
        {narrow, "AAA AAA AAA", 0.0f, {{11, 200}}},
        {narrow, "AB\nA", 0.0f, {{2, 50}, {2, 20}}},
        // A line feed after a blank is one more blank.
        {narrow, "AB \nA", 0.0f, {{5, 90}}},
        // Too wide for the box: whole, on its own line, with no empty line before it.
        {narrow, "AAAAAAA A", 100.0f, {{7, 140}, {2, 30}}},
        {narrow, accented, 0.0f, {{2, 100}}},
        {narrow, "AZ", 0.0f, {{2, 35}}},
    };
    for (const auto& c : cases)
    {
        // textHeight runs the layout and fills the scratch tables that lines() reads next. The
        // text goes in through "%s", so a percent sign in it would not be taken as a format.
        const float height = c.font->textHeight(c.wrap, "%s", c.text.c_str());
        EXPECT_EQ(height, 20.0f * static_cast<float>(c.expected.size())) << c.text;
        EXPECT_TRUE(lines(static_cast<uint32_t>(c.expected.size())) == c.expected) << c.text;
    }
}

TEST_F(FontTest, TextPastTheBufferIsCutAndLinesPastTheTablesAreDropped)
{
    GsFont* f = font(10);
    ASSERT_NE(f, nullptr);
    std::string manyLines;
    for (int i = 0; i < 70; ++i)
        manyLines += "A\n";
    // 70 lines are asked for but 64 are kept, so the height stops at 1280.
    EXPECT_EQ(f->textHeight(0.0f, "%s", manyLines.c_str()), 64.0f * 20.0f);

    const std::string longText(10000, 'A');
    f->textHeight(0.0f, "%s", longText.c_str());
    // 8191 characters and the terminating zero fill a buffer of 8192.
    EXPECT_EQ(std::strlen(GsFontManager::instance()->scratch().text), 8191u);

    // 10000 characters with the B at the very end. Blanks make no quads, so a lone quad for the A
    // proves that the B was cut.
    std::string ready = "A" + std::string(9998, ' ') + "B";
    frame(
        [&]
        {
            f->printText(0.0f, 0.0f, 0.0f, 0.0f, 0.1f, ready.c_str());
            EXPECT_EQ(capturedQuads().size(), 1u); // the B fell past the cut
            EXPECT_EQ(std::strlen(GsFontManager::instance()->scratch().text), 8191u);
        });
}

TEST_F(FontTest, ReadyTextIsPrintedAsItStands)
{
    GsFont* f = font(10);
    ASSERT_NE(f, nullptr);
    // printText takes no format: "%" and "s" are characters without a glyph, each moving on by 15
    // and drawing nothing, so B starts at 100 + 20 + 15 + 15 = 150.
    printed([&] { f->printText(100.0f, 100.0f, 0.0f, 0.0f, 0.1f, "A%sB"); },
            [&](const std::vector<CapturedQuad>& quads)
            {
                ASSERT_EQ(quads.size(), 2u);
                EXPECT_FLOAT_EQ(quads[1].x[0], 100.0f + 20.0f + 15.0f + 15.0f);
            });
}

TEST_F(FontTest, GlyphsLandWhereTheAlignmentFlagsPutThem)
{
    GsFont* f = font(10);
    ASSERT_NE(f, nullptr);
    f->setPrintState(&state);
    // With a box, the 50 x 20 line is centred at 100 + (200 - 50) / 2 = 175, set right at 100 +
    // 200 - 50 = 250, set at the bottom at 100 + 100 - 20 = 180 and in the middle at 140. Where
    // two flags compete, right wins over centre and bottom over middle. With a 0 x 0 box the same
    // sums go left of and above the point, giving 50, 75 and 80.
    const struct
    {
        int32_t flags;
        float width, height; // the box at (100, 100); 0 x 0 aligns on the point
        float left, top;     // of the "AB" line (50 wide, 20 high)
    } cases[] = {
        {0x9, 200, 100, 100, 100},
        {0x4 | 0x8, 200, 100, 175, 100},
        {0x2 | 0x8, 200, 100, 250, 100},
        {0x2 | 0x4, 200, 100, 250, 100},
        {0x1 | 0x10, 200, 100, 100, 180},
        {0x1 | 0x20, 200, 100, 100, 140},
        {0x10 | 0x20, 200, 100, 100, 180},
        {0x2, 0, 0, 50, 100},
        {0x4, 0, 0, 75, 100},
        {0x10, 0, 0, 100, 80},
    };
    for (const auto& c : cases)
    {
        state.flags = c.flags;
        printed([&] { f->printInBox(100.0f, 100.0f, c.width, c.height, 0.1f, "%s", "AB"); },
                [&](const std::vector<CapturedQuad>& quads)
                {
                    ASSERT_EQ(quads.size(), 2u);
                    EXPECT_FLOAT_EQ(quads[0].x[0], c.left) << c.flags;
                    EXPECT_FLOAT_EQ(quads[0].y[0], c.top) << c.flags;
                    // Corner 0 is the upper left and corner 3 the lower right, so these two give
                    // the whole rectangle.
                    EXPECT_FLOAT_EQ(quads[0].x[3], c.left + 20.0f) << c.flags;
                    EXPECT_FLOAT_EQ(quads[0].y[3], c.top + 20.0f) << c.flags;
                    EXPECT_FLOAT_EQ(quads[1].x[0], c.left + 20.0f) << c.flags;
                    EXPECT_FLOAT_EQ(quads[1].x[3], c.left + 50.0f) << c.flags;
                    EXPECT_FLOAT_EQ(quads[0].z, 0.1f);
                });
    }
}

TEST_F(FontTest, WrappedLinesStartAtTheBoxAndDropTheBlankThatOpensThem)
{
    // With 10 the blank ends a line, with 40 it opens the next one, and both must print alike.
    for (int spaceWidth : {10, 40})
    {
        GsFont* f = font(spaceWidth);
        ASSERT_NE(f, nullptr);
        printed([&] { f->printInBox(100.0f, 50.0f, 100.0f, 0.0f, 0.1f, "AAA AAA AAA"); },
                [&](const std::vector<CapturedQuad>& quads)
                {
                    ASSERT_EQ(quads.size(), 9u) << spaceWidth;
                    for (size_t i = 0; i < quads.size(); ++i)
                    {
                        // Three letters to a line: i % 3 is the column and i / 3 the row. A blank
                        // of 40 that was kept at the start of a line would put its first A at 140
                        // and not 100.
                        EXPECT_FLOAT_EQ(quads[i].x[0], 100.0f + 20.0f * (i % 3)) << spaceWidth;
                        EXPECT_FLOAT_EQ(quads[i].y[0], 50.0f + 20.0f * (i / 3)) << spaceWidth;
                    }
                });
    }
}

TEST_F(FontTest, ShadowKindThreeDrawsTheShadowTwoUnitsRightAndDownFirst)
{
    GsFont* f = font(10);
    ASSERT_NE(f, nullptr);
    f->setPrintState(&state);
    state.setShadow(3);
    state.shadowColour = {1.0f, 0.0f, 0.0f, 1.0f};
    state.setColour({0.0f, 1.0f, 0.0f, 1.0f});
    const sys::HeadlessPresenter& shown =
        printed([&] { f->printAt(100.0f, 100.0f, 0.1f, "%c", 'B'); },
                [&](const std::vector<CapturedQuad>& quads)
                {
                    // The shadow is a quad of its own and comes first, so that the text is drawn
                    // over it.
                    ASSERT_EQ(quads.size(), 2u);
                    EXPECT_FLOAT_EQ(quads[0].x[0], 102.0f);
                    EXPECT_FLOAT_EQ(quads[0].y[0], 102.0f);
                    EXPECT_EQ(quads[0].colour, kRed);
                    EXPECT_FLOAT_EQ(quads[1].x[0], 100.0f);
                    EXPECT_FLOAT_EQ(quads[1].y[0], 100.0f);
                    EXPECT_EQ(quads[1].colour, kGreen);
                });
    // The text over its shadow; the shadow shows past it. Pixels are 10 units; the sheet is
    // resampled to a power of two, which softens its texels a little.
    EXPECT_EQ(mismatches(shown, 10, 10, 12, 11, kGreen, kSoftened), 0);
    EXPECT_EQ(mismatches(shown, 13, 11, 13, 12, kRed, kSoftened), 0);
    EXPECT_EQ(mismatches(shown, 11, 12, 12, 12, kRed, kSoftened), 0);
    // Printing the shadow uses another colour and offset, and must leave the caller's state as it
    // was.
    EXPECT_EQ(state.shadowKind, 3);
    EXPECT_EQ(state.colour, RcColour(0.0f, 1.0f, 0.0f, 1.0f));

    // Kinds 7 and 8 give the same offset. Kind 9 is stored as 0, while 12 is stored as it is but
    // has no offset.
    const struct
    {
        int32_t kind;
        float x, y;
        int32_t storedKind;
    } kinds[] = {{1, -2, 2, 1}, {2, -2, -2, 2}, {4, 2, -2, 4}, {5, -2, 0, 5}, {6, 2, 0, 6},
                 {7, 0, -2, 7}, {8, 0, -2, 8},  {9, 0, 0, 0},  {12, 0, 0, 12}};
    for (const auto& k : kinds)
    {
        state.setShadow(k.kind);
        EXPECT_EQ(state.shadowKind, k.storedKind);
        EXPECT_EQ(state.shadowOffsetX, k.x) << k.kind;
        EXPECT_EQ(state.shadowOffsetY, k.y) << k.kind;
    }
}

TEST_F(FontTest, TheClipCutsAGlyphAndItsTextureInProportion)
{
    GsFont* f = font(10);
    ASSERT_NE(f, nullptr);
    f->setPrintState(&state);
    state.clipEnabled = 1;
    const GsFontGlyph& b = *f->glyph('B');
    // The glyph's span in the sheet; dt is negative, since rows run from 1 down to 0. Expected
    // coordinates are given as shares of this span, so they do not depend on the glyph's place in
    // the sheet.
    const float ds = b.second.x - b.first.x;
    const float dt = b.second.y - b.first.y;
    // The third clip runs from 104 to 126 across and 104 to 116 down, so it keeps 4/30 to 26/30 of
    // the width and 4/20 to 16/20 of the height. The last two lie wholly beside the glyph and must
    // leave no quad at all.
    const struct
    {
        float cx, cy, cw, ch;
        bool drawn;
        float left, top, right, bottom;
        float s0, t0, s1, t1; // shares of the glyph's texture span
    } cases[] = {
        {0, 0, 640, 480, true, 100, 100, 130, 120, 0, 0, 1, 1},
        {110, 90, 100, 100, true, 110, 100, 130, 120, 1.0f / 3, 0, 1, 1},
        {104, 104, 22, 12, true, 104, 104, 126, 116, 4.0f / 30, 0.2f, 26.0f / 30, 0.8f},
        {200, 200, 10, 10, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 90, 480, false, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        state.clipX = c.cx;
        state.clipY = c.cy;
        state.clipWidth = c.cw;
        state.clipHeight = c.ch;
        const sys::HeadlessPresenter& shown =
            printed([&] { f->printAt(100.0f, 100.0f, 0.1f, "B"); },
                    [&](const std::vector<CapturedQuad>& quads)
                    {
                        ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u) << c.cx;
                        if (!c.drawn)
                            return;
                        const CapturedQuad& q = quads[0];
                        EXPECT_NEAR(q.x[0], c.left, 1e-3f);
                        EXPECT_NEAR(q.y[0], c.top, 1e-3f);
                        EXPECT_NEAR(q.x[3], c.right, 1e-3f);
                        EXPECT_NEAR(q.y[3], c.bottom, 1e-3f);
                        EXPECT_NEAR(q.texCoord[0].x, b.first.x + c.s0 * ds, 1e-5f);
                        // Quads carry the row coordinate negated, so the sign is turned back
                        // before comparing.
                        EXPECT_NEAR(-q.texCoord[0].y, b.first.y + c.t0 * dt, 1e-5f);
                        EXPECT_NEAR(q.texCoord[3].x, b.first.x + c.s1 * ds, 1e-5f);
                        EXPECT_NEAR(-q.texCoord[3].y, b.first.y + c.t1 * dt, 1e-5f);
                    });
        if (c.drawn)
        {
            // Pixels whose centres (at whole pixel coordinates) lie inside the cut rectangle
            // are lit, those a pixel away from it are black.
            const auto first = [](float edge) { return int(std::floor(edge / 10)) + 1; };
            const auto last = [](float edge) { return int(std::ceil(edge / 10)) - 1; };
            const int left = first(c.left), right = last(c.right);
            const int top = first(c.top), bottom = last(c.bottom);
            EXPECT_EQ(mismatches(shown, left, top, right, bottom, 0xFFFFFFFFu, kSoftened), 0);
            EXPECT_EQ(mismatches(shown, 0, 0, left - 2, kHeight - 1, kBlack), 0);
            EXPECT_EQ(mismatches(shown, right + 2, 0, kWidth - 1, kHeight - 1, kBlack), 0);
            EXPECT_EQ(mismatches(shown, 0, bottom + 2, kWidth - 1, kHeight - 1, kBlack), 0);
        }
    }
}

} // namespace

#include "base/BcDisplacementMap.h"
#include "base/BcMaths.h"

#include "ScriptTestSupport.h"
#include "tools/TgaWriter.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

class BcDisplacementMapTest : public ScriptTest
{
protected:
    // A map read from the lines of its block (without the braces around it).
    std::unique_ptr<BcDisplacementMap> mapOf(const std::string& lines, bool expectOk = true)
    {
        auto reader = script("{\n" + lines + "}\n");
        auto map = std::make_unique<BcDisplacementMap>("map");
        EXPECT_EQ(map->parse(*reader), expectOk) << lines;
        return map;
    }

    bool parses(const std::string& block)
    {
        auto reader = script(block);
        BcDisplacementMap map("map");
        return map.parse(*reader);
    }
};

// The lattice value of the noise grid: it depends on a + b only.
float lattice(int sum)
{
    return integerNoise(sum * 57);
}

TEST_F(BcDisplacementMapTest, FoldsOverflowByBounceWrapOrClamp)
{
    // Cells of base + offset 300, 600, -300, 100 and the bounds, with the default range
    // -255 ... 255.
    const std::string cells =
        "create data 7 1\n{\n300 600 -300 100 255 -255 -600\n}\nmanip const 0\n";
    const struct
    {
        const char* overflow;
        std::vector<int32_t> expected;
    } cases[] = {
        {"", {45, 165, -45, 100, 255, -255, -165}}, // bounce is the default
        {"overflow bounce\n", {45, 165, -45, 100, 255, -255, -165}},
        {"overflow WRAP\n", {45, -165, -45, 100, 255, -255, 165}},
        {"overflow clamp\n", {255, 255, -255, 100, 255, -255, -255}},
    };
    for (const auto& c : cases)
    {
        auto map = mapOf(cells + c.overflow);
        EXPECT_EQ(map->update(0.0f), 7);
        EXPECT_EQ(map->output(), c.expected) << c.overflow;
        EXPECT_EQ(map->baseGrid(), (std::vector<int32_t>{300, 600, -300, 100, 255, -255, -600}));
    }
}

TEST_F(BcDisplacementMapTest, TheOffsetEvaluatorMovesEveryCellAtTheGivenTime)
{
    auto map = mapOf("create data 2 2\n{\n0 100\n-100 200\n}\nmanip sin 0 100\nrange 0 250\n");
    ASSERT_NE(map->offsetEvaluator(), nullptr);
    // sin at 0.25 gives +100: 100, 200, 0, 300; 300 is one fold (odd) past the range of
    // 250, so it bounces back from the maximum: 250 - 50 = 200.
    EXPECT_EQ(map->update(0.25f), 4);
    EXPECT_EQ(map->output(), (std::vector<int32_t>{100, 200, 0, 200}));
    // At 0.75 it gives -100: -100 folds to 250 - 100 = 150.
    map->update(0.75f);
    EXPECT_EQ(map->output(), (std::vector<int32_t>{150, 0, 50, 100}));
}

TEST_F(BcDisplacementMapTest, ARangeWithoutRoomClamps)
{
    const struct
    {
        const char* range;
        std::vector<int32_t> expected;
    } cases[] = {
        {"range 5 5\n", {5, 5, 5}},
        {"range 10 5\n", {5, 5, 10}}, // above the maximum first, then below the minimum
    };
    for (const auto& c : cases)
    {
        auto map = mapOf(std::string("create data 3 1\n{\n300 7 -4\n}\nmanip const 0\n") + c.range +
                         "overflow bounce\n");
        map->update(1.0f);
        EXPECT_EQ(map->output(), c.expected) << c.range;
    }
}

TEST_F(BcDisplacementMapTest, ExtremeValuesStayInsideTheIntegers)
{
    auto map = mapOf("create data 2 1\n{\n99999999999 -99999999999\n}\n"
                     "manip const 1e30\nrange -2147483648 2147483647\noverflow wrap\n");
    EXPECT_EQ(map->baseGrid(), (std::vector<int32_t>{INT32_MAX, INT32_MIN}));
    map->update(0.0f);
    EXPECT_EQ(map->output(), (std::vector<int32_t>{INT32_MAX, INT32_MAX}));
}

TEST_F(BcDisplacementMapTest, WithoutAnOffsetEvaluatorTheGridNeverChanges)
{
    auto map = mapOf("create data 2 1\n{\n1 2\n}\n");
    EXPECT_EQ(map->update(3.0f), 0);
    EXPECT_FALSE(map->hasSeparateOutput());
    EXPECT_EQ(&map->output(), &map->baseGrid());
    EXPECT_EQ(map->output(), (std::vector<int32_t>{1, 2}));
}

TEST_F(BcDisplacementMapTest, DataGridsAreReadRowByRow)
{
    auto map = mapOf("create data 2 2\n{\n1 2\n3 4\n}\n");
    EXPECT_EQ(map->width(), 2);
    EXPECT_EQ(map->height(), 2);
    EXPECT_EQ(map->baseGrid(), (std::vector<int32_t>{1, 2, 3, 4}));
    // A later create replaces the grid and resizes a separate output with it.
    auto replaced = mapOf("create data 1 1\n{\n9\n}\nmanip inc\ncreate data 3 1\n{\n1 x 3\n}\n");
    EXPECT_EQ(replaced->baseGrid(), (std::vector<int32_t>{1, 0, 3}));
    EXPECT_EQ(replaced->output().size(), 3u);
    EXPECT_EQ(replaced->update(2.0f), 3);
    EXPECT_EQ(replaced->output(), (std::vector<int32_t>{3, 2, 5}));
    // A manip line before any grid works on the grid that comes later.
    auto early = mapOf("manip const 4\ncreate data 2 1\n{\n1 2\n}\n");
    EXPECT_EQ(early->update(0.0f), 2);
    EXPECT_EQ(early->output(), (std::vector<int32_t>{5, 6}));
}

TEST_F(BcDisplacementMapTest, MalformedBlocksFail)
{
    const char* cases[] = {
        "{\ncreate data 2 2\n{\n1 2 3\n4 5\n}\n}\n", // a row of three
        "{\ncreate data 2 2\n{\n1 2\n}\n}\n",        // a row missing
        "{\ncreate data 2 2\n{\n1 2\n3 4\n",         // the end of the file
        "{\ncreate data 2 2\n1 2\n3 4\n}\n",         // no opening line
        "{\ncreate data 0 2\n{\n}\n}\n",
        "{\ncreate data 2 -1\n{\n}\n}\n",
        "{\ncreate data 2\n{\n1 2\n}\n}\n",
        "{\ncreate noise 4 4 1 1\n}\n",
        "{\ncreate noise 0 4 1 1 1\n}\n",
        "{\ncreate noise 4 4 0 1 1\n}\n", // a scale of 0
        "{\ncreate noise 4 4 1 0 1\n}\n",
        "{\ncreate noise 4 4 1e-30 1 1\n}\n", // a lattice too large to count
        "{\ncreate noise 4 4 nan 1 1\n}\n",
        "{\ncreate noise 100000 100000 1 1 1\n}\n", // more cells than allowed
        "{\ncreate data 65536 65537\n{\n}\n}\n",    // 2^32 + 2^16 cells
        "{\ncreate pattern 1 1\n}\n",
        "{\nmanip\n}\n",
        "{\nmanip nosuchgraph\n}\n",
        "{\nrange 1\n}\n",
        "{\nrange 1 2 3\n}\n",
        "{\noverflow fold\n}\n",
        "{\noverflow\n}\n",
        "{\nscale 2\n}\n",
        "{\nrange 1 2\n",
        "[\nrange 1 2\n}\n",
    };
    for (const char* block : cases)
        EXPECT_FALSE(parses(block)) << block;
    EXPECT_TRUE(logged("BcDisplacementMap \"map\": 100000 x 100000 cells are more than the"));
    EXPECT_TRUE(logged("BcDisplacementMap \"map\": the noise scales 0 and 1 are out of range"));
}

TEST_F(BcDisplacementMapTest, BlockEndsAndDefaults)
{
    EXPECT_TRUE(parses(""));                      // the end of the file where the block should be
    EXPECT_TRUE(parses("{\n} trailing words\n")); // the closing line may carry more
    auto map = mapOf("");
    EXPECT_EQ(map->width(), 0);
    EXPECT_EQ(map->minimum(), -255);
    EXPECT_EQ(map->maximum(), 255);
    EXPECT_EQ(map->overflow(), BcDisplacementMap::kBounce);
    EXPECT_EQ(map->update(1.0f), 0);
}

TEST_F(BcDisplacementMapTest, NoiseAtLatticePointsIsTheSmoothedLatticeValue)
{
    // Scale 1: every cell sits on a lattice point (no blending); the lattice runs 0 ... 3 in
    // both directions and wraps around at its ends.
    auto map = mapOf("create noise 4 4 1 1 1000\n");
    ASSERT_EQ(map->baseGrid().size(), 16u);
    const auto cell = [&](int x, int y) { return map->baseGrid()[y * 4 + x]; };

    // Inside: S(1, 1) uses the lattice sums 0, 2, 2, 4 (corners), 1, 3, 1, 3 (sides) and 2.
    const float inside = (lattice(0) + lattice(2) + lattice(2) + lattice(4)) / 16.0f +
                         (lattice(1) + lattice(3) + lattice(1) + lattice(3)) / 8.0f +
                         lattice(2) / 4.0f;
    EXPECT_EQ(cell(1, 1), static_cast<int32_t>(1000.0f * inside));
    // At (0, 0) the neighbours at -1 wrap to 3.
    const float corner = (lattice(6) + lattice(4) + lattice(4) + lattice(2)) / 16.0f +
                         (lattice(3) + lattice(1) + lattice(3) + lattice(1)) / 8.0f +
                         lattice(0) / 4.0f;
    EXPECT_EQ(cell(0, 0), static_cast<int32_t>(1000.0f * corner));
    // At (3, 3) the neighbours at 4 wrap to 0.
    const float far = (lattice(4) + lattice(2) + lattice(2) + lattice(0)) / 16.0f +
                      (lattice(5) + lattice(3) + lattice(5) + lattice(3)) / 8.0f +
                      lattice(6) / 4.0f;
    EXPECT_EQ(cell(3, 3), static_cast<int32_t>(1000.0f * far));
    // Inner cells on one anti-diagonal share their value.
    EXPECT_EQ(cell(1, 2), cell(2, 1));
}

TEST_F(BcDisplacementMapTest, NoiseBetweenLatticePointsBlendsFromTheNearestPoint)
{
    // Width 4 at x scale 2: u = x / 2, the lattice runs 0 ... 1. One row: v = 0 throughout.
    auto map = mapOf("create noise 4 1 2 1 1000\n");
    // Smoothed values on a lattice of columns 0 ... 1 and the single row 0.
    const auto smoothed = [](int a)
    {
        const int am = a - 1 < 0 ? 1 : a - 1;
        const int ap = a + 1 > 1 ? 0 : a + 1;
        return (lattice(am) + lattice(ap) + lattice(am) + lattice(ap)) / 16.0 +
               (lattice(am) + lattice(ap) + lattice(a) + lattice(a)) / 8.0 + lattice(a) / 4.0;
    };
    // x = 1: u = 0.5 rounds to 0 (halves to even), half way to column 1.
    // x = 3: u = 1.5 rounds to 2 and blends half way to the next column, which lies past
    // the lattice's end and wraps to 0.
    const double expected[] = {1000.0 * smoothed(0), 1000.0 * (smoothed(0) + smoothed(1)) / 2.0,
                               1000.0 * smoothed(1), 1000.0 * (smoothed(2) + smoothed(0)) / 2.0};
    for (int x = 0; x < 4; ++x)
        EXPECT_NEAR(map->baseGrid()[x], expected[x], 1.0) << x;
}

// A 2 x 2 true-colour picture, top row first, whose four channels all differ per pixel:
// red 10 ... 13, green 20 ... 23, blue 30 ... 33, alpha 40 ... 43.
std::string fourChannelTga()
{
    tools::TgaFile file;
    file.width = 2;
    file.height = 2;
    file.pixelDepth = 32;
    file.descriptor = 0x28; // 8 alpha bits, top row first
    for (char i = 0; i < 4; ++i)
        file.pixelData += std::string{char(30 + i), char(20 + i), char(10 + i), char(40 + i)};
    return tools::writeTga(file);
}

TEST_F(BcDisplacementMapTest, ImageGridsTakeOneChannelOfEveryPixel)
{
    m_dir.write("ripple.tga", fourChannelTga());
    const struct
    {
        const char* channel;
        std::vector<int32_t> expected;
    } cases[] = {
        {"red", {10, 11, 12, 13}},
        {"Green", {20, 21, 22, 23}},
        {"blue", {30, 31, 32, 33}},
        {"ALPHA", {40, 41, 42, 43}},
    };
    for (const auto& c : cases)
    {
        auto map = mapOf(std::string("create image ripple.tga ") + c.channel + "\nmanip inc\n");
        EXPECT_EQ(map->width(), 2);
        EXPECT_EQ(map->height(), 2);
        EXPECT_EQ(map->baseGrid(), c.expected) << c.channel;
        EXPECT_EQ(map->update(5.0f), 4);
        EXPECT_EQ(map->output()[3], c.expected[3] + 5) << c.channel;
    }
}

TEST_F(BcDisplacementMapTest, ImagesAreReadAsTgaWhateverTheNameAndConvertedToBytes)
{
    // A colour-mapped picture of two pixels (indices 1 and 0) under a ".bmp" name.
    tools::TgaFile file;
    file.colourMapType = 1;
    file.imageType = 1;
    file.colourMapLength = 2;
    file.colourMapEntryBits = 24;
    file.colourMap = std::string{3, 2, 1, 6, 5, 4}; // B, G, R: (1, 2, 3) and (4, 5, 6)
    file.width = 2;
    file.height = 1;
    file.pixelDepth = 8;
    file.pixelData = std::string{1, 0};
    m_dir.write("mapped.bmp", tools::writeTga(file));
    auto map = mapOf("create image mapped.bmp red\n");
    EXPECT_EQ(map->baseGrid(), (std::vector<int32_t>{4, 1}));
}

TEST_F(BcDisplacementMapTest, UnreadableImagesAndUnknownChannelsFail)
{
    m_dir.write("ripple.tga", fourChannelTga());
    m_dir.write("broken.tga", "not a picture at all");
    const char* cases[] = {
        "{\ncreate image missing.tga red\n}\n",      "{\ncreate image broken.tga red\n}\n",
        "{\ncreate image ripple.tga purple\n}\n",    "{\ncreate image ripple.tga\n}\n",
        "{\ncreate image ripple.tga red extra\n}\n",
    };
    for (const char* block : cases)
        EXPECT_FALSE(parses(block)) << block;
    EXPECT_TRUE(logged("broken.tga")) << errorLog();
}

} // namespace

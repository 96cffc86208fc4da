/*
 * Exercises BcImage in memory, with no files involved. The tests build small pictures through
 * create, levelData and palette, run one operation such as convert, flipVertical or resample, and
 * read the outcome back as colours or raw bytes. Expected colours come from rgba(), whose layout
 * matches what pixelRgba returns and what a kRgba32 level stores. Several expected values are
 * exact results of truncating integer arithmetic, so a change of rounding or of the tap weights
 * shows up here.
 */
#include "base/BcImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace
{

// Red sits in the lowest byte and alpha in the highest, so on a little-endian machine the bytes in
// memory run R, G, B, A. Arguments must stay within 0 to 255: nothing is masked, and a red of 256
// would spill into green.
uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255)
{
    return r | g << 8 | b << 16 | a << 24;
}

// The colours go in row by row from the top. There must be no more than width * height of them,
// since the copy length comes from the vector and not from the level.
BcImage rgbaImage(uint32_t width, uint32_t height, const std::vector<uint32_t>& colours)
{
    BcImage image;
    image.create(width, height, true, BcImage::kRgba32);
    std::memcpy(image.levelData(0), colours.data(), colours.size() * 4);
    return image;
}

// For x below 32 and y below 128 the red and green values do not repeat, so every pixel has its
// own colour. The colour count of a 16 x 8 gradient, 128, rests on this.
std::vector<uint32_t> gradient(uint32_t width, uint32_t height)
{
    std::vector<uint32_t> out;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            out.push_back(rgba(x * 40 % 256, y * 50 % 256, (x * y * 7) % 256));
    return out;
}

TEST(BcImage, ANewImageHasNoPicture)
{
    BcImage image;
    EXPECT_EQ(image.pixelType(), -1);
    EXPECT_EQ(image.width(0), 0u);
    EXPECT_EQ(image.height(0), 0u);
    EXPECT_EQ(image.levelData(0), nullptr);
    EXPECT_EQ(image.rowBytes(0), 0u);
    EXPECT_EQ(image.levelBytes(3), 0u);
    EXPECT_TRUE(std::as_const(image).palette(0).empty());
    EXPECT_EQ(image.classId(), BcImage::staticClassId());
    EXPECT_EQ(image.parentClassId(), nullptr);
}

TEST(BcImage, LevelSizesByPixelType)
{
    // Rows carry no padding: 5 pixels take 20, 15, 10 or 5 bytes at 4, 3, 2 or 1 bytes a pixel.
    // With two pixels to a byte, widths 5 and 6 both need (width + 1) / 2 = 3. Type 7 is unknown,
    // yet create accepts and reports it, with rows of 0 bytes.
    const struct
    {
        int type;
        uint32_t width;
        std::size_t rowBytes;
        std::size_t paletteEntries;
    } cases[] = {{0, 5, 20, 0}, {1, 5, 15, 0}, {2, 5, 10, 0}, {3, 5, 5, 256},
                 {4, 5, 3, 16}, {4, 6, 3, 16}, {7, 5, 0, 0}};
    for (const auto& c : cases)
    {
        BcImage image;
        EXPECT_TRUE(image.create(c.width, 3, true, c.type));
        EXPECT_EQ(image.pixelType(), c.type);
        EXPECT_EQ(image.rowBytes(0), c.rowBytes) << c.type << " " << c.width;
        EXPECT_EQ(image.levelBytes(0), c.rowBytes * 3);
        EXPECT_EQ(image.palette(0).size(), c.paletteEntries);
        EXPECT_EQ(image.hasPalette(), c.paletteEntries != 0);
        image.clear();
        EXPECT_EQ(image.pixelType(), -1);
        EXPECT_EQ(image.levelCount(), 0u);
    }
}

TEST(BcImage, PixelColoursOfEveryType)
{
    BcImage words;
    words.create(2, 1, true, BcImage::kRgba1555);
    // Stored low byte first, the words are 0x801F and 0x001F. Both have red 31 in the low five
    // bits, which reads as 31 * 8 = 248; bit 15 alone decides between alpha 255 and 0.
    const uint8_t wordBytes[4] = {0x1F, 0x80, 0x1F, 0x00};
    std::memcpy(words.levelData(0), wordBytes, 4);
    EXPECT_EQ(words.pixelRgba(0, 0, 0), rgba(248, 0, 0, 255));
    EXPECT_EQ(words.pixelRgba(1, 0, 0), rgba(248, 0, 0, 0));

    BcImage rgb;
    rgb.create(1, 1, true, BcImage::kRgb24);
    const uint8_t rgbBytes[3] = {1, 2, 3};
    std::memcpy(rgb.levelData(0), rgbBytes, 3);
    EXPECT_EQ(rgb.pixelRgba(0, 0, 0), rgba(1, 2, 3, 255));

    // Type 4: the left pixel in the low nibble; an odd width uses (width + 1) / 2 bytes a row.
    BcImage nibbles;
    nibbles.create(3, 2, true, BcImage::kIndexed4);
    for (uint32_t i = 0; i < 16; ++i)
        nibbles.palette(0)[i] = rgba(i, i, i);
    // Row 0 is 0x21, 0x03, read as indices 1, 2, 3; row 1 is 0x54, 0x06, read as 4, 5, 6. The high
    // nibble of each row's second byte is padding, and the next row starts on a new byte.
    const uint8_t nibbleBytes[4] = {0x21, 0x03, 0x54, 0x06};
    std::memcpy(nibbles.levelData(0), nibbleBytes, 4);
    const uint32_t expected[6] = {1, 2, 3, 4, 5, 6};
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(nibbles.pixelRgba(i % 3, i / 3, 0), rgba(expected[i], expected[i], expected[i]));
    const std::vector<uint32_t> buffer = nibbles.rgbaBuffer(0);
    ASSERT_EQ(buffer.size(), 6u);
    EXPECT_EQ(buffer[5], rgba(6, 6, 6));
}

TEST(BcImage, ConvertToSixteenBitSetsBit15OnlyForOpaquePixels)
{
    BcImage image = rgbaImage(2, 1, {rgba(10, 20, 30, 254), rgba(10, 20, 30, 255)});
    EXPECT_TRUE(image.convert(BcImage::kRgba1555));
    EXPECT_EQ(image.pixelType(), BcImage::kRgba1555);
    const uint8_t* p = image.levelData(0);
    // Each channel loses its low three bits: 10, 20 and 30 become 1, 2 and 3, with red lowest.
    // Alpha 254 already counts as not opaque, so the first pixel leaves bit 15 clear.
    const uint32_t word = 1 | 2 << 5 | 3 << 10;
    EXPECT_EQ(p[0] | p[1] << 8, word);
    EXPECT_EQ(p[2] | p[3] << 8, word | 0x8000);
}

TEST(BcImage, ConvertToPaletteTypes)
{
    // All opaque: no transparent entry, the tail is opaque black.
    BcImage opaque = rgbaImage(3, 1, {rgba(9, 9, 9), rgba(200, 0, 0), rgba(9, 9, 9)});
    opaque.convert(BcImage::kIndexed8);
    ASSERT_EQ(opaque.palette(0).size(), 256u);
    EXPECT_EQ(opaque.pixelRgba(0, 0, 0), rgba(9, 9, 9));
    EXPECT_EQ(opaque.pixelRgba(1, 0, 0), rgba(200, 0, 0));
    for (std::size_t i = 2; i < 256; ++i)
        EXPECT_EQ(opaque.palette(0)[i], rgba(0, 0, 0, 255));

    // One translucent pixel: entry 0 is transparent black and the pixel takes it.
    BcImage translucent = rgbaImage(3, 1, {rgba(9, 9, 9), rgba(200, 0, 0, 17), rgba(1, 2, 3)});
    // The translucent red and its alpha of 17 are lost, because a pixel that is not opaque gets
    // index 0 whatever its colour. The opaque colours therefore have one entry fewer to share.
    translucent.convert(BcImage::kIndexed4);
    ASSERT_EQ(translucent.palette(0).size(), 16u);
    EXPECT_EQ(translucent.palette(0)[0], 0u);
    EXPECT_EQ(translucent.levelData(0)[0] >> 4, 0); // column 1, high nibble
    EXPECT_EQ(translucent.pixelRgba(0, 0, 0), rgba(9, 9, 9));
    EXPECT_EQ(translucent.pixelRgba(2, 0, 0), rgba(1, 2, 3));
    EXPECT_EQ(translucent.rowBytes(0), 2u);

    // Back to 32-bit: exact for few opaque colours.
    const std::vector<uint32_t> colours = gradient(5, 3);
    BcImage image = rgbaImage(5, 3, colours);
    // The 15 colours fit into 256 entries, so nothing has to be approximated on the way there and
    // back. Returning to 32-bit also has to drop the palette.
    image.convert(BcImage::kIndexed8);
    image.convert(BcImage::kRgba32);
    EXPECT_TRUE(image.palette(0).empty());
    EXPECT_EQ(image.rgbaBuffer(0), colours);
}

TEST(BcImage, ConvertReadsEveryLevelWithThePreviousType)
{
    BcImage image =
        rgbaImage(2, 2, {rgba(255, 0, 0), rgba(0, 255, 0), rgba(0, 0, 255), rgba(8, 8, 8)});
    image.allocateLevel(1, 1, true);
    std::memcpy(image.levelData(1), std::vector<uint32_t>{rgba(64, 128, 192, 9)}.data(), 4);
    // One type holds for the whole image, so both levels have to be decoded as 32-bit pixels
    // before the new type takes effect. The alpha of 9 in level 1 has no place in 24 bits and
    // reads back as 255.
    image.convert(BcImage::kRgb24);
    EXPECT_EQ(image.rowBytes(1), 3u);
    EXPECT_EQ(image.pixelRgba(1, 1, 0), rgba(8, 8, 8));
    EXPECT_EQ(image.pixelRgba(0, 0, 1), rgba(64, 128, 192, 255));
    EXPECT_TRUE(image.convert(9)); // unknown target: unchanged
    EXPECT_EQ(image.pixelType(), BcImage::kRgb24);
    EXPECT_TRUE(image.convert(BcImage::kRgb24));
}

TEST(BcImage, CountColoursAndTranslucency)
{
    EXPECT_EQ(rgbaImage(2, 2, std::vector<uint32_t>(4, rgba(1, 2, 3))).countColours(0), 1u);
    // The first two pixels differ in alpha only and still count as two colours, which together
    // with black makes 3.
    const BcImage mixed = rgbaImage(3, 1, {rgba(1, 2, 3), rgba(1, 2, 3, 0), rgba(0, 0, 0)});
    EXPECT_EQ(mixed.countColours(0), 3u);
    EXPECT_TRUE(mixed.hasTranslucency(0));
    EXPECT_FALSE(rgbaImage(1, 1, {rgba(5, 5, 5)}).hasTranslucency(0));
    EXPECT_EQ(rgbaImage(16, 8, gradient(16, 8)).countColours(0), 128u);
}

TEST(BcImage, FlipVerticalAndCopies)
{
    BcImage image = rgbaImage(1, 3, {rgba(1, 0, 0), rgba(2, 0, 0), rgba(3, 0, 0)});
    image.allocateLevel(1, 2, true);
    std::memcpy(image.levelData(1), std::vector<uint32_t>{rgba(7, 0, 0), rgba(8, 0, 0)}.data(), 8);
    // Levels are flipped separately, by their own height. With 3 rows the middle one stays in
    // place; with 2 rows they change places.
    image.flipVertical();
    EXPECT_EQ(image.rgbaBuffer(0),
              (std::vector<uint32_t>{rgba(3, 0, 0), rgba(2, 0, 0), rgba(1, 0, 0)}));
    EXPECT_EQ(image.rgbaBuffer(1), (std::vector<uint32_t>{rgba(8, 0, 0), rgba(7, 0, 0)}));

    BcImage copy(image);
    // Writing to the source after the copy was made shows that the two share no pixel memory: the
    // copy still has the 3 that the flip put on top.
    image.levelData(0)[0] = 99;
    EXPECT_EQ(copy.pixelRgba(0, 0, 0), rgba(3, 0, 0));
    EXPECT_EQ(copy.levelCount(), 2u);
    // An empty source is refused by copyFrom and leaves the two levels alone, and copying from
    // itself succeeds. Plain assignment differs: the empty image assigned below does empty the
    // target.
    EXPECT_FALSE(copy.copyFrom(BcImage()));
    EXPECT_EQ(copy.levelCount(), 2u);
    EXPECT_TRUE(copy.copyFrom(copy));
    copy = BcImage();
    EXPECT_EQ(copy.pixelType(), -1);
}

TEST(BcImage, ResampleUniformLevelsExactly)
{
    for (int type : {0, 1, 2})
    {
        BcImage image = rgbaImage(2, 2, std::vector<uint32_t>(4, rgba(200, 100, 8)));
        image.convert(type);
        ASSERT_TRUE(image.resample(0, 4, 4, 1.5f));
        EXPECT_EQ(image.width(0), 4u);
        EXPECT_EQ(image.height(0), 4u);
        // Type 2 keeps five bits a channel. 200 and 8 are multiples of 8 and survive, but 100
        // becomes 12 * 8 = 96 in the conversion, before any resampling.
        const uint32_t expected = image.pixelType() == 2 ? rgba(200, 96, 8) : rgba(200, 100, 8);
        EXPECT_EQ(image.rgbaBuffer(0), std::vector<uint32_t>(16, expected)) << type;
    }
}

TEST(BcImage, ResampleAStepEdgeWithTheQuadraticSplineTaps)
{
    // Columns 0 and 1 differ in red and blue; both rows are the same. Destination column i
    // is centred on source i / scale; taps K(c - j) mirrored at the edges, 16.16 weights.
    const uint32_t left = rgba(0, 40, 255);
    const uint32_t right = rgba(255, 40, 0);
    struct Case
    {
        uint32_t width;
        uint32_t height;
        std::vector<uint32_t> row;
    };
    // Results are cut, not rounded. Column 0 of the first case has red 0.25 * 255 = 63.75, stored
    // as 63, and blue 0.75 * 255 = 191.25, stored as 191. Green is 40 on both sides, so it shows
    // the weight sum directly: 40 when the sum is whole, 39 when it falls just short. Alpha goes
    // through the same weights, hence 254.
    const Case cases[] = {
        // 2 to 4: 0.75 s0 + 0.125 s1 + 0.125 s1 (the tap left of 0 mirrors to 1), then
        // 0.5 s0 + 0.5 s1, 0.125 s0 + 0.75 s1 + 0.125 s1, 0.5 s1 + 0.5 s1. The rows' weights
        // sum to 65536, so the vertical pass keeps the horizontal result.
        {4, 4, {rgba(63, 40, 191), rgba(127, 40, 127), rgba(223, 40, 31), rgba(255, 40, 0)}},
        // 2 to 7: weights that do not sum to 65536 darken flat areas by one; column 2 drops
        // a tap of weight 0.00255, below 1/256 (kept, its red would be 145).
        {7, 2,
         {rgba(63, 40, 191), rgba(84, 39, 170, 254), rgba(144, 39, 109, 254),
          rgba(202, 39, 52, 254), rgba(238, 39, 16, 254), rgba(254, 39, 0, 254),
          rgba(249, 39, 5, 254)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        BcImage image = rgbaImage(2, 2, {left, right, left, right});
        ASSERT_TRUE(image.resample(0, c.width, c.height, 1.5f));
        ASSERT_EQ(image.width(0), c.width);
        ASSERT_EQ(image.height(0), c.height);
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x)
                EXPECT_EQ(image.pixelRgba(x, y, 0), c.row[x]) << x << "," << y;
    }
}

TEST(BcImage, ResampleRefusals)
{
    BcImage image = rgbaImage(2, 2, gradient(2, 2));
    EXPECT_FALSE(image.resample(0, 0, 4, 1.5f));
    EXPECT_FALSE(image.resample(0, 4, 0, 1.5f));
    EXPECT_EQ(image.width(0), 2u);
    BcImage unknown;
    // The two kinds of refusal leave different states. A target side of 0 keeps the picture as it
    // was, while a pixel type that cannot be resampled empties the image.
    unknown.create(2, 2, true, 6);
    EXPECT_FALSE(unknown.resample(0, 4, 4, 1.5f));
    EXPECT_EQ(unknown.pixelType(), -1);
    EXPECT_EQ(unknown.levelCount(), 0u);
}

TEST(BcImage, ResampleStaysInsideTinySourcesAndLargeShrinks)
{
    // One source pixel, and shrinks by 64 and by 300, put taps more than a source length
    // outside the edges; the reads stay inside (the sanitizers watch the source buffer).
    BcImage single = rgbaImage(1, 1, {rgba(40, 80, 120)});
    ASSERT_TRUE(single.resample(0, 9, 7, 1.5f));
    for (uint32_t c : single.rgbaBuffer(0))
    {
        // The allowed error is a fifth of the value for both channels, 8 of 40 and 16 of 80, since
        // a shortfall in the weight sum scales them alike.
        EXPECT_NEAR(c & 255, 40, 8);
        EXPECT_NEAR((c >> 8) & 255, 80, 16);
    }
    // The weights are not renormalised: dropping the taps below 1/256 darkens large shrinks.
    BcImage wide = rgbaImage(256, 2, std::vector<uint32_t>(512, rgba(100, 100, 100)));
    ASSERT_TRUE(wide.resample(0, 4, 1, 3.0f));
    for (uint32_t c : wide.rgbaBuffer(0))
    {
        // Dropped taps can only take light away from a flat picture, so 100 is a hard upper limit;
        // the lower one tolerates a loss of a fifth.
        EXPECT_LE(c & 255, 100u);
        EXPECT_GE(c & 255, 80u);
    }
    BcImage tall = rgbaImage(1, 300, std::vector<uint32_t>(300, rgba(60, 60, 60)));
    ASSERT_TRUE(tall.resample(0, 1, 1, 1.5f));
    EXPECT_EQ(tall.width(0), 1u);
    EXPECT_EQ(tall.height(0), 1u);
}

TEST(BcImage, ResamplePaletteLevelsKeepTheirPalette)
{
    BcImage image;
    image.create(2, 2, true, BcImage::kIndexed4);
    std::vector<uint32_t>& palette = image.palette(0);
    palette[0] = rgba(255, 0, 0, 0); // the transparent twin of entry 1
    palette[1] = rgba(255, 0, 0);
    palette[2] = rgba(0, 0, 255);
    palette[3] = rgba(128, 0, 128);
    const uint8_t rows[2] = {0x21, 0x21}; // red, blue on both rows
    std::memcpy(image.levelData(0), rows, 2);
    // Taken as a copy because the name palette refers to the image's own table and cannot serve as
    // the expected value once resample has run.
    const std::vector<uint32_t> before = image.palette(0);
    ASSERT_TRUE(image.resample(0, 5, 1, 1.5f));
    EXPECT_EQ(image.palette(0), before);
    EXPECT_EQ(image.rowBytes(0), 3u);
    // Opaque red takes entry 1, not its transparent twin.
    const uint8_t* p = image.levelData(0);
    EXPECT_EQ(p[0] & 15, 1);
    EXPECT_EQ(image.pixelRgba(0, 0, 0), rgba(255, 0, 0));
    EXPECT_EQ(image.pixelRgba(4, 0, 0), rgba(0, 0, 255));

    // Only entries the pixels use are candidates, never the unused (black) tail.
    BcImage blend;
    blend.create(4, 1, true, BcImage::kIndexed4);
    blend.palette(0) = before;
    blend.levelData(0)[0] = 0x21; // red, blue
    blend.levelData(0)[1] = 0x33; // purple, purple
    ASSERT_TRUE(blend.resample(0, 8, 1, 1.5f));
    for (uint32_t x = 0; x < 8; ++x)
    {
        // Byte x / 2 holds the pixel, in its low nibble for even x and its high nibble for odd x:
        // pixel 5 is the high nibble of byte 2. Index 0 is ruled out as well as the tail, because
        // no source pixel uses it.
        const uint32_t index = (blend.levelData(0)[x / 2] >> ((x & 1) * 4)) & 15;
        EXPECT_TRUE(index >= 1 && index <= 3) << x;
    }
    // The half-and-half blend (127, 0, 127) of red and blue leaves every branch and is nearest
    // to purple.
    EXPECT_EQ(blend.pixelRgba(1, 0, 0), rgba(128, 0, 128));
    // Destination column 1 is centred on source 1 / 2, halfway between red and blue, whereas
    // column 0 is centred on red itself and stays red.
    EXPECT_EQ(blend.pixelRgba(0, 0, 0), rgba(255, 0, 0));

    // Transparent pixels keep the transparent entry.
    BcImage clear;
    clear.create(3, 3, true, BcImage::kIndexed8);
    clear.palette(0)[0] = rgba(255, 0, 0, 0);
    clear.palette(0)[7] = rgba(255, 0, 0, 255);
    clear.palette(0)[9] = rgba(10, 20, 30, 255);
    // No pixel was written, so the source counts on create having set the indices to 0. Entry 7
    // has the same red but is opaque; choosing it would make transparent areas visible.
    ASSERT_TRUE(clear.resample(0, 6, 6, 1.5f));
    EXPECT_EQ(std::vector<uint8_t>(clear.levelData(0), clear.levelData(0) + 36),
              std::vector<uint8_t>(36, 0));
    // The level is 6 x 6 by now, hence 36 bytes. Index 9 is opaque and the only one in use, so the
    // shrink has nothing else to choose.
    std::memset(clear.levelData(0), 9, 36);
    ASSERT_TRUE(clear.resample(0, 2, 2, 1.5f));
    EXPECT_EQ(std::vector<uint8_t>(clear.levelData(0), clear.levelData(0) + 4),
              std::vector<uint8_t>(4, 9));
}

TEST(BcImage, ResampleAllHalvesTheSizeLevelByLevel)
{
    BcImage image = rgbaImage(64, 64, std::vector<uint32_t>(64 * 64, rgba(1, 1, 1)));
    image.allocateLevel(32, 32, true);
    image.allocateLevel(16, 16, true);
    // The given size applies to level 0, and level n gets it shifted right by n: 256, 128, 64.
    EXPECT_TRUE(image.resampleAll(256, 256, 1.5f));
    EXPECT_EQ(image.width(0), 256u);
    EXPECT_EQ(image.width(1), 128u);
    EXPECT_EQ(image.height(2), 64u);

    BcImage small = rgbaImage(4, 4, gradient(4, 4));
    small.allocateLevel(2, 2, true);
    small.allocateLevel(1, 1, true);
    // A level whose halved size reaches 0 on either side keeps its old size and does not stop the
    // call. Level 2 would become 0 x 0 here and stays 1 pixel wide.
    small.resampleAll(2, 1, 1.5f);
    EXPECT_EQ(small.width(0), 2u);
    EXPECT_EQ(small.height(0), 1u);
    EXPECT_EQ(small.width(1), 2u); // 2 x 1 halved to 1 x 0: left as it was
    EXPECT_EQ(small.height(1), 2u);
    EXPECT_EQ(small.width(2), 1u);
}

} // namespace

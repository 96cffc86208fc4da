/*
 * Tests BMP reading and writing in BcImage. For reading, a BmpFile describes a bitmap field by
 * field, tools::writeBmp turns it into bytes, and the fixture stores them as a file for the image
 * to load. Writing is checked byte by byte for one small image and by round trips through the
 * pixel types. Pixel row 0 is the top of the picture, while a BMP with positive height stores the
 * bottom row first. Refused input must leave the image as it was.
 */
#include "base/BcImage.h"
#include "base/BcMemoryStream.h"
#include "tests/base/ImageFileTestSupport.h"
#include "tools/BmpWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using tools::BmpFile;

class BmpTest : public ImageFileTest
{
protected:
    // The rows are given in file order, so the first is the bottom of the picture when h is
    // positive and the top when it is negative. Each row holds raw pixel bytes without padding.
    static BmpFile sample(int32_t w, int32_t h, uint16_t bits, std::vector<std::string> rows)
    {
        BmpFile f;
        f.width = w;
        f.height = h;
        f.bitsPerPixel = bits;
        f.rows = std::move(rows);
        return f;
    }

    static uint32_t u32At(const std::string& s, std::size_t at)
    {
        uint32_t v;
        // Copying avoids a misaligned read, as fields such as the one at offset 2 do not start on
        // a multiple of four. The result matches the file's little-endian fields on a
        // little-endian machine.
        std::memcpy(&v, s.data() + at, 4);
        return v;
    }
};

TEST_F(BmpTest, TwentyFourBitRowsArePaddedAndStoredBottomUp)
{
    // 3 pixels wide: 9 bytes of B, G, R and 3 padding bytes a row; bottom row first.
    const std::string bmp = tools::writeBmp(
        sample(3, 2, 24,
               {bytes({1, 2, 3, 4, 5, 6, 7, 8, 9}), bytes({11, 12, 13, 14, 15, 16, 17, 18, 19})}));
    // The headers take 14 + 40 = 54 bytes and the two padded rows 2 * 12 = 24.
    ASSERT_EQ(bmp.size(), 54u + 24u);
    BcImage image;
    ASSERT_TRUE(image.load(file("a.bmp", bmp), -1));
    EXPECT_EQ(image.pixelType(), BcImage::kRgb24);
    // The first file row appears at y = 1, the bottom, and its bytes 1, 2, 3 are blue, green, red.
    EXPECT_EQ(image.pixelRgba(0, 1, 0), rgba(3, 2, 1));
    EXPECT_EQ(image.pixelRgba(2, 1, 0), rgba(9, 8, 7));
    EXPECT_EQ(image.pixelRgba(0, 0, 0), rgba(13, 12, 11));
    EXPECT_EQ(image.pixelRgba(2, 0, 0), rgba(19, 18, 17));

    // A negative height is a top-down bitmap.
    ASSERT_TRUE(image.readBmp(
        file("b.bmp", tools::writeBmp(sample(3, -2, 24,
                                             {bytes({1, 2, 3, 4, 5, 6, 7, 8, 9}),
                                              bytes({11, 12, 13, 14, 15, 16, 17, 18, 19})}))),
        -1));
    // The same rows with a negative height come out the other way up: the first is now y = 0.
    EXPECT_EQ(image.pixelRgba(0, 0, 0), rgba(3, 2, 1));
    EXPECT_EQ(image.pixelRgba(0, 1, 0), rgba(13, 12, 11));
}

TEST_F(BmpTest, EightBitPalettesHonourTheColoursUsed)
{
    // The second pixel uses index 5 although the file has just two colours, so the lookup depends
    // on how the rest of the palette is filled.
    BmpFile f = sample(2, 1, 8, {bytes({1, 5})});
    f.palette = {0xFF00FF, 0x102030};
    f.coloursUsed = 2;
    BcImage image;
    ASSERT_TRUE(image.readBmp(file("p.bmp", tools::writeBmp(f)), -1));
    EXPECT_EQ(image.pixelType(), BcImage::kIndexed8);
    ASSERT_EQ(image.palette(0).size(), 256u);
    // The magenta entry becomes transparent and takes the colour of entry 1 instead of keeping its
    // own.
    EXPECT_EQ(image.palette(0)[0], rgba(0x10, 0x20, 0x30, 0)); // magenta rule
    EXPECT_EQ(image.palette(0)[1], rgba(0x10, 0x20, 0x30));
    EXPECT_EQ(image.palette(0)[5], rgba(0, 0, 0)); // beyond the colours used: opaque black
    EXPECT_EQ(image.pixelRgba(1, 0, 0), rgba(0, 0, 0));
}

TEST_F(BmpTest, FourBitRowsSwapNibblesAndKeepOddWidths)
{
    // 3 pixels: the file keeps the left pixel in the high nibble.
    BmpFile f = sample(3, 2, 4, {bytes({0x12, 0x30}), bytes({0x45, 0x60})});
    for (uint32_t i = 0; i < 16; ++i)
        f.palette.push_back(i * 0x111111u);
    BcImage image;
    ASSERT_TRUE(image.readBmp(file("n.bmp", tools::writeBmp(f)), -1));
    EXPECT_EQ(image.pixelType(), BcImage::kIndexed4);
    // Three 4-bit pixels need a byte and a half, which rounds up to 2 bytes.
    EXPECT_EQ(image.rowBytes(0), 2u);
    const uint32_t bottom[3] = {1, 2, 3};
    const uint32_t top[3] = {4, 5, 6};
    for (uint32_t x = 0; x < 3; ++x)
    {
        EXPECT_EQ(image.pixelRgba(x, 1, 0), rgba(bottom[x] * 17, bottom[x] * 17, bottom[x] * 17));
        EXPECT_EQ(image.pixelRgba(x, 0, 0), rgba(top[x] * 17, top[x] * 17, top[x] * 17));
    }
}

TEST_F(BmpTest, RefusalsLeaveTheImageAsItWas)
{
    // Starts from a sound 2 x 2 bitmap with 6 bytes a row and lets the case change it, so the
    // refusal can be put down to that change.
    auto with = [](auto change)
    {
        BmpFile f;
        f.width = 2;
        f.height = 2;
        f.rows = {std::string(6, '\1'), std::string(6, '\2')};
        change(f);
        return tools::writeBmp(f);
    };
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The file name doubles as the text looked for in the log, tying each message to its own case.
    // "short.bmp" passes its length explicitly because the string holds zero bytes and would
    // otherwise end after "BM".
    const Case cases[] = {
        {"rle.bmp", with([](BmpFile& f) { f.compression = 1; }), "compressed"},
        {"bits32.bmp", with([](BmpFile& f) { f.bitsPerPixel = 32; }), "32 bits per pixel"},
        {"bits1.bmp", with([](BmpFile& f) { f.bitsPerPixel = 1; }), "1 bits per pixel"},
        {"type.bmp", with([](BmpFile& f) { f.type = 0x4D42 + 1; }), "not a BMP"},
        {"short.bmp", std::string("BM\0\0", 4), "header ends early"},
        {"width.bmp", with([](BmpFile& f) { f.width = -2; }), "not usable"},
        {"height.bmp", with([](BmpFile& f) { f.height = 0; }), "not usable"},
        {"huge.bmp", with([](BmpFile& f) { f.width = 100000; }), "larger than"},
        {"rows.bmp", with([](BmpFile& f) { f.rows.pop_back(); }), "ends early"},
        {"offset.bmp", with([](BmpFile& f) { f.pixelOffset = 4000; }), "ends early"},
        {"palette.bmp",
         with(
             [](BmpFile& f)
             {
                 f.bitsPerPixel = 8;
                 f.rows = {std::string(2, '\0'), std::string(2, '\0')};
                 // The pixel rows start right after the headers and are present, while 200 colours
                 // at 4 bytes each would need 800 bytes, so it is the palette that runs out.
                 f.pixelOffset = 54;
                 f.coloursUsed = 200;
             }),
         "ends early"},
    };
    for (const Case& c : cases)
    {
        // A known image of type kRgb24 and width 1; finding both unchanged afterwards shows that
        // the failed read did not touch it.
        BcImage image = marker();
        EXPECT_FALSE(image.readBmp(file(c.name, c.bytes), -1)) << c.name;
        EXPECT_EQ(image.pixelType(), BcImage::kRgb24) << c.name;
        EXPECT_EQ(image.width(0), 1u) << c.name;
        EXPECT_TRUE(logged(c.name, c.reason)) << c.name;
    }
}

TEST_F(BmpTest, WriterLayoutOfASmallImage)
{
    BcImage image;
    image.create(3, 1, true, BcImage::kRgba32);
    // The alpha values 4, 8 and 12 are there to show that they are dropped from the file.
    const uint32_t pixels[3] = {rgba(1, 2, 3, 4), rgba(5, 6, 7, 8), rgba(9, 10, 11, 12)};
    std::memcpy(image.levelData(0), pixels, 12);
    ASSERT_TRUE(image.writeBmp(pathOf("w.bmp")));
    const std::string written = readBack("w.bmp");
    // 54 header bytes plus one row of 9 bytes padded to 12.
    ASSERT_EQ(written.size(), 66u);
    EXPECT_EQ(written.substr(0, 2), "BM");
    // The offsets follow the BMP headers: 2 is the file size, 10 the start of the pixels, 14 the
    // size of the info header, 18 and 22 the width and height, and 38 the horizontal resolution in
    // pixels per metre.
    EXPECT_EQ(u32At(written, 2), 66u);
    EXPECT_EQ(u32At(written, 10), 54u);
    EXPECT_EQ(u32At(written, 14), 40u);
    EXPECT_EQ(u32At(written, 18), 3u);
    EXPECT_EQ(u32At(written, 22), 1u);
    EXPECT_EQ(u32At(written, 38), 2835u);
    EXPECT_EQ(written.substr(54), bytes({3, 2, 1, 7, 6, 5, 11, 10, 9, 0, 0, 0}));
}

TEST_F(BmpTest, WrittenImagesReadBackInEveryPixelType)
{
    // 3 x 2 pictures, odd width included, written and read again.
    for (int type = 0; type <= 4; ++type)
    {
        BcImage image;
        image.create(3, 2, true, BcImage::kRgba32);
        // The channels are multiples of 8, so a type that keeps just the top five bits of each
        // loses nothing. There are five different colours, few enough for a 16-entry palette.
        const uint32_t pixels[6] = {rgba(8, 16, 24),     rgba(200, 0, 8), rgba(0, 0, 0),
                                    rgba(248, 248, 248), rgba(8, 16, 24), rgba(64, 32, 16)};
        std::memcpy(image.levelData(0), pixels, sizeof pixels);
        image.convert(type);
        std::string name = "t";
        name += std::to_string(type);
        name += ".bmp";
        ASSERT_TRUE(image.writeBmp(pathOf(name))) << type;
        BcImage back;
        ASSERT_TRUE(back.readBmp(pathOf(name), -1)) << type;
        // Types 3 and 4 come back as themselves, while 0 to 2 are stored as 24-bit and return as
        // kRgb24.
        EXPECT_EQ(back.pixelType(), type >= 3 ? type : BcImage::kRgb24);
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < 3; ++x)
                EXPECT_EQ(back.pixelRgba(x, y, 0), pixels[y * 3 + x] | 0xFF000000u) << type;
    }
}

TEST_F(BmpTest, WriterRefusals)
{
    BcImage nothing;
    EXPECT_FALSE(nothing.writeBmp(pathOf("none.bmp")));
    // A caller cannot take the file's existence as proof of success; the return value has to be
    // checked.
    EXPECT_EQ(readBack("none.bmp"), ""); // created, but left empty
    BcImage image = marker();
    EXPECT_FALSE(image.writeBmp(pathOf("no/such/folder/x.bmp")));
    BcMemoryStream memory;
    ASSERT_TRUE(image.writeBmpStream(memory));
    // One pixel: 54 header bytes, 3 bytes of colour and 1 of padding.
    EXPECT_EQ(memory.bytes().size(), 58u);
}

} // namespace

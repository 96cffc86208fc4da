/*
 * Checks how BcImage reads TIM pictures. A test fills a TimFile, turns it into bytes with
 * tools::writeTim, stores them through the fixture's file() and hands the result to readTim or
 * load, then looks at the positions, pixel type, palette and pixels that come out. The first two
 * tests cover 4-bit, 8-bit and 16-bit data; the last one damages a good picture in several ways
 * and expects a refusal, a logged reason and an image that still has its earlier type.
 */
#include "base/BcImage.h"
#include "tests/base/ImageFileTestSupport.h"
#include "tools/TimWriter.h"

#include <gtest/gtest.h>

namespace
{

using tools::TimFile;

class TimTest : public ImageFileTest
{
};

TEST_F(TimTest, FourBitPicturesWithTheirColourTable)
{
    // Flags 8 is the colour table bit with pixel mode 0 (4 bits); 9 further down is the same bit
    // with mode 1 (8 bits), and 2 is 16 bits with no table.
    TimFile f;
    f.flags = 8;
    f.clutX = 320;
    f.clutY = 481;
    f.clutWidth = 16;
    f.clut = {0x0000, 0x8000, 0x7C1F, 0x801F};
    f.clut.resize(16, 0x03E0);
    f.imageX = 640;
    f.imageY = 2;
    f.imageWidthUnits = 1; // 4 pixels
    f.imageHeight = 2;
    f.pixels = bytes({0x10, 0x32, 0x33, 0x44});
    BcImage image;
    int positions[4] = {0, 0, 0, 0};
    ASSERT_TRUE(image.readTim(file("a.tim", tools::writeTim(f)), positions, -1));
    EXPECT_EQ(positions[0], 640);
    EXPECT_EQ(positions[1], 2);
    EXPECT_EQ(positions[2], 320);
    EXPECT_EQ(positions[3], 481);
    EXPECT_EQ(image.pixelType(), BcImage::kIndexed4);
    EXPECT_EQ(image.width(0), 4u);
    ASSERT_EQ(image.palette(0).size(), 16u);
    // Black turns the rule for bit 15 round: 0x0000 is see-through and 0x8000 is opaque, while for
    // another colour the set bit means see-through.
    EXPECT_EQ(image.palette(0)[0], rgba(0, 0, 0, 0));
    EXPECT_EQ(image.palette(0)[1], rgba(0, 0, 0, 255));
    EXPECT_EQ(image.palette(0)[2], rgba(248, 0, 248, 255)); // magenta is kept: no rule here
    EXPECT_EQ(image.palette(0)[3], rgba(248, 0, 0, 0));     // bit 15: see-through
    EXPECT_EQ(image.palette(0)[9], rgba(0, 248, 0, 255));
    // Pixel bytes are taken as they are: the left pixel in the low nibble.
    EXPECT_EQ(image.pixelRgba(0, 0, 0), rgba(0, 0, 0, 0));
    EXPECT_EQ(image.pixelRgba(1, 0, 0), rgba(0, 0, 0, 255));
    EXPECT_EQ(image.pixelRgba(3, 0, 0), rgba(248, 0, 0, 0));
}

TEST_F(TimTest, EightAndSixteenBitPictures)
{
    TimFile eight;
    eight.flags = 9;
    eight.clutWidth = 256;
    eight.clutHeight = 2; // 512 colours: the second row is skipped
    for (uint32_t i = 0; i < 512; ++i)
        eight.clut.push_back(static_cast<uint16_t>(0x8000 | (i & 31)));
    eight.imageWidthUnits = 2; // 4 pixels
    eight.imageHeight = 1;
    // Entry 255 has 255 & 31 = 31 and so the same red as entry 31, which is why the last two
    // pixels match.
    eight.pixels = bytes({0, 1, 31, 255});
    BcImage image;
    int positions[4];
    ASSERT_TRUE(image.load(file("e.tim", tools::writeTim(eight)), -1));
    EXPECT_EQ(image.pixelType(), BcImage::kIndexed8);
    EXPECT_EQ(image.pixelRgba(2, 0, 0), rgba(248, 0, 0, 0));
    EXPECT_EQ(image.pixelRgba(3, 0, 0), rgba(248, 0, 0, 0));

    // A short table leaves the rest of the palette zero.
    eight.clutWidth = 4;
    eight.clutHeight = 1;
    eight.clut.resize(4);
    ASSERT_TRUE(image.readTim(file("s.tim", tools::writeTim(eight)), positions, -1));
    EXPECT_EQ(image.pixelRgba(3, 0, 0), 0u);

    TimFile sixteen;
    sixteen.flags = 2;
    sixteen.imageWidthUnits = 2;
    sixteen.imageHeight = 1;
    // The pixels are little-endian words, 0x801F and 0x03E0. Here a set bit 15 gives alpha 255 and
    // a clear one 0, the opposite of the palette's coloured entries.
    sixteen.pixels = bytes({0x1F, 0x80, 0xE0, 0x03});
    ASSERT_TRUE(
        image.readTim(file("d.tim", tools::writeTim(sixteen)), positions, BcImage::kRgba32));
    EXPECT_EQ(image.pixelType(), BcImage::kRgba32);
    EXPECT_EQ(image.pixelRgba(0, 0, 0), rgba(248, 0, 0, 255));
    EXPECT_EQ(image.pixelRgba(1, 0, 0), rgba(0, 248, 0, 0));
}

TEST_F(TimTest, RefusalsLeaveTheImageAsItWas)
{
    TimFile good;
    good.flags = 9;
    good.clutWidth = 2;
    good.clut = {1, 2};
    good.imageWidthUnits = 1;
    good.imageHeight = 2;
    good.pixels = bytes({0, 1, 1, 0});
    // Changes a copy, so one case cannot leak into the next.
    auto with = [&](auto change)
    {
        TimFile f = good;
        change(f);
        return tools::writeTim(f);
    };
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The cuts follow the layout: 8 bytes of file header, 12 of table header, 4 of colours, 12 of
    // image header. Thus 22 ends after the first colour and 30 halfway through the image header.
    const Case cases[] = {
        {"flags3.tim", with([](TimFile& f) { f.flags = 3; }), "flags 3"},
        {"short.tim", bytes({0x10, 0, 0, 0, 9}), "header ends early"},
        {"clut.tim", tools::writeTim(good).substr(0, 22), "colour table ends early"},
        {"table.tim",
         with(
             [](TimFile& f)
             {
                 // 60000 x 60000 colours of two bytes are 7,200,000,000 bytes, more than 32 bits
                 // can count.
                 f.clutWidth = 60000;
                 f.clutHeight = 60000;
             }),
         "colour table ends early"},
        {"pixels.tim", with([](TimFile& f) { f.pixels.pop_back(); }), "pixel data ends early"},
        {"block.tim", tools::writeTim(good).substr(0, 30), "image block header"},
        {"empty.tim", with([](TimFile& f) { f.imageWidthUnits = 0; }), "not a size"},
        {"huge.tim", with([](TimFile& f) { f.imageWidthUnits = 9000; }), "not a size"},
    };
    for (const Case& c : cases)
    {
        BcImage image = marker();
        int positions[4] = {0, 0, 0, 0};
        EXPECT_FALSE(image.readTim(file(c.name, c.bytes), positions, -1)) << c.name;
        // A successful read of this data would give an indexed type, so kRgb24 shows that the
        // marker image was kept.
        EXPECT_EQ(image.pixelType(), BcImage::kRgb24) << c.name;
        EXPECT_TRUE(logged(c.name, c.reason)) << c.name;
    }
}

} // namespace

/*
 * Reads small PCX files back through BcImage and checks the outcome. The tests describe a picture
 * in a PcxFile, let tools::writePcx turn it into bytes, store those with the fixture's file() and
 * pass the result to load or readPcx. Accepted pictures are compared by pixel type and colour; the
 * table of refused ones must leave an empty image and a logged reason.
 */
#include "base/BcImage.h"
#include "tests/base/ImageFileTestSupport.h"
#include "tools/PcxWriter.h"

#include <gtest/gtest.h>

namespace
{

using tools::PcxFile;

class PcxTest : public ImageFileTest
{
protected:
    // The window starts at (10, 3) instead of the origin, so a reader has to compute max - min +
    // 1: for w = 3, xMax is 12 and the width 12 - 10 + 1. Both sizes must be at least 1, or the
    // maximum falls below the minimum.
    static PcxFile paletted(uint16_t w, uint16_t h, uint16_t bytesPerLine, const std::string& data)
    {
        PcxFile f;
        f.xMin = 10;
        f.xMax = static_cast<uint16_t>(10 + w - 1);
        f.yMin = 3;
        f.yMax = static_cast<uint16_t>(3 + h - 1);
        f.bytesPerLine = bytesPerLine;
        f.data = data;
        f.palette = {0xFF00FF, 0x112233, 0x445566, 0x778899, 0xAABBCC};
        return f;
    }
};

TEST_F(PcxTest, PalettedPicturesDropTheLinePadding)
{
    // 3 x 2 with 4 bytes a line: the fourth byte of each line is dropped.
    const std::string data =
        tools::encodePcxLine(bytes({1, 2, 2, 9})) + tools::encodePcxLine(bytes({4, 4, 4, 9}));
    BcImage image;
    ASSERT_TRUE(image.load(file("a.pcx", tools::writePcx(paletted(3, 2, 4, data))), -1));
    EXPECT_EQ(image.pixelType(), BcImage::kIndexed8);
    EXPECT_EQ(image.width(0), 3u);
    EXPECT_EQ(image.height(0), 2u);
    const std::vector<uint8_t> indices(image.levelData(0), image.levelData(0) + 6);
    EXPECT_EQ(indices, (std::vector<uint8_t>{1, 2, 2, 4, 4, 4}));
    // Entry 0 was written as magenta, 0xFF00FF. It comes back with the colour of entry 1,
    // 0x112233, and alpha 0.
    EXPECT_EQ(image.palette(0)[0], rgba(0x11, 0x22, 0x33, 0)); // magenta rule
    EXPECT_EQ(image.pixelRgba(0, 1, 0), rgba(0xAA, 0xBB, 0xCC));
}

TEST_F(PcxTest, TwentyFourBitPicturesInterleaveThreePlanes)
{
    // 3 pixels, 4 bytes a plane line: pixel x is (byte x, byte 4 + x, byte 8 + x).
    PcxFile f;
    f.xMax = 2;
    f.planes = 3;
    f.bytesPerLine = 4;
    f.data = bytes({1, 2, 3, 99, 11, 12, 13, 99, 21, 22, 23, 99});
    BcImage image;
    ASSERT_TRUE(image.readPcx(file("t.pcx", tools::writePcx(f)), -1));
    EXPECT_EQ(image.pixelType(), BcImage::kRgba32);
    EXPECT_EQ(image.pixelRgba(0, 0, 0), rgba(1, 11, 21));
    EXPECT_EQ(image.pixelRgba(2, 0, 0), rgba(3, 13, 23));

    // A run may continue from one plane into the next; a run of 0 adds nothing.
    f.data = bytes({0xC5, 7, 0xC0, 50, 8, 8, 8, 0xC4, 9});
    // The data decodes to 7 7 7 7, 7 8 8 8, 9 9 9 9. Pixel 0 takes bytes 0, 4 and 8, which gives
    // (7, 7, 9); pixel 1 takes bytes 1, 5 and 9.
    ASSERT_TRUE(image.readPcx(file("u.pcx", tools::writePcx(f)), BcImage::kRgb24));
    EXPECT_EQ(image.pixelType(), BcImage::kRgb24);
    EXPECT_EQ(image.pixelRgba(0, 0, 0), rgba(7, 7, 9));
    EXPECT_EQ(image.pixelRgba(1, 0, 0), rgba(7, 8, 9));
}

TEST_F(PcxTest, MalformedFilesAreRefusedWithALoggedReason)
{
    const std::string good = tools::encodePcxLine(bytes({1, 2, 3, 0}));
    // Every call damages a fresh copy of a readable 3 x 1 picture, so a case fails for its own
    // change alone.
    auto with = [&](auto change)
    {
        PcxFile f = paletted(3, 1, 4, good);
        change(f);
        return tools::writePcx(f);
    };
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"short.pcx", std::string(127, '\x0A'), "shorter than"},
        {"maker.pcx", with([](PcxFile& f) { f.manufacturer = 9; }), "not an 8-bit"},
        {"version.pcx", with([](PcxFile& f) { f.version = 4; }), "not an 8-bit"},
        {"encoding.pcx", with([](PcxFile& f) { f.encoding = 0; }), "not an 8-bit"},
        {"bits.pcx", with([](PcxFile& f) { f.bitsPerPixel = 4; }), "not an 8-bit"},
        {"width.pcx",
         with(
             [](PcxFile& f)
             {
                 f.xMax = 5;
                 f.xMin = 9;
             }),
         "not positive"},
        {"narrow.pcx", with([](PcxFile& f) { f.bytesPerLine = 2; }), "shorter than the width"},
        {"planes.pcx", with([](PcxFile& f) { f.palette.clear(); }), "1 planes"},
        {"run.pcx",
         with(
             [](PcxFile& f) {
                 // 0xC5 asks for 5 copies of the next byte, but a line here holds only 4.
                 f.data = bytes({0xC5, 1});
             }),
         "run goes past"},
        {"ends.pcx",
         with(
             [](PcxFile& f) {
                 f.data = bytes({1, 2});
             }),
         "ends early"},
        {"tall.pcx", with([](PcxFile& f) { f.yMax = 4000; }), "too short"},
        {"huge.pcx",
         with(
             [](PcxFile& f)
             {
                 f.xMax = 30000;
                 // Raised together with xMax; with 4 bytes a line the file would be refused as
                 // "shorter than the width" before its size counted.
                 f.bytesPerLine = 30000;
             }),
         "larger than"},
    };
    for (const Case& c : cases)
    {
        // A new image has type -1 anyway. Starting from one that holds a picture shows that the
        // refusal empties it.
        BcImage image = marker();
        EXPECT_FALSE(image.readPcx(file(c.name, c.bytes), -1)) << c.name;
        EXPECT_EQ(image.pixelType(), -1) << c.name;
        EXPECT_EQ(image.levelCount(), 0u) << c.name;
        EXPECT_TRUE(logged(c.name, c.reason)) << c.name;
    }
    // The run of 5 comes when only 4 bytes of the line are missing.
    PcxFile f;
    f.xMax = 3;
    f.planes = 3;
    f.bytesPerLine = 4;
    f.data = bytes({1, 2, 3, 4, 5, 6, 7, 8, 0xC5, 0});
    BcImage image;
    EXPECT_FALSE(image.readPcx(file("late.pcx", tools::writePcx(f)), -1));
}

} // namespace

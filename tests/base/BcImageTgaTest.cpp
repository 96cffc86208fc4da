/*
 * Covers reading TGA files into BcImage: pixel order, alpha handling, colour maps, run-length
 * packets and refusals. The tests fill a TgaFile, turn it into bytes with tools::writeTga and read
 * it from a file made by the fixture, through load or readTga. File pixels are stored blue first
 * and bottom row first unless the descriptor says otherwise, so the expected colours look reversed
 * against the input bytes. A type argument of -1 keeps the pixel type the reader chooses, and any
 * other value asks for a conversion after reading.
 */
#include "base/BcImage.h"
#include "tests/base/ImageFileTestSupport.h"
#include "tools/TgaWriter.h"

#include <gtest/gtest.h>

namespace
{

using tools::TgaFile;

class TgaTest : public ImageFileTest
{
protected:
    // A true-colour file of `depth` bits with the given file pixels (bottom row first).
    static TgaFile trueColour(uint16_t w, uint16_t h, uint8_t depth, const std::string& pixels)
    {
        TgaFile f;
        f.width = w;
        f.height = h;
        f.pixelDepth = depth;
        // The low four bits of the descriptor give the number of alpha bits, which has to suit the
        // depth: 8 for 32-bit pixels, 1 for 16-bit and 0 for 24-bit. The direction bits 16 and 32
        // stay clear, meaning left to right and bottom row first.
        f.descriptor = depth == 32 ? 8 : (depth == 16 ? 1 : 0);
        f.pixelData = pixels;
        return f;
    }
};

TEST_F(TgaTest, BottomUpTrueColourPutsTheFirstFileRowLast)
{
    // B, G, R per pixel; the file's first row is the picture's bottom row.
    const std::string pixels = bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    BcImage image;
    ASSERT_TRUE(image.load(file("a.tga", tools::writeTga(trueColour(2, 2, 24, pixels))), -1));
    EXPECT_EQ(image.pixelType(), BcImage::kRgba32);
    EXPECT_EQ(image.pixelRgba(0, 1, 0), rgba(3, 2, 1));
    EXPECT_EQ(image.pixelRgba(1, 1, 0), rgba(6, 5, 4));
    EXPECT_EQ(image.pixelRgba(0, 0, 0), rgba(9, 8, 7));

    // Top row first and right to left.
    TgaFile flipped = trueColour(2, 2, 24, pixels);
    // Bit 32 puts the first file row on top and bit 16 runs each row from right to left, so the
    // first file pixel lands at (1, 0).
    flipped.descriptor = 32 | 16;
    ASSERT_TRUE(image.readTga(file("b.tga", tools::writeTga(flipped)), -1));
    EXPECT_EQ(image.pixelRgba(1, 0, 0), rgba(3, 2, 1));
    EXPECT_EQ(image.pixelRgba(0, 0, 0), rgba(6, 5, 4));
    EXPECT_EQ(image.pixelRgba(1, 1, 0), rgba(9, 8, 7));
}

TEST_F(TgaTest, ExtensionsChooseTheReaderWithoutRegardToCase)
{
    // The same valid bytes are stored under each name, so a refusal below can only come from the
    // extension.
    const std::string tga = tools::writeTga(trueColour(1, 1, 24, bytes({1, 2, 3})));
    BcImage image;
    EXPECT_TRUE(image.load(file("UPPER.TGA", tga), -1));
    EXPECT_EQ(image.pixelRgba(0, 0, 0), rgba(3, 2, 1));
    EXPECT_FALSE(image.load(file("other.xyz", tga), -1));
    EXPECT_FALSE(image.load(file("noext", tga), -1));
    EXPECT_FALSE(image.load(pathOf("missing.tga"), -1));
}

TEST_F(TgaTest, AThirtyTwoBitAlphaThatNeverVariesIsDropped)
{
    BcImage image;
    ASSERT_TRUE(image.readTga(
        file("zero.tga", tools::writeTga(trueColour(2, 1, 32, bytes({1, 2, 3, 0, 4, 5, 6, 0})))),
        -1));
    // Both alpha bytes in the file are 0. Taken literally they would make the whole picture
    // invisible, so the pixels come out opaque. Once the values differ, as in the next file, they
    // are kept as stored.
    EXPECT_EQ(image.pixelRgba(0, 0, 0), rgba(3, 2, 1, 255));
    EXPECT_EQ(image.pixelRgba(1, 0, 0), rgba(6, 5, 4, 255));
    ASSERT_TRUE(image.readTga(
        file("mixed.tga", tools::writeTga(trueColour(2, 1, 32, bytes({1, 2, 3, 0, 4, 5, 6, 255})))),
        -1));
    EXPECT_EQ(image.pixelRgba(0, 0, 0), rgba(3, 2, 1, 0));
    EXPECT_EQ(image.pixelRgba(1, 0, 0), rgba(6, 5, 4, 255));
}

TEST_F(TgaTest, SixteenBitPixelsSwapRedAndBlue)
{
    // Blue 1, green 2, red 3: 0x0C41; then the same with the attribute bit.
    BcImage image;
    ASSERT_TRUE(image.readTga(
        file("w.tga", tools::writeTga(trueColour(2, 1, 16, bytes({0x41, 0x0C, 0x41, 0x0C})))), -1));
    EXPECT_EQ(image.pixelType(), BcImage::kRgba1555);
    // The file has red in the high bits, the image has it in the low ones, so 3 and 1 change
    // places. Neither pixel has its attribute bit set; as with 32-bit alpha, a bit that does not
    // vary is dropped and both become opaque.
    EXPECT_EQ(image.levelData(0)[0] | image.levelData(0)[1] << 8, 3 | 2 << 5 | 1 << 10 | 0x8000);
    EXPECT_EQ(image.pixelRgba(1, 0, 0), rgba(24, 16, 8, 255));

    ASSERT_TRUE(image.readTga(
        file("x.tga", tools::writeTga(trueColour(2, 1, 16, bytes({0x41, 0x0C, 0x41, 0x8C})))), -1));
    // Here the second word is 0x8C41, so the bit varies and is honoured: clear means transparent,
    // set means opaque.
    EXPECT_EQ(image.pixelRgba(0, 0, 0), rgba(24, 16, 8, 0));
    EXPECT_EQ(image.pixelRgba(1, 0, 0), rgba(24, 16, 8, 255));
}

TEST_F(TgaTest, ColourMapsOfEveryEntrySize)
{
    struct Case
    {
        uint8_t bits;
        std::string entries; // stored entries 0 ... 2, palette indices 2 ... 4
        uint32_t last;       // stored entry 2: palette index 4
    };
    // Entries are stored blue first, so 3, 2, 1 reads as (1, 2, 3). The last 16-bit word is
    // 0x041F: red 1 widens to 1 * 8 + 7 = 0x0F, blue 31 to 255, and green 0 stays 0 instead of
    // becoming 7.
    const Case cases[] = {
        {24, bytes({9, 9, 9, 30, 20, 10, 3, 2, 1}), rgba(1, 2, 3)},
        {32, bytes({9, 9, 9, 9, 30, 20, 10, 40, 3, 2, 1, 77}), rgba(1, 2, 3, 77)},
        // 16-bit words: red in bits 10-14; non-zero fields are widened with 7.
        {16, bytes({0, 0, 0, 0, 0x1F, 0x04}), rgba(0x0F, 0, 0xFF)},
    };
    for (const Case& c : cases)
    {
        TgaFile f;
        f.imageType = 1;
        f.colourMapType = 1;
        f.firstEntry = 2;
        f.colourMapLength = 3;
        f.colourMapEntryBits = c.bits;
        f.colourMap = c.entries;
        f.width = 2;
        f.height = 1;
        f.pixelDepth = 8;
        f.descriptor = 32;
        // Index 4 is the last stored entry, 2 + 2; index 1 lies below the first one and has to
        // read as 0 rather than as a neighbouring entry.
        f.pixelData = bytes({4, 1});
        BcImage image;
        ASSERT_TRUE(image.readTga(file("m.tga", tools::writeTga(f)), -1)) << int(c.bits);
        EXPECT_EQ(image.pixelType(), BcImage::kIndexed8);
        ASSERT_EQ(image.palette(0).size(), 256u);
        EXPECT_EQ(image.palette(0)[4], c.last) << int(c.bits);
        // Indices below the first entry and past the stored ones stay empty.
        EXPECT_EQ(image.palette(0)[1], 0u);
        EXPECT_EQ(image.palette(0)[5], 0u);
        // In the 16-bit case stored entry 1 is black, so only its opaque alpha tells it from a
        // palette slot that was never filled.
        EXPECT_NE(image.palette(0)[3], 0u);
        EXPECT_EQ(image.pixelRgba(0, 0, 0), c.last);
        EXPECT_EQ(image.pixelRgba(1, 0, 0), 0u);
    }
}

TEST_F(TgaTest, MagentaEntryZeroBecomesTransparent)
{
    TgaFile f;
    f.imageType = 1;
    f.colourMapType = 1;
    f.colourMapLength = 2;
    f.colourMapEntryBits = 24;
    f.colourMap = bytes({255, 0, 255, 30, 20, 10});
    f.width = f.height = 1;
    f.pixelDepth = 8;
    f.pixelData = bytes({0});
    BcImage image;
    ASSERT_TRUE(image.readTga(file("k.tga", tools::writeTga(f)), -1));
    // The transparent entry takes over the colour of entry 1, so the magenta itself is gone from
    // the palette.
    EXPECT_EQ(image.palette(0)[0], rgba(10, 20, 30, 0));
}

TEST_F(TgaTest, LongColourMapsFillOnly256Entries)
{
    TgaFile f;
    f.imageType = 1;
    f.colourMapType = 1;
    f.colourMapLength = 300;
    f.colourMapEntryBits = 24;
    // Blue counts up and wraps after 255, so entries 256 to 299 repeat the values 0 to 43. If they
    // overwrote the start of the table, or the table grew, the picture would no longer have
    // exactly 256 entries in file order.
    for (int i = 0; i < 300; ++i)
        f.colourMap += bytes({i & 255, 0, 0});
    f.width = f.height = 1;
    f.pixelDepth = 8;
    f.pixelData = bytes({255});
    BcImage image;
    ASSERT_TRUE(image.readTga(file("long.tga", tools::writeTga(f)), -1));
    EXPECT_EQ(image.palette(0).size(), 256u);
    EXPECT_EQ(image.pixelRgba(0, 0, 0), rgba(0, 0, 255));
}

TEST_F(TgaTest, RunLengthPacketsCrossRowsAndStopAtTheLastPixel)
{
    // 3 x 2, 24-bit: one repeat packet of 4 pixels crosses the row end, then a raw packet of
    // 2, then a repeat packet that runs past the last pixel.
    std::string data = bytes({0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9});
    // The low seven bits of a packet byte hold the count less one, and the top bit marks a repeat.
    // 0x83 repeats one pixel 4 times, filling the bottom row and (0, 0); 0x01 brings 2 separate
    // pixels for (1, 0) and (2, 0).
    TgaFile f = trueColour(3, 2, 24, data);
    f.imageType = 10;
    BcImage image;
    ASSERT_TRUE(image.readTga(file("r.tga", tools::writeTga(f)), -1));
    EXPECT_EQ(image.pixelRgba(0, 1, 0), rgba(3, 2, 1));
    EXPECT_EQ(image.pixelRgba(0, 0, 0), rgba(3, 2, 1));
    EXPECT_EQ(image.pixelRgba(1, 0, 0), rgba(6, 5, 4));
    EXPECT_EQ(image.pixelRgba(2, 0, 0), rgba(9, 8, 7));

    f.pixelData = bytes({0x85, 1, 2, 3, 0xFF, 9, 9, 9}); // 6 pixels, then an extra packet
    ASSERT_TRUE(image.readTga(file("r2.tga", tools::writeTga(f)), -1));
    f.pixelData = bytes({0xFF, 1, 2, 3}); // 128 pixels where 6 are wanted
    ASSERT_TRUE(image.readTga(file("r3.tga", tools::writeTga(f)), -1));
    // Surplus pixels are cut off and do not make the file fail: 6 of the 128 are used, and the
    // last one still has the packet's colour.
    EXPECT_EQ(image.pixelRgba(2, 0, 0), rgba(3, 2, 1));

    // The writer's encoding of a mapped picture reads back.
    TgaFile mapped;
    mapped.imageType = 9;
    mapped.colourMapType = 1;
    mapped.colourMapLength = 4;
    mapped.colourMapEntryBits = 24;
    mapped.colourMap = bytes({0, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0, 0});
    mapped.width = 5;
    mapped.height = 2;
    mapped.pixelDepth = 8;
    // With the top row first, the indices end up in file order, which lets the loop below compare
    // the level byte by byte. A row is 5 bytes without padding.
    mapped.descriptor = 32;
    const std::string indices = bytes({1, 1, 1, 2, 3, 3, 2, 1, 1, 1});
    mapped.pixelData = tools::encodeTgaRle(indices, 1);
    ASSERT_TRUE(image.readTga(file("m.tga", tools::writeTga(mapped)), -1));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(image.levelData(0)[i], indices[i]);
}

TEST_F(TgaTest, AConversionIsAppliedWhenAsked)
{
    BcImage image;
    // A single opaque colour fits into 16 entries, so the conversion keeps it exactly.
    ASSERT_TRUE(
        image.readTga(file("c.tga", tools::writeTga(trueColour(1, 1, 24, bytes({1, 2, 3})))),
                      BcImage::kIndexed4));
    EXPECT_EQ(image.pixelType(), BcImage::kIndexed4);
    EXPECT_EQ(image.pixelRgba(0, 0, 0), rgba(3, 2, 1));
}

TEST_F(TgaTest, MalformedFilesAreRefusedWithALoggedReason)
{
    auto with = [](auto change)
    {
        TgaFile f;
        f.width = 2;
        f.height = 2;
        f.pixelDepth = 24;
        // 2 x 2 pixels of 3 bytes are exactly 12, so shortening the data by one byte is enough for
        // the truncated case.
        f.pixelData = std::string(12, '\x10');
        change(f);
        return tools::writeTga(f);
    };
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"short.tga", std::string(17, '\0'), "shorter than"},
        {"zero.tga", with([](TgaFile& f) { f.width = 0; }), "width or height"},
        {"type3.tga", with([](TgaFile& f) { f.imageType = 3; }), "image type 3"},
        {"alpha16.tga",
         with(
             [](TgaFile& f)
             {
                 // A 16-bit pixel has room for one alpha bit only, so a descriptor that claims two
                 // contradicts the depth.
                 f.pixelDepth = 16;
                 f.descriptor = 2;
             }),
         "alpha bits"},
        {"alpha24.tga", with([](TgaFile& f) { f.descriptor = 8; }), "alpha bits"},
        {"depth8.tga", with([](TgaFile& f) { f.pixelDepth = 8; }), "8-bit pixels"},
        {"entry15.tga",
         with(
             [](TgaFile& f)
             {
                 // The entry size is checked even though the picture is true-colour and would
                 // never look anything up in the map.
                 f.colourMapType = 1;
                 f.colourMapEntryBits = 15;
             }),
         "15 bits"},
        {"nomap.tga", with([](TgaFile& f) { f.imageType = 1; }), "without a colour map"},
        {"mapend.tga",
         with(
             [](TgaFile& f)
             {
                 f.colourMapType = 1;
                 f.colourMapEntryBits = 24;
                 // At 3 bytes an entry the header promises 2700 bytes of map, far more than the
                 // file holds.
                 f.colourMapLength = 900;
             }),
         "colour map runs past"},
        {"truncated.tga", with([](TgaFile& f) { f.pixelData.resize(11); }), "ends early"},
        {"rleshort.tga",
         with(
             [](TgaFile& f)
             {
                 f.imageType = 10;
                 // 0x82 supplies 3 of the 4 pixels. The raw packet after it should bring the last
                 // one, but only 1 of its 3 bytes follows.
                 f.pixelData = bytes({0x82, 1, 2, 3, 0x00, 1});
             }),
         "ends early"},
        {"huge.tga", with([](TgaFile& f) { f.width = 20000; }), "larger than"},
        {"toomany.tga",
         with(
             [](TgaFile& f)
             {
                 // Both sides are well below the 20000 of the previous case, yet together they
                 // make 33,554,432 pixels, which shows that the product is limited too.
                 f.width = 8192;
                 f.height = 4096;
             }),
         "larger than"},
    };
    for (const Case& c : cases)
    {
        BcImage image = marker();
        EXPECT_FALSE(image.readTga(file(c.name, c.bytes), -1)) << c.name;
        EXPECT_EQ(image.pixelType(), -1) << c.name;
        EXPECT_EQ(image.levelCount(), 0u) << c.name;
        // All these reads return false, so matching the logged text is what proves that the
        // intended check refused the file.
        EXPECT_TRUE(logged(c.name, c.reason)) << c.name;
    }
}

} // namespace

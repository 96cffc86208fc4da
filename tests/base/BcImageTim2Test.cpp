/*
 * Tests the TIM2 reader of BcImage on files made by tools::writeTim2 from a Tim2File. The accepted
 * pictures cover colour tables of 16, 24 and 32 bits, tables stored in swizzled order, and direct
 * colour with mipmaps. Refusals come in two stages that leave different states: a bad file header
 * keeps the image as it was, while a fault found after that empties it.
 */
#include "base/BcImage.h"
#include "tests/base/ImageFileTestSupport.h"
#include "tools/Tim2Writer.h"

#include <gtest/gtest.h>

namespace
{

using tools::Tim2File;

class Tim2Test : public ImageFileTest
{
protected:
    // A 32-bit colour-table entry R, G, B, A.
    static std::string entry32(int r, int g, int b, int a) { return bytes({r, g, b, a}); }
};

TEST_F(Tim2Test, EightBitPicturesWithA32BitTable)
{
    Tim2File f;
    f.imageType = 5;
    f.clutType = 0x83; // 32-bit entries, stored in order
    f.clutColours = 256;
    f.width = 4;
    f.height = 2;
    f.levels = {bytes({0, 1, 2, 3, 3, 2, 1, 0})};
    // Alpha 0x80 is full opacity in this table. Values are doubled and held at 255, so 0x80
    // becomes 255, 0x40 becomes 0x80 and 0 stays 0. Entry 0 is magenta and therefore ends up with
    // entry 1's colour and alpha 0.
    f.clut = entry32(255, 0, 255, 0x80) + entry32(10, 20, 30, 0x80) + entry32(1, 2, 3, 0x40) +
             entry32(4, 5, 6, 0x00);
    for (int i = 4; i < 256; ++i)
        f.clut += entry32(i, i, i, 0x80);
    BcImage image;
    ASSERT_TRUE(image.load(file("a.tm2", tools::writeTim2(f)), -1));
    EXPECT_EQ(image.pixelType(), BcImage::kIndexed8);
    EXPECT_EQ(image.palette(0)[0], rgba(10, 20, 30, 0)); // magenta rule
    EXPECT_EQ(image.palette(0)[1], rgba(10, 20, 30, 255));
    EXPECT_EQ(image.palette(0)[2], rgba(1, 2, 3, 0x80));
    EXPECT_EQ(image.palette(0)[3], rgba(4, 5, 6, 0));
    EXPECT_EQ(image.pixelRgba(2, 0, 0), rgba(1, 2, 3, 0x80));
    EXPECT_EQ(image.palette(0)[200], rgba(200, 200, 200, 255));
}

TEST_F(Tim2Test, SwizzledTablesExchangeTheMiddleRunsOfEachBlock)
{
    Tim2File f;
    f.imageType = 5;
    f.clutType = 0x02; // 24-bit entries, bit 7 clear
    f.clutColours = 256;
    f.width = f.height = 1;
    f.levels = {bytes({0})};
    for (int i = 0; i < 256; ++i)
        f.clut += bytes({i, 0, 0});
    BcImage image;
    ASSERT_TRUE(image.readTim2(file("s.tm2", tools::writeTim2(f)), -1));
    // Stored entry i has red i, so the red found in a slot names the place it was read from.
    // Within each block of 32, entries 8 to 15 and 16 to 23 are exchanged while the outer runs
    // stay: slot 41 is 32 + 9 and comes from 32 + 17 = 49.
    const std::vector<uint32_t>& p = image.palette(0);
    EXPECT_EQ(p[7], rgba(7, 0, 0));
    EXPECT_EQ(p[8], rgba(16, 0, 0));
    EXPECT_EQ(p[16], rgba(8, 0, 0));
    EXPECT_EQ(p[24], rgba(24, 0, 0));
    EXPECT_EQ(p[32 + 9], rgba(32 + 17, 0, 0));
}

TEST_F(Tim2Test, FourBitPicturesReadTheirShortTableWithoutOverrunning)
{
    // Sixteen 16-bit colours; the reader's 256-entry table is filled with zeros past them.
    Tim2File f;
    f.imageType = 4;
    f.clutType = 0x81;
    f.clutColours = 16;
    f.width = 3; // odd: two bytes a row
    f.height = 2;
    // The low nibble is the left pixel, so row 0 has indices 1, 2, 15 and row 1 has 0, 1, 2. Index
    // 15 reaches the last colour of the short table.
    f.levels = {bytes({0x21, 0x0F, 0x10, 0x02})};
    // The words are black, red 0x001F and blue 0x7C00. The loop fills entries 3 to 14 with 0x801F,
    // and 0x03E0, green, becomes entry 15. Bit 15 works the other way round than in kRgba1555
    // pixels: here clear means opaque.
    f.clut = bytes({0x00, 0x00, 0x1F, 0x00, 0x00, 0x7C});
    while (f.clut.size() < 30)
        f.clut += bytes({0x1F, 0x80});
    f.clut += bytes({0xE0, 0x03});
    BcImage image;
    ASSERT_TRUE(image.readTim2(file("f.tm2", tools::writeTim2(f)), -1));
    EXPECT_EQ(image.pixelType(), BcImage::kIndexed4);
    ASSERT_EQ(image.palette(0).size(), 16u);
    EXPECT_EQ(image.pixelRgba(0, 0, 0), rgba(248, 0, 0, 255));
    EXPECT_EQ(image.pixelRgba(1, 0, 0), rgba(0, 0, 248, 255));
    EXPECT_EQ(image.pixelRgba(2, 0, 0), rgba(0, 248, 0, 255));
    EXPECT_EQ(image.pixelRgba(1, 1, 0), rgba(248, 0, 0, 255));
    EXPECT_EQ(image.palette(0)[3], rgba(248, 0, 0, 0)); // bit 15 set: transparent
}

TEST_F(Tim2Test, DirectColourPicturesWithMipmapsAndAlignment)
{
    struct Case
    {
        uint8_t imageType;
        int pixelType;
        std::size_t bytesPerPixel;
    };
    const Case cases[] = {
        {1, BcImage::kRgba1555, 2}, {2, BcImage::kRgb24, 3}, {3, BcImage::kRgba32, 4}};
    for (const Case& c : cases)
        for (bool aligned : {false, true})
        {
            Tim2File f;
            // The expectations are the same for both settings, so alignment may move the data but
            // must not change the picture.
            f.aligned = aligned;
            f.imageType = c.imageType;
            f.width = 4;
            f.height = 2;
            // 4 x 2 pixels, then 2 x 1, then one pixel for a level whose height works out as 0.
            // Every level has its own fill byte, so finding 0x22 at the start of level 1 shows
            // that exactly the bytes of level 0 were passed over.
            f.levels = {std::string(8 * c.bytesPerPixel, '\x11'),
                        std::string(2 * c.bytesPerPixel, '\x22'),
                        std::string(1 * c.bytesPerPixel, '\x33')};
            BcImage image;
            ASSERT_TRUE(image.readTim2(file("d.tm2", tools::writeTim2(f)), -1));
            EXPECT_EQ(image.pixelType(), c.pixelType);
            ASSERT_EQ(image.levelCount(), 3u);
            EXPECT_EQ(image.width(1), 2u);
            EXPECT_EQ(image.height(2), 0u); // 2 >> 2
            EXPECT_EQ(image.levelData(1)[0], 0x22);
            EXPECT_EQ(image.levelData(0)[0], 0x11);
        }
}

TEST_F(Tim2Test, RefusedFiles)
{
    Tim2File good;
    good.imageType = 3;
    good.width = good.height = 2;
    good.levels = {std::string(16, '\x01')};
    auto with = [&](auto change)
    {
        // The change is made to a copy, because good itself is used again below for the files that
        // are cut short.
        Tim2File f = good;
        change(f);
        return tools::writeTim2(f);
    };
    // The file header is refused before anything changes.
    for (const auto& [name, bytes] :
         std::vector<std::pair<std::string, std::string>>{
             {"two.tm2", with([](Tim2File& f) { f.pictureCount = 2; })},
             {"magic.tm2", "TIM3" + tools::writeTim2(good).substr(4)}})
    {
        BcImage image = marker();
        EXPECT_FALSE(image.readTim2(file(name, bytes), -1)) << name;
        // kRgb24 is the type the marker image already had, so its picture has survived the
        // refusal.
        EXPECT_EQ(image.pixelType(), BcImage::kRgb24) << name;
    }
    EXPECT_TRUE(logged("two.tm2", "2 pictures"));

    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Cut at 40 bytes the file stops inside the picture header; cut at 70 it gets past the header
    // but does not hold the 16 pixel bytes.
    const Case cases[] = {
        {"nomip.tm2", with([](Tim2File& f) { f.levels.clear(); }), "no mipmap"},
        {"type.tm2", with([](Tim2File& f) { f.imageType = 6; }), "image type 6"},
        {"pixels.tm2", tools::writeTim2(good).substr(0, 70), "pixel data ends early"},
        {"header.tm2", tools::writeTim2(good).substr(0, 40), "picture header ends early"},
        {"clut.tm2",
         with(
             [](Tim2File& f)
             {
                 f.imageType = 5;
                 // Four indices are just what 2 x 2 pixels need, so the pixel data is complete and
                 // the 100-byte table is the part that falls short.
                 f.levels = {std::string(4, '\0')};
                 f.clutColours = 256;
                 f.clut = std::string(100, '\0');
             }),
         "colour table ends early"},
        {"cluttype.tm2",
         with(
             [](Tim2File& f)
             {
                 f.imageType = 5;
                 f.levels = {std::string(4, '\0')};
                 f.clutType = 0x84;
                 // 1024 bytes are enough for 256 entries of 4 bytes, which leaves the unknown type
                 // as the reason for the refusal.
                 f.clut = std::string(1024, '\0');
             }),
         "colour-table type"},
        {"huge.tm2", with([](Tim2File& f) { f.width = 20000; }), "not a size"},
    };
    for (const Case& c : cases)
    {
        // These files pass the file header check, so unlike the two above they must leave type -1
        // behind instead of the marker's picture.
        BcImage image = marker();
        EXPECT_FALSE(image.readTim2(file(c.name, c.bytes), -1)) << c.name;
        EXPECT_EQ(image.pixelType(), -1) << c.name;
        EXPECT_TRUE(logged(c.name, c.reason)) << c.name;
    }
}

} // namespace

#include "base/BcColourQuantiser.h"
#include "base/BcImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace
{

uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255)
{
    return r | g << 8 | b << 16 | a << 24;
}

// A one-row type-0 picture of the given colours.
BcImage pictureOf(const std::vector<uint32_t>& colours)
{
    BcImage image;
    image.create(static_cast<uint32_t>(colours.size()), 1, true, BcImage::kRgba32);
    std::memcpy(image.levelData(0), colours.data(), colours.size() * 4);
    return image;
}

TEST(BcColourQuantiser, DistinctColoursKeepExactEntriesInTreeOrder)
{
    const BcImage image =
        pictureOf({rgba(255, 0, 0), rgba(0, 255, 0), rgba(0, 0, 255), rgba(255, 0, 0)});
    BcColourQuantiser q(256);
    ASSERT_TRUE(q.buildFromImage(image, 0));
    // Child order at the root is red bit x 4 + green bit x 2 + blue bit: blue, green, red.
    EXPECT_EQ(q.palette(),
              (std::vector<uint32_t>{rgba(0, 0, 255), rgba(0, 255, 0), rgba(255, 0, 0)}));
    EXPECT_EQ(q.indexOf(rgba(0, 0, 255)), 0u);
    EXPECT_EQ(q.indexOf(rgba(0, 255, 0)), 1u);
    EXPECT_EQ(q.indexOf(rgba(255, 0, 0)), 2u);
    // Alpha plays no part.
    EXPECT_EQ(q.indexOf(rgba(0, 255, 0, 3)), 1u);
}

TEST(BcColourQuantiser, BuildFromPaletteRefusesTooManyColours)
{
    std::vector<uint32_t> colours;
    for (uint32_t i = 0; i < 17; ++i)
        colours.push_back(rgba(i * 15, 0, 0));
    BcColourQuantiser tooSmall(16);
    EXPECT_FALSE(tooSmall.buildFromPalette(17, colours.data()));
    EXPECT_TRUE(tooSmall.palette().empty());
    BcColourQuantiser enough(17);
    ASSERT_TRUE(enough.buildFromPalette(17, colours.data()));
    EXPECT_EQ(enough.palette().size(), 17u);
    for (uint32_t i = 0; i < 17; ++i)
        EXPECT_EQ(enough.palette()[enough.indexOf(colours[i])], colours[i]);
}

TEST(BcColourQuantiser, MergedEntriesHoldTheAverageOfTheirColours)
{
    std::vector<uint32_t> colours;
    for (uint32_t i = 0; i < 300; ++i)
        colours.push_back(rgba((i * 37) & 255, (i * 91) & 255, (i * 13 + i / 7) & 255));
    const BcImage image = pictureOf(colours);
    for (uint32_t maximum : {256u, 255u, 16u, 15u})
    {
        BcColourQuantiser q(maximum);
        ASSERT_TRUE(q.buildFromImage(image, 0));
        ASSERT_LE(q.palette().size(), maximum);
        ASSERT_GE(q.palette().size(), maximum / 2);
        // Every colour belongs to the entry it indexes; each entry is the integer average of
        // the colours filed through it.
        std::map<uint32_t, std::vector<uint32_t>> groups;
        for (uint32_t c : colours)
            groups[q.indexOf(c)].push_back(c);
        EXPECT_EQ(groups.size(), q.palette().size());
        for (const auto& [index, members] : groups)
        {
            uint32_t sums[3] = {0, 0, 0};
            for (uint32_t c : members)
                for (int k = 0; k < 3; ++k)
                    sums[k] += (c >> (8 * k)) & 255;
            const uint32_t n = static_cast<uint32_t>(members.size());
            EXPECT_EQ(q.palette()[index], rgba(sums[0] / n, sums[1] / n, sums[2] / n)) << maximum;
        }
    }
}

// Hand-worked merges with room for three colours. (0,0,0) and (0,0,1) part at level 7 (blue
// bit 0), as do (2,0,0) and (3,0,0) (red bit 0); the two pairs part at level 6 (red bit 1). The
// fourth leaf makes one merge at level 7, of one of the two level-7 branches.
TEST(BcColourQuantiser, MergingTakesTheBusiestDeepestBranch)
{
    BcColourQuantiser q(3);
    ASSERT_TRUE(q.buildFromImage(
        pictureOf({rgba(0, 0, 0), rgba(0, 0, 0), rgba(0, 0, 1), rgba(2, 0, 0), rgba(3, 0, 0)}), 0));
    // The first pair went through three pixels, the second through two: the first merges,
    // (0 + 0 + 1) / 3 = 0 in blue.
    EXPECT_EQ(q.palette(),
              (std::vector<uint32_t>{rgba(0, 0, 0), rgba(2, 0, 0), rgba(3, 0, 0)}));
}

TEST(BcColourQuantiser, EqualBranchesMergeTheMostRecentlySplit)
{
    BcColourQuantiser q(3);
    ASSERT_TRUE(q.buildFromImage(
        pictureOf({rgba(0, 0, 0), rgba(0, 0, 1), rgba(2, 0, 0), rgba(3, 0, 0)}), 0));
    // Two pixels each: the second pair split last, so it merges, to (5 / 2, 0, 0).
    EXPECT_EQ(q.palette(),
              (std::vector<uint32_t>{rgba(0, 0, 0), rgba(0, 0, 1), rgba(2, 0, 0)}));
}

TEST(BcColourQuantiser, AMergeHighInTheTreeLowersTheDepthLimit)
{
    // The first four colours part at level 1 (bit 6) below one level-1 node, which merges
    // when the fourth arrives: the depth limit becomes 2. The last two colours then go down
    // only to level 2, where they share a leaf although their blue bit 0 differs.
    BcColourQuantiser q(3);
    ASSERT_TRUE(q.buildFromImage(pictureOf({rgba(0, 0, 0), rgba(64, 0, 0), rgba(0, 0, 64),
                                            rgba(0, 64, 0), rgba(128, 0, 0), rgba(128, 0, 1)}),
                                 0));
    EXPECT_EQ(q.palette(), (std::vector<uint32_t>{rgba(16, 16, 16), rgba(128, 0, 0)}));
    EXPECT_EQ(q.indexOf(rgba(64, 0, 0)), 0u);
    EXPECT_EQ(q.indexOf(rgba(128, 0, 1)), 1u);
}

TEST(BcColourQuantiser, AnUnfiledColourTakesTheNearestLeafBelowWhereItsBranchEnds)
{
    // P = (255, 0, 200) follows X's and Y's branch for one level and then leaves it. W is
    // nearer to P than either, but lies in another branch from the root on.
    const uint32_t x = rgba(200, 0, 128);
    const uint32_t y = rgba(192, 0, 160);
    const uint32_t w = rgba(255, 0, 127);
    const uint32_t z = rgba(0, 0, 200);
    const std::vector<uint32_t> colours{x, y, w, z};
    BcColourQuantiser q(256);
    ASSERT_TRUE(q.buildFromPalette(4, colours.data()));
    EXPECT_EQ(q.palette()[q.indexOf(rgba(255, 0, 200))], y);

    // Pure blue against a palette of reds: every leaf is a candidate from the root.
    const std::vector<uint32_t> reds{rgba(255, 0, 0), rgba(200, 0, 0), rgba(90, 0, 0)};
    BcColourQuantiser r(256);
    ASSERT_TRUE(r.buildFromImage(pictureOf(reds), 0));
    EXPECT_EQ(r.palette()[r.indexOf(rgba(0, 0, 255))], rgba(90, 0, 0));
}

TEST(BcColourQuantiser, AskingBeforeABuildAnswersZero)
{
    const BcColourQuantiser q(16);
    EXPECT_EQ(q.indexOf(rgba(1, 2, 3)), 0u);
    EXPECT_TRUE(q.palette().empty());
}

} // namespace

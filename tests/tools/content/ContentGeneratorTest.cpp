/*
 * Checks the content generator at two levels. The first tests compare whole trees of files: one
 * written by the separate program, or shared from the run's generation, against one written in
 * this process, and then a generation that has to fail. The others draw the board texture in
 * memory and hold its texels against the scoring of the game's Dartboard, so picture and rules
 * agree on where each bed lies.
 */
#include "game/match/Dartboard.h"
#include "tests/support/GameProgram.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tools/content/ContentBoard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>

namespace
{

using content::ContentBoard;
using content::ContentImage;

// Runs the generator program into `folder`; true when it succeeded.
bool runGenerator(const std::string& folder)
{
    // The quotes keep a path with spaces as one argument. Standard output is dropped, while error
    // output still reaches the test log.
    std::string command = "\"";
    command += contentProgramPath();
    command += "\" \"";
    command += folder;
    command += "\" >/dev/null";
    return std::system(command.c_str()) == 0;
}

// A tree the program wrote: the run's generation when the tests have one, else a new one in
// `scratch`.
std::string programTree(const TempDirectory& scratch)
{
    const std::string shared = GeneratedContent::runGeneration();
    if (!shared.empty())
        return shared;
    // An empty string stands for a failed run, which the caller has to check before it walks the
    // tree.
    return runGenerator(scratch.path() + "/data") ? scratch.path() + "/data" : std::string();
}

// Every file below `root` and its bytes (the mark of a finished generation aside).
std::map<std::string, std::string> filesBelow(const std::string& root)
{
    std::map<std::string, std::string> files;
    // Keys are paths relative to the root, so trees in different places can be compared name by
    // name.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().filename() != ".complete")
            files[std::filesystem::relative(entry.path(), root).string()] =
                GeneratedContent::readFile(entry.path().string());
    return files;
}

// The program and a generation in this process (another process, another heap) write the
// same tree, byte for byte: the generation depends on nothing but its code.
TEST(ContentGenerator, TheProgramAndTheLibraryWriteTheSameTree)
{
    TempDirectory folder;
    content::ContentOutput inProcess(folder.path() + "/library");
    ASSERT_TRUE(content::ContentGenerator::generate(inProcess));
    const std::string tree = programTree(folder);
    ASSERT_FALSE(tree.empty());
    const auto a = filesBelow(tree);
    const auto b = filesBelow(folder.path() + "/library");
    // Without a floor on the count, two equally truncated trees would pass as equal.
    EXPECT_GT(a.size(), 700u);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(a.size(), inProcess.files().size());
    // With equal sizes, finding each name of one map in the other proves both name sets identical,
    // so one pass is enough.
    for (const auto& [name, bytes] : a)
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(b.count(name), 1u);
        EXPECT_FALSE(bytes.empty());
        EXPECT_TRUE(bytes == b.at(name));
    }
}

TEST(ContentGenerator, AnUnwritableFolderFailsTheGeneration)
{
    TempDirectory folder;
    // A regular file stands where a parent folder is needed, so creating the output fails whatever
    // rights the user has.
    const std::string blocker = folder.write("file", "not a folder");
    content::ContentOutput out(blocker + "/inside");
    EXPECT_FALSE(content::ContentGenerator::generate(out));
    EXPECT_FALSE(out.ok());
}

TEST(ContentBoardTexture, EveryTexelClearOfAnEdgeHasTheColourOfItsBed)
{
    const Dartboard board;
    const BcVector3 centre = board.faceCentre();
    const ContentImage image = ContentBoard::draw();
    ASSERT_EQ(image.width(), ContentBoard::kSize);
    const double texel = 2.0 * ContentBoard::kHalfWidth / ContentBoard::kSize;
    int checked = 0, wrong = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column)
        {
            double dx = 0.0, dy = 0.0;
            ContentBoard::texelOffset(column, row, dx, dy);
            // A texel less than one texel's width from an edge can cover two beds, so a single
            // score would not settle its colour.
            if (distanceToBedEdge(dx, dy) < texel)
                continue;
            int32_t number = 0, multiplier = 0;
            board.scoreAt(centre.x + static_cast<float>(dx), centre.y + static_cast<float>(dy),
                          centre.z, number, multiplier);
            ++checked;
            // Each mismatch is counted, but only the first four are reported: the fifth makes
            // ++wrong equal 5 and the condition false.
            if (image.at(column, row) != ContentBoard::bedColour(number, multiplier) && ++wrong < 5)
                ADD_FAILURE() << "texel " << column << "," << row << " scores " << number << "x"
                              << multiplier;
        }
    EXPECT_EQ(wrong, 0);
    // Over half of the texels must have been compared, or the skipping above could leave the test
    // with little to prove.
    EXPECT_GT(checked, ContentBoard::kSize * ContentBoard::kSize / 2);
}

TEST(ContentBoardTexture, BedsAlternateAsOnATournamentBoard)
{
    const struct
    {
        int number, multiplier;
        uint32_t colour;
    } cases[] = {
        {20, 1, 0xFF1A1A1Au}, {20, 3, 0xFFC41E2Au}, {1, 1, 0xFFEADCB4u}, {1, 2, 0xFF1E8A3Cu},
        {6, 1, 0xFFEADCB4u},  {11, 2, 0xFF1E8A3Cu}, {3, 1, 0xFF1A1A1Au}, {50, 1, 0xFFC41E2Au}, {25, 1, 0xFF1E8A3Cu},
        {-1, -1, ContentBoard::kSurround},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(ContentBoard::bedColour(c.number, c.multiplier), c.colour);
    }
    // As the thrower sees it: the 20 at the top, the 6 to the right, the 3 at the bottom.
    const ContentImage image = ContentBoard::draw();
    const int middle = ContentBoard::kSize / 2;
    // 13.6 / 45 is about 0.302 of the image's width, a radius at which the single beds are
    // expected.
    const int quarter = static_cast<int>(ContentBoard::kSize * (13.6 / 45.0));
    EXPECT_EQ(image.at(middle, middle - quarter), ContentBoard::bedColour(20, 1));
    EXPECT_EQ(image.at(middle + quarter, middle), ContentBoard::bedColour(6, 1));
    EXPECT_EQ(image.at(middle, middle + quarter), ContentBoard::bedColour(3, 1));
    EXPECT_EQ(image.at(middle, middle), ContentBoard::bedColour(50, 1));
}

} // namespace

/*
 * Tests the digest, the PNG round trip, the side-by-side picture, the list's format and whole runs
 * of checks, on generated pictures instead of real screens. Pictures come from pattern(), which
 * gives the same pixels for the same size and seed, and touched(), which alters one bit. The
 * ReferenceRuns fixture plays whole runs against a list and a picture folder of its own: a test
 * usually records frames with an updating run, changes a frame or the files, and looks at what a
 * plain run then reports. The tests with threads cover several runs sharing one list and one
 * store.
 */
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/FramePicture.h"
#include "tests/tools/content/ReferenceFrames.h"
#include "tests/tools/content/Sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// A picture whose every pixel follows from `seed`; the top byte varies too, which nothing
// should read.
FramePicture pattern(uint32_t width, uint32_t height, uint32_t seed)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    // Unsigned arithmetic wraps modulo 2^32, so the sequence is well defined and the digests come
    // out the same in each run.
    uint32_t state = seed * 2654435761u + 1;
    for (uint32_t& pixel : pixels)
    {
        state = state * 1664525u + 1013904223u;
        pixel = state;
    }
    return FramePicture(width, height, std::move(pixels));
}

// The same picture with one pixel's colour changed in its lowest bit.
FramePicture touched(const FramePicture& picture, uint32_t x, uint32_t y)
{
    std::vector<uint32_t> pixels;
    // Pixels are pushed row by row from the top. Flipping bit 0 alters only blue, by one step, the
    // smallest change a digest has to notice; a position outside the picture would change nothing.
    for (uint32_t row = 0; row < picture.height(); ++row)
        for (uint32_t column = 0; column < picture.width(); ++column)
            pixels.push_back(picture.colour(column, row) ^ (column == x && row == y ? 1u : 0u));
    return FramePicture(picture.width(), picture.height(), std::move(pixels));
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so a missing list looks like an empty one.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string sha256(const std::string& bytes)
{
    Sha256 sha;
    sha.add(bytes.data(), bytes.size());
    return sha.hex();
}

// ---- SHA-256

TEST(Sha256, GivesTheStandardsExampleDigests)
{
    // The cases differ in how the padding falls, a marker byte and an 8-byte length after the
    // message. The 56-byte message needs 56 + 1 + 8 = 65 bytes and so spills into a second 64-byte
    // block; the million bytes fill exactly 15625 blocks, leaving the padding a block of its own.
    const struct
    {
        std::string message;
        const char* digest;
    } kCases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(sha256(c.message), c.digest) << c.message.size() << " bytes";
}

TEST(Sha256, PiecesOfAnySizeGiveTheDigestOfTheWhole)
{
    std::string message;
    // As 7 is odd, the bytes repeat only after 256 steps, so a piece hashed twice or out of place
    // would show. Zero bytes and bytes above 127 are among them.
    for (int i = 0; i < 300; ++i)
        message.push_back(static_cast<char>(i * 7));
    const std::string whole = sha256(message);
    // The sizes lie around the 64-byte block: 55 is the most that leaves room for the padding, 56
    // the first that does not, and 63 to 65 stop short of, meet and cross the edge. With 299 a
    // single byte is left for the last call.
    for (size_t piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 128u, 299u})
    {
        Sha256 sha;
        for (size_t at = 0; at < message.size(); at += piece)
            sha.add(message.data() + at, std::min(piece, message.size() - at));
        EXPECT_EQ(sha.hex(), whole) << "pieces of " << piece;
    }
}

// ---- Frame pictures

TEST(FramePicture, TheDigestIsThatOfThePictureAsAPpmFile)
{
    TempDirectory folder;
    const FramePicture picture = pattern(5, 3, 1);
    // Built by hand here, so the test fixes the exact bytes the digest covers: this header, then
    // three bytes a pixel, 15 + 45 in all for 5 x 3.
    std::string ppm = "P6\n5 3\n255\n";
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            for (int shift : {16, 8, 0})
                ppm.push_back(static_cast<char>(picture.colour(x, y) >> shift));
    const std::string path = folder.write("frame.ppm", ppm);
    // Another tool's digest of that file.
    std::string command = "sha256sum '" + path + "'";
    FILE* tool = popen(command.c_str(), "r");
    ASSERT_NE(tool, nullptr);
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, tool) != nullptr;
    const int status = pclose(tool);
    // popen() starts a shell, which succeeds even when the tool is absent; that shows only in the
    // missing output or the exit status. The test is then skipped, as it has nothing to compare
    // with.
    if (!read || status != 0)
        GTEST_SKIP() << "sha256sum did not run";
    // The tool prints the 64 hex digits first and the file's name after them.
    EXPECT_EQ(std::string(line).substr(0, 64), picture.digest());
}

TEST(FramePicture, TheDigestFollowsEveryShownBitAndTheSizeAndNothingElse)
{
    const FramePicture base = pattern(4, 6, 2);
    std::vector<uint32_t> samePixels;
    std::vector<uint32_t> otherTop;
    for (uint32_t y = 0; y < 6; ++y)
        for (uint32_t x = 0; x < 4; ++x)
        {
            samePixels.push_back(base.colour(x, y));
            // Sets bits only above the 24 that hold red, green and blue.
            otherTop.push_back(base.colour(x, y) | 0x5A000000u);
        }
    // All three shapes hold 24 pixels, so for the last two cases the pixel bytes are the same and
    // only the size can make the digest differ. The first and last pixel are touched to show that
    // neither end is left out.
    const struct
    {
        const char* what;
        FramePicture other;
        bool same;
    } kCases[] = {
        {"the same colours", FramePicture(4, 6, samePixels), true},
        {"another top byte", FramePicture(4, 6, otherTop), true},
        {"the lowest blue bit of the first pixel", touched(base, 0, 0), false},
        {"the lowest blue bit of the last pixel", touched(base, 3, 5), false},
        {"the same colours in 6 x 4", FramePicture(6, 4, samePixels), false},
        {"the same colours in 8 x 3", FramePicture(8, 3, samePixels), false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.other.digest() == base.digest(), c.same) << c.what;
}

TEST(FramePicture, APngFileGivesBackEveryColour)
{
    TempDirectory folder;
    // The width serves as the seed too, so each size has its own picture. All are written to one
    // path, so a later picture also has to replace the earlier file completely.
    for (const auto& [width, height] :
         {std::pair{1u, 1u}, std::pair{7u, 3u}, std::pair{640u, 480u}})
    {
        const FramePicture picture = pattern(width, height, width);
        const std::string path = folder.path() + "/frame.png";
        std::string error;
        ASSERT_TRUE(picture.writePng(path, error)) << error;
        FramePicture back;
        ASSERT_TRUE(FramePicture::readPng(path, back, error)) << error;
        EXPECT_EQ(FramePicture::differingPixels(picture, back), 0u) << width << " x " << height;
        EXPECT_EQ(back.digest(), picture.digest());
    }
}

TEST(FramePicture, AFileThatIsNoWholePngIsRefusedWithItsName)
{
    TempDirectory folder;
    std::string error;
    ASSERT_TRUE(pattern(16, 16, 3).writePng(folder.path() + "/good.png", error)) << error;
    const std::string good = readFile(folder.path() + "/good.png");
    std::string flipped = good;
    // One flipped bit halfway through the file leaves its length and its start as they were, so
    // the reader has to notice damage to the content itself.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x40);
    // Writing a picture this wide succeeds; it is the reader that must refuse it.
    ASSERT_TRUE(pattern(16385, 1, 4).writePng(folder.path() + "/wide.png", error)) << error;
    const struct
    {
        const char* what;
        const char* file;
        std::string bytes;
        bool write;
    } kCases[] = {
        {"no file", "missing.png", "", false},
        {"an empty file", "empty.png", "", true},
        {"text", "text.png", "P6\n1 1\n255\nabc", true},
        {"the first half of a PNG", "half.png", good.substr(0, good.size() / 2), true},
        {"a PNG with a byte of its pixels changed", "flipped.png", flipped, true},
        {"a picture 16385 pixels wide", "wide.png", "", false},
    };
    for (const auto& c : kCases)
    {
        // Cases with `write` unset use what the folder already holds: nothing for missing.png, and
        // the picture written above for wide.png.
        const std::string path =
            c.write ? folder.write(c.file, c.bytes) : folder.path() + "/" + c.file;
        // Starts out as a real picture, so that finding it empty afterwards proves that a failed
        // read clears what it was given.
        FramePicture read = pattern(2, 2, 5);
        error.clear();
        EXPECT_FALSE(FramePicture::readPng(path, read, error)) << c.what;
        EXPECT_TRUE(read.empty()) << c.what;
        EXPECT_NE(error.find(path), std::string::npos) << c.what << ": " << error;
    }
}

TEST(FramePicture, SideBySideShowsTheReferenceTheNewFrameAndWhereTheyDiffer)
{
    const FramePicture reference = pattern(5, 4, 6);
    // The cases cover equal sizes, a new frame reaching past the reference on both sides, and one
    // that covers only part of it.
    const struct
    {
        const char* what;
        FramePicture now;
    } kCases[] = {
        {"one pixel changed", touched(reference, 2, 1)},
        {"the same", reference},
        {"taller and wider", pattern(6, 5, 7)},
        {"smaller", pattern(3, 2, 8)},
    };
    for (const auto& c : kCases)
    {
        const FramePicture& now = c.now;
        const FramePicture shown = FramePicture::sideBySide(reference, now);
        // Three panels stand next to each other: the reference, the new frame, and the marked copy
        // in the new frame's size. For "taller and wider" that is 5 + 2 * 6 = 17 wide and max(4,
        // 5) = 5 high.
        ASSERT_EQ(shown.width(), reference.width() + 2 * now.width()) << c.what;
        ASSERT_EQ(shown.height(), std::max(reference.height(), now.height())) << c.what;
        uint64_t marked = 0;
        for (uint32_t y = 0; y < shown.height(); ++y)
        {
            // Rows below a reference that is shorter than the new frame must be black.
            for (uint32_t x = 0; x < reference.width(); ++x)
                EXPECT_EQ(shown.colour(x, y), y < reference.height() ? reference.colour(x, y) : 0u)
                    << c.what << " reference at " << x << ", " << y;
            for (uint32_t x = 0; x < now.width() && y < now.height(); ++x)
            {
                EXPECT_EQ(shown.colour(reference.width() + x, y), now.colour(x, y)) << c.what;
                const uint32_t mask = shown.colour(reference.width() + now.width() + x, y);
                // A pixel of the new frame that lies outside the reference counts as differing.
                // The bounds are tested first, so the reference is never asked for a pixel it does
                // not have.
                const bool differs = x >= reference.width() || y >= reference.height() ||
                                     reference.colour(x, y) != now.colour(x, y);
                marked += mask == 0xFF00FFu;
                if (differs)
                    continue;
                // Each channel of an unchanged pixel may keep at most a quarter of its value: 200
                // becomes 50 or less.
                for (int shift : {16, 8, 0})
                {
                    EXPECT_LE((mask >> shift) & 0xFF, ((now.colour(x, y) >> shift) & 0xFF) / 4)
                        << c.what << ": the same pixel is shown dimmed";
                }
            }
        }
        // Every differing pixel is marked, and no other (no pattern pixel here is dimmed to
        // magenta).
        uint64_t differing = 0;
        // Counted separately from the marks, over the new frame's area only: where the new frame
        // is smaller, the pixels only the reference has are neither marked nor counted.
        for (uint32_t y = 0; y < now.height(); ++y)
            for (uint32_t x = 0; x < now.width(); ++x)
                differing += x >= reference.width() || y >= reference.height() ||
                             reference.colour(x, y) != now.colour(x, y);
        EXPECT_EQ(marked, differing) << c.what;
    }
}

// ---- The reference list

TEST(ReferenceFrames, ReadsTheListsSectionsAndNamesEachLineItCannotRead)
{
    // Two digests that are easy to tell apart, so the expected list shows which line each entry
    // came from.
    const std::string a(64, 'a'), b(64, 'b');
    // The text has 14 lines, of which 3 and 7 to 12 are faulty. The '\r' after "[Run one]" must be
    // dropped for the section to open at all, and '[' or '#' inside a name has no special meaning.
    const std::string text = "# a comment\n"
                             "\n" +
                             b + "  before any section\n"
                             "[Run one]\r\n" +
                             a + "  English: main menu, option 1\n" +
                             b + "  English: [a bracket] and # a hash\n" +
                             a + " one space\n" +
                             std::string(64, 'A') + "  upper case\n" +
                             a.substr(1) + "  63 digits\n" +
                             a + "  \n" +
                             b + "  English: main menu, option 1\n"
                                 "[unclosed\n"
                                 "[Run two]\n" +
                             b + "  French: credits\n";
    std::vector<std::string> problems;
    const ReferenceFrames::List list = ReferenceFrames::parseList(text, problems);
    const ReferenceFrames::List expected = {
        {"Run one", {{"English: main menu, option 1", a}, {"English: [a bracket] and # a hash", b}}},
        {"Run two", {{"French: credits", b}}},
    };
    EXPECT_EQ(list, expected);
    const std::vector<std::string> lines = {"line 3: ", "line 7: ", "line 8: ", "line 9: ",
                                            "line 10: ", "line 11: ", "line 12: "};
    ASSERT_EQ(problems.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(problems[i].rfind(lines[i], 0), 0u) << problems[i];
    // Written and read again, the list is the same.
    std::vector<std::string> none;
    // The comment, the blank line and the CRLF are not kept, so it is the parsed lists that are
    // compared, not the texts.
    EXPECT_EQ(ReferenceFrames::parseList(ReferenceFrames::formatList(list), none), list);
    EXPECT_TRUE(none.empty());
}

TEST(ReferenceFrames, PictureNamesKeepTheOrderAndOnlyLettersAndDigits)
{
    // The numbers go from padded to longer than four digits. "../../etc" shows that no dots or
    // slashes of a name reach the path, and the empty name that no '-' is left at the end.
    const struct
    {
        size_t number;
        const char* name;
        const char* file;
    } kCases[] = {
        {7, "English: main menu, option 1", "0007-English-main-menu-option-1.png"},
        {1234, "party game 3, rules scrolled #2", "1234-party-game-3-rules-scrolled-2.png"},
        {12345, "../../etc", "12345-etc.png"},
        {0, "", "0000.png"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ReferenceFrames::pictureName(c.number, c.name), c.file);
}

// A list and a picture folder in a temporary folder, and runs against them.
class ReferenceRuns : public ::testing::Test
{
protected:
    ReferenceFrames::Settings settings(bool update = false) const
    {
        return {m_folder.path() + "/list.txt", m_folder.path() + "/pictures", update};
    }
    // One run checking `frames` (name and picture); the outcome of finish(complete).
    ReferenceFrames::Outcome run(const std::string& name,
                                 const std::vector<std::pair<std::string, FramePicture>>& frames,
                                 const ReferenceFrames::Settings& with, bool complete = true)
    {
        // Each run gets a new object, so only the list and the pictures on disk carry over from
        // one run to the next, as between processes.
        ReferenceFrames references(with, name);
        for (const auto& [frame, picture] : frames)
            references.check(frame, picture);
        return references.finish(complete);
    }
    std::string list() const { return readFile(m_folder.path() + "/list.txt"); }
    std::string changed(const std::string& run) const
    {
        // The tests spell out the folder layout themselves instead of asking the class, so a
        // change to the layout fails here.
        return m_folder.path() + "/pictures/changed/" + run;
    }
    // A folder that does not exist gives an empty result, because the error code turns the
    // iterator into an end iterator. Sorting is needed as directories are listed in no set order.
    std::vector<std::string> filesIn(const std::string& folder) const
    {
        std::vector<std::string> files;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder, ignored))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    }
    bool stored(const FramePicture& picture) const
    {
        return fs::exists(m_folder.path() + "/pictures/store/" + picture.digest() + ".png");
    }

    TempDirectory m_folder;
    // All of one size, so their digests differ by the pixels alone.
    const FramePicture m_menu = pattern(8, 6, 10), m_pause = pattern(8, 6, 11),
                       m_credits = pattern(8, 6, 12);
};

TEST_F(ReferenceRuns, AnUpdateWritesTheRunsSectionAndTheSameFramesThenPass)
{
    const auto updated = run("Tour", {{"menu", m_menu}, {"pause", m_pause}}, settings(true));
    EXPECT_TRUE(updated.listWritten);
    // In this first run both frames are unknown, yet the update does not fail: once the list is
    // written, only problems count.
    EXPECT_EQ(updated.failure(), "");
    EXPECT_TRUE(stored(m_menu) && stored(m_pause));
    std::vector<std::string> problems;
    const ReferenceFrames::List expected = {
        {"Tour", {{"menu", m_menu.digest()}, {"pause", m_pause.digest()}}}};
    EXPECT_EQ(ReferenceFrames::parseList(list(), problems), expected);
    EXPECT_TRUE(problems.empty());
    const auto again = run("Tour", {{"menu", m_menu}, {"pause", m_pause}}, settings());
    EXPECT_EQ(again.failure(), "");
    EXPECT_EQ(again.checked, 2u);
    EXPECT_FALSE(again.listWritten);
    // The update had written both frames here as unknown; the second run emptied the folder at its
    // start and, with all frames matching, wrote nothing.
    EXPECT_TRUE(filesIn(changed("Tour")).empty());
}

TEST_F(ReferenceRuns, EachDifferenceFailsNamingTheFrame)
{
    ASSERT_TRUE(run("Tour", {{"menu", m_menu}, {"pause", m_pause}, {"credits", m_credits}},
                    settings(true))
                    .listWritten);
    // The last pixel of an 8 x 6 picture, so a comparison that stopped early would miss it.
    const FramePicture changedPause = touched(m_pause, 7, 5);
    // Frames are looked up by name, not by digest: swapped frames fail although both digests are
    // in the list, and "options" is unknown although it shows the menu's picture. The second
    // "menu" has no reference of its own, even with the same pixels.
    const struct
    {
        const char* what;
        std::vector<std::pair<std::string, FramePicture>> frames;
        std::vector<std::string> changed, unknown, unseen;
    } kCases[] = {
        {"a pixel changed", {{"menu", m_menu}, {"pause", changedPause}, {"credits", m_credits}},
         {"pause"}, {}, {}},
        {"two frames swapped", {{"menu", m_menu}, {"pause", m_credits}, {"credits", m_pause}},
         {"pause", "credits"}, {}, {}},
        {"a frame more", {{"menu", m_menu}, {"pause", m_pause}, {"credits", m_credits},
                          {"options", m_menu}}, {}, {"options"}, {}},
        {"a frame less", {{"menu", m_menu}, {"credits", m_credits}}, {}, {}, {"pause"}},
        {"a name met twice", {{"menu", m_menu}, {"pause", m_pause}, {"credits", m_credits},
                              {"menu", m_menu}}, {}, {"menu #2"}, {}},
    };
    for (const auto& c : kCases)
    {
        const auto outcome = run("Tour", c.frames, settings());
        EXPECT_EQ(outcome.changed, c.changed) << c.what;
        EXPECT_EQ(outcome.unknown, c.unknown) << c.what;
        EXPECT_EQ(outcome.unseen, c.unseen) << c.what;
        const std::string failure = outcome.failure();
        EXPECT_NE(failure, "") << c.what;
        for (const auto* names : {&c.changed, &c.unknown, &c.unseen})
            for (const std::string& name : *names)
                EXPECT_NE(failure.find("  " + name + "\n"), std::string::npos)
                    << c.what << ": " << failure;
    }
}

TEST_F(ReferenceRuns, AChangedFrameIsShownBesideItsReferenceOrAloneWithoutIt)
{
    ASSERT_TRUE(run("Tour", {{"menu", m_menu}, {"pause", m_pause}}, settings(true)).listWritten);
    const FramePicture changedPause = touched(m_pause, 3, 2);
    // The order matters: the first pass needs the store that the update filled, the second deletes
    // it. The matching menu is stored again in the second pass, but the reference of "pause" stays
    // missing.
    for (bool storeKept : {true, false})
    {
        if (!storeKept)
            fs::remove_all(m_folder.path() + "/pictures/store");
        const auto outcome =
            run("Tour", {{"menu", m_menu}, {"pause", changedPause}}, settings());
        ASSERT_EQ(outcome.changed, std::vector<std::string>{"pause"});
        EXPECT_EQ(outcome.changedFolder, changed("Tour"));
        EXPECT_NE(outcome.failure().find(changed("Tour")), std::string::npos);
        EXPECT_EQ(outcome.alone, storeKept ? 0u : 1u);
        EXPECT_EQ(outcome.failure().find("written alone") != std::string::npos, !storeKept);
        // Only the changed frame is written, numbered as checked.
        const std::vector<std::string> files = filesIn(changed("Tour"));
        // "pause" is the second frame checked, hence 0002; the matching menu uses up a number
        // without leaving a file.
        ASSERT_EQ(files, std::vector<std::string>{"0002-pause.png"});
        FramePicture shown;
        std::string error;
        ASSERT_TRUE(FramePicture::readPng(changed("Tour") + "/" + files[0], shown, error)) << error;
        // Comparing digests shows that the file holds exactly the composed picture, or the bare
        // new frame when the reference is gone.
        const FramePicture expected =
            storeKept ? FramePicture::sideBySide(m_pause, changedPause) : changedPause;
        EXPECT_EQ(shown.digest(), expected.digest()) << (storeKept ? "beside" : "alone");
    }
}

TEST_F(ReferenceRuns, AStoredPictureThatIsNotTheReferenceIsNotShownAsIt)
{
    ASSERT_TRUE(run("Tour", {{"pause", m_pause}}, settings(true)).listWritten);
    // The store's file of the reference holds another picture (a damaged store).
    std::string error;
    // The file is a valid PNG, so reading it succeeds; only hashing it again reveals that it is
    // not the frame its name gives.
    ASSERT_TRUE(m_credits.writePng(
        m_folder.path() + "/pictures/store/" + m_pause.digest() + ".png", error));
    const auto outcome = run("Tour", {{"pause", m_menu}}, settings());
    EXPECT_EQ(outcome.alone, 1u);
}

TEST_F(ReferenceRuns, TheStoreKeepsEveryFrameThatMatched)
{
    ASSERT_TRUE(run("Tour", {{"menu", m_menu}}, settings(true)).listWritten);
    // With the store deleted, the menu can only be back there if the plain run below stored it on
    // a match.
    fs::remove_all(m_folder.path() + "/pictures/store");
    const FramePicture changedMenu = touched(m_menu, 0, 0);
    EXPECT_EQ(run("Tour", {{"menu", m_menu}}, settings()).failure(), "");
    EXPECT_TRUE(stored(m_menu));
    EXPECT_NE(run("Tour", {{"menu", changedMenu}}, settings()).failure(), "");
    // A plain run must not store a frame that differs, as its digest is no reference.
    EXPECT_FALSE(stored(changedMenu));
}

TEST_F(ReferenceRuns, PicturesOfAnEarlierRunGoAtTheStart)
{
    ASSERT_TRUE(run("Tour", {{"menu", m_menu}}, settings(true)).listWritten);
    EXPECT_NE(run("Tour", {{"menu", m_pause}}, settings()).failure(), "");
    ASSERT_EQ(filesIn(changed("Tour")).size(), 1u);
    // Neither check() nor finish() is called, so it is the constructor that empties the folder.
    ReferenceFrames next(settings(), "Tour");
    EXPECT_TRUE(filesIn(changed("Tour")).empty());
}

TEST_F(ReferenceRuns, AnUpdateLeavesTheOtherSectionsAndAnUnfinishedRunLeavesTheList)
{
    ASSERT_TRUE(run("First", {{"menu", m_menu}}, settings(true)).listWritten);
    ASSERT_TRUE(run("Second", {{"pause", m_pause}}, settings(true)).listWritten);
    const std::string before = list();
    // An update whose walk did not finish: were its section written, "menu" would be lost from
    // "First".
    const auto stopped = run("First", {{"credits", m_credits}}, settings(true), false);
    EXPECT_FALSE(stopped.listWritten);
    EXPECT_EQ(list(), before);
    ASSERT_TRUE(run("First", {{"credits", m_credits}}, settings(true)).listWritten);
    std::vector<std::string> problems;
    // "First" now holds only "credits", as a section is replaced and not merged, while "Second" is
    // as its own run left it.
    const ReferenceFrames::List expected = {{"First", {{"credits", m_credits.digest()}}},
                                            {"Second", {{"pause", m_pause.digest()}}}};
    EXPECT_EQ(ReferenceFrames::parseList(list(), problems), expected);
}

TEST_F(ReferenceRuns, UpdatesSideBySideEachKeepTheirSection)
{
    constexpr int kRuns = 16;
    std::latch ready(kRuns);
    std::vector<std::thread> runs;
    for (int i = 0; i < kRuns; ++i)
        runs.emplace_back(
            [this, i, &ready]
            {
                // Each object opens the list itself, and flock() locks belong to the open file, so
                // the threads shut each other out just as separate processes would.
                ReferenceFrames references(settings(true), "Run " + std::to_string(i));
                // The 20 names differ but share one picture per run, whose seed follows from the
                // run's number, so a section written under the wrong name would show.
                for (int frame = 0; frame < 20; ++frame)
                    references.check("frame " + std::to_string(frame),
                                     pattern(8, 6, static_cast<uint32_t>(100 + i)));
                // All finish at once.
                ready.arrive_and_wait();
                references.finish(true);
            });
    // The threads use the latch and the fixture by reference, so they must end before the test
    // does, and before the list is read.
    for (std::thread& t : runs)
        t.join();
    std::vector<std::string> problems;
    const ReferenceFrames::List written = ReferenceFrames::parseList(list(), problems);
    EXPECT_TRUE(problems.empty());
    // Had one run written over a list it read too early, another's section would be missing and
    // the count would be under 16.
    ASSERT_EQ(written.size(), static_cast<size_t>(kRuns));
    for (int i = 0; i < kRuns; ++i)
    {
        const ReferenceFrames::Entries& section = written.at("Run " + std::to_string(i));
        EXPECT_EQ(section.size(), 20u);
        EXPECT_EQ(section.at(0).second, pattern(8, 6, static_cast<uint32_t>(100 + i)).digest());
    }
}

TEST_F(ReferenceRuns, WritersSideBySideKeepingOneFrameEachStoreItWhole)
{
    // Threads of one process, as runs of their own, all keeping the same new frame at once.
    constexpr int kWriters = 8;
    // A larger picture takes longer to write, which gives the writers more time to overlap.
    const FramePicture frame = pattern(320, 240, 7);
    std::latch ready(kWriters);
    // Sized before the threads start: each writes only its own element and the vector never grows,
    // so no lock is needed.
    std::vector<ReferenceFrames::Outcome> outcomes(kWriters);
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i)
        writers.emplace_back(
            [this, i, &ready, &frame, &outcomes]
            {
                ReferenceFrames references(settings(true), "Run " + std::to_string(i));
                // Waiting after construction lets the checks, and with them the writes to the
                // store, begin together.
                ready.arrive_and_wait();
                references.check("frame", frame);
                // Not complete, so no list is written and the test is about the store alone. The
                // frame is unknown to each run, but an update stores it all the same.
                outcomes[static_cast<size_t>(i)] = references.finish(false);
            });
    for (std::thread& t : writers)
        t.join();
    for (const ReferenceFrames::Outcome& outcome : outcomes)
        EXPECT_EQ(outcome.problems, std::vector<std::string>{});
    // The store holds the frame alone, whole, and no writer's unfinished file.
    const std::string store = m_folder.path() + "/pictures/store";
    // A partial file left behind would show here as a second name.
    EXPECT_EQ(filesIn(store), std::vector<std::string>{frame.digest() + ".png"});
    FramePicture kept;
    std::string error;
    ASSERT_TRUE(FramePicture::readPng(store + "/" + frame.digest() + ".png", kept, error)) << error;
    EXPECT_EQ(kept.digest(), frame.digest());
}

TEST_F(ReferenceRuns, AListThatCannotBeReadFailsTheRun)
{
    // In the first case the list was never written, which only an update may accept. In the
    // second, check() does nothing, so the failure has to come from the constructor.
    const struct
    {
        const char* what;
        ReferenceFrames::Settings with;
    } kCases[] = {
        {"no list", settings()},
        {"no folders given", {"", "", false}},
    };
    for (const auto& c : kCases)
    {
        const auto outcome = run("Tour", {{"menu", m_menu}}, c.with);
        EXPECT_FALSE(outcome.problems.empty()) << c.what;
        EXPECT_NE(outcome.failure(), "") << c.what;
    }
}

} // namespace

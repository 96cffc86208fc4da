/*
 * Holds the movie writer to two rules: a movie with a fault yields empty output, and a valid one
 * yields an exact byte sequence. The first test takes a fresh copy of one valid movie per case,
 * damages one thing, and expects the problem check and both writers to refuse it. The second
 * compares a tiny movie with bytes laid out by hand.
 */
#include "tools/FlashWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{

using namespace tools;

FlashMovieText validMovie()
{
    FlashMovieText movie;
    movie.textures = {{"a", {}, {}}, {"b", {}, {}}};
    movie.labels = {{"start", 0}, {"last", 65535}};
    // Both frames are at time 0, so equal times count as ordered, while moving the first to 10
    // does not. The cases below address commands by position, such as the rectangle at
    // frames[0].commands[1].
    movie.frames = {{0, {flashSetTexture(2), flashRectangle(-1, 1, 1, -1)}},
                    {0, {flashSetTexture(1), flashColourMult(1, 1, 1, 0), flashEnd()}}};
    return movie;
}

TEST(FlashWriterTest, OnlyValidMoviesAreWritten)
{
    const struct
    {
        const char* what;
        std::function<void(FlashMovieText&)> breakIt;
    } cases[] = {
        {"frames out of time order", [](FlashMovieText& m) { m.frames[0].timeMs = 10; }},
        {"Coords before SetTexture",
         [](FlashMovieText& m) { m.frames[0].commands.erase(m.frames[0].commands.begin()); }},
        {"texture number past the file",
         [](FlashMovieText& m) { m.frames[0].commands[0] = flashSetTexture(3); }},
        {"texture number 0",
         [](FlashMovieText& m) { m.frames[0].commands[0] = flashSetTexture(0); }},
        {"too few values", [](FlashMovieText& m) { m.frames[0].commands[1].values.pop_back(); }},
        {"unused type", [](FlashMovieText& m) { m.frames[1].commands[2].type = 3; }},
        {"value not finite", [](FlashMovieText& m) { m.frames[0].commands[1].values[2] = NAN; }},
        {"label time past 16 bits", [](FlashMovieText& m) { m.labels[1].timeMs = 65536; }},
    };
    // Without this baseline, a fault already in the valid movie would let the cases pass for the
    // wrong reason.
    ASSERT_EQ(flashMovieProblem(validMovie()), "");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        FlashMovieText movie = validMovie();
        c.breakIt(movie);
        EXPECT_NE(flashMovieProblem(movie), "");
        EXPECT_EQ(writeFlashCache(movie), "");
        EXPECT_EQ(writeFlashShader(movie), "");
    }
}

TEST(FlashWriterTest, CacheLayout)
{
    FlashMovieText movie;
    movie.shaderFile = "x";
    movie.textures = {{"a", {}, {}}};
    movie.labels = {{"go", 0x1234}};
    movie.frames = {{0x01020304, {flashSetTexture(1), flashEnd()}}};
    // The explicit length of 33 is needed because the bytes contain zeros, at which a plain string
    // constructor would stop. Numbers are little-endian: 0x1234 becomes 34 12.
    const std::string expected("\x01\0\0\0x"          // shader name
                               "\x01\0\x34\x12"       // one label at 0x1234
                               "\x02\0\0\0go"         // its name
                               "\x01\0"               // one frame
                               "\x04\x03\x02\x01"     // at its time
                               "\x02\0"               // two commands
                               "\0\x01\0\0\0\x80\x3f" // SetTexture 1.0
                               "\x04\0\0",            // End
                               33);
    EXPECT_EQ(writeFlashCache(movie), expected);
    EXPECT_EQ(flashCachePath("hud"), "Cache/flash_hud.flc");
}

} // namespace

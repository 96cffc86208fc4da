/*
 * Writes small movie caches and shader scripts with the tools helpers, loads them through
 * GsFlashMovie, and checks what loading keeps and what each draw leaves behind. A test writes its
 * cache under a name first and then constructs the movie from that bare name. Playback is stepped
 * with tick, and the shown frame, time line and flags are compared together as one Playback value.
 * The frame clock and the missing-asset report are shared singletons, so tests that change the
 * time scale or count reports set them to a known state themselves.
 */
#include "scene/GsFlashMovie.h"
#include "base/BcMissingAssetReport.h"
#include "render/RcShaderGroup.h"
#include "tests/scene/FlashTestSupport.h"
#include "tools/BinaryWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace
{

using tools::flashColourMult;
using tools::flashEnd;
using tools::flashRectangle;
using tools::flashSetTexture;

// Five frames, 100 ms apart, each showing one quad; the last one ends the movie.
tools::FlashMovieText fiveFrames(bool withEnd = true)
{
    tools::FlashMovieText movie;
    // The labels are deliberately out of time order, and two names differ only in letter case.
    // Looking up "A" has to give 100, from "a", and not the 250 of the later entry.
    movie.labels = {{"a", 100}, {"b", 300}, {"zero", 0}, {"A", 250}};
    // Frame k starts at k * 100 ms and has its left edge at -0.1 * k, so it runs from 0 to -0.4
    // while the other edges stay put. The corners alone therefore tell which frame was applied.
    for (uint32_t k = 0; k < 5; ++k)
        movie.frames.push_back(
            {k * 100, {flashSetTexture(1), flashRectangle(-0.1f * k, 0.5f, 0.5f, -0.5f)}});
    // End follows the quad in the same frame, so the frame at 400 ms is still drawn before the
    // movie stops or rewinds.
    if (withEnd)
        movie.frames.back().commands.push_back(flashEnd());
    return movie;
}

// What a draw left: the frame shown, the time line and the flags.
struct Playback
{
    // Index into the movie's frames, or -1 while no frame has been shown.
    int frame;
    // Index of the frame the time line takes next: one past the shown frame in plain play, 0 again
    // after End, and possibly behind the shown frame after a jump back.
    uint32_t next;
    uint32_t elapsed;
    int32_t playing;
    int32_t held;
    int32_t reached;
    bool operator==(const Playback& o) const
    {
        return frame == o.frame && next == o.next && elapsed == o.elapsed && playing == o.playing &&
               held == o.held && reached == o.reached;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Playback. Without it a failed comparison would print raw bytes.
void PrintTo(const Playback& p, std::ostream* out)
{
    *out << "{frame " << p.frame << ", next " << p.next << ", elapsed " << p.elapsed << ", playing "
         << p.playing << ", held " << p.held << ", reached " << p.reached << "}";
}

class FlashMovieTest : public FlashTest
{
protected:
    Playback playback(const GsFlashMovie& movie) const
    {
        // currentFrame points into the vector that frames() returns, so subtracting its start
        // gives the index. The null check has to come first, as a movie that has shown nothing has
        // no frame to subtract from.
        const int frame =
            movie.currentFrame ? static_cast<int>(movie.currentFrame - movie.frames().data()) : -1;
        return {frame,         movie.nextFrameIndex, movie.elapsedMs,
                movie.playing, movie.held,           movie.playFromReached};
    }
};

TEST_F(FlashMovieTest, WrittenCachesReadBackWithTheirShaderFile)
{
    // An empty shader file name falls back to a path built from the movie's name, while a written
    // one is used and looked up in lower case.
    const struct
    {
        std::string shaderFile;
        std::string expectedGroup;
    } cases[] = {
        {"", "shaders/flash/panel.shader"},
        {"Shaders/Shared/Other.shader", "shaders/shared/other.shader"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shaderFile);
        tools::FlashMovieText text = fiveFrames();
        text.shaderFile = c.shaderFile;
        text.textures = textures({"red", "green"});
        // Two rectangles in one frame need two elements. Texture numbers count from 1, so 2
        // selects "green".
        text.frames[2].commands = {flashSetTexture(2), flashRectangle(0, 0, 1, -1),
                                   flashColourMult(0.5f, 1, 1, 1), flashSetTexture(1),
                                   flashRectangle(-1, 1, 0, 0)};
        writeMovie("panel", text);
        GsFlashMovie movie("panel");

        EXPECT_EQ(movie.mode, GsCullable::kAlwaysVisible);
        // shaderName keeps the text of the cache as written, capitals and emptiness included; only
        // the group's name is resolved and lowered.
        EXPECT_STREQ(movie.shaderName().c_str(), c.shaderFile.c_str());
        ASSERT_NE(movie.shaderGroup(), nullptr);
        EXPECT_STREQ(movie.shaderGroup()->name().c_str(), c.expectedGroup.c_str());
        EXPECT_EQ(movie.shaderGroup()->shaderCount(), 2u);
        ASSERT_EQ(movie.labels().size(), 4u);
        EXPECT_STREQ(movie.labels()[1].name.c_str(), "b");
        EXPECT_EQ(movie.labels()[1].time, 300);
        // Letter case is ignored and the first label of a name wins.
        ASSERT_NE(movie.findLabel("A"), nullptr);
        EXPECT_EQ(movie.findLabel("A")->time, 100);
        EXPECT_EQ(movie.findLabel("ab"), nullptr);
        ASSERT_EQ(movie.frames().size(), 5u);
        EXPECT_EQ(movie.frames()[4].time, 400u);
        EXPECT_EQ(movie.frames()[4].commands.back().type, GsFlashCommand::kEnd);
        EXPECT_EQ(movie.frames()[2].elementCount, 2u);
        // Command 2 is the tint, after the first SetTexture and its rectangle.
        EXPECT_EQ(movie.frames()[2].commands[2].values, (std::vector<float>{0.5f, 1, 1, 1}));
        // The element array is sized for the fullest frame: frame 2 needs two elements and the
        // others need one.
        EXPECT_EQ(movie.maxElements, 2u);
        EXPECT_EQ(movie.elements().size(), 2u);
    }
}

TEST_F(FlashMovieTest, MissingOrShortCachesGiveEmptyMoviesThatNeverStallTheirScreen)
{
    tools::FlashMovieText text = fiveFrames();
    text.textures = textures({"red"});
    writeMovie("whole", text);
    const std::string bytes = tools::writeFlashCache(text);
    // Every cut of the file, and counts far past its end.
    std::vector<std::string> broken;
    // Cut 0 is an empty file and the last cut lacks just one byte, so each piece ends before the
    // data does.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        broken.push_back(bytes.substr(0, cut));
    // After an empty shader file name this claims 65535 labels and then ends.
    broken.push_back(tools::BinaryWriter().string("").u16(0xFFFF).bytes());
    // These four bytes stand where the shader file name begins.
    broken.push_back(tools::BinaryWriter().u32(0xFFFFFFF0u).bytes());
    // No labels, one frame at time 0, one command of type 1 that claims 65535 values, and then
    // nothing.
    broken.push_back(
        tools::BinaryWriter().string("").u16(0).u16(1).u32(0).u16(1).u8(1).u16(0xFFFF).bytes());
    for (size_t i = 0; i < broken.size(); ++i)
    {
        SCOPED_TRACE(i);
        write("Cache/flash_broken.flc", broken[i]);
        std::unique_ptr<GsFlashMovie> movie;
        const std::string log =
            logOf([&] { movie = std::make_unique<GsFlashMovie>(BcString("broken")); });
        EXPECT_NE(log.find("flash_broken.flc"), std::string::npos) << log;
        // Loading is all or nothing: even when the cut falls in the last frame, the labels and
        // frames already read must not remain.
        EXPECT_TRUE(movie->labels().empty());
        EXPECT_TRUE(movie->frames().empty());
        EXPECT_TRUE(movie->elements().empty());
        EXPECT_EQ(movie->shaderGroup(), nullptr);
    }

    GsFlashMovie missing("absent");
    EXPECT_TRUE(missing.frames().empty());
    missing.startPlaying();
    tick(missing, 10);
    EXPECT_EQ(missing.playing, 0); // at its end at the first draw

    // The same missing cache in label mode: the end is met at the first draw, so the start time of
    // 500 counts as reached after only 10 ms, and the movie stays playing. A screen waiting for
    // that flag would otherwise wait for good.
    GsFlashMovie looping("absent");
    looping.labelMode = 1;
    looping.playFromTime = 500;
    looping.startPlaying();
    tick(looping, 10);
    EXPECT_EQ(looping.playFromReached, 1);
    EXPECT_EQ(looping.playing, 1);
}

TEST_F(FlashMovieTest, CommandsThatCannotBePlayedAreDroppedAtLoad)
{
    // The cache is written by hand because it needs commands the text helpers would not produce.
    // The order is shader file name, label count 0, frame count 1, the frame's time 0, then the
    // command count and the commands.
    tools::BinaryWriter cache;
    cache.string("Shaders/two.shader").u16(0).u16(1).u32(0);
    // A command is a type byte, a 16-bit value count and that many floats. The count comes from
    // the vector, so short value lists are well-formed in the file and are judged by the loader,
    // not by a read error.
    auto command = [&](uint8_t type, std::vector<float> values)
    {
        cache.u8(type).u16(static_cast<uint16_t>(values.size()));
        for (float v : values)
            cache.f32(v);
    };
    // Traced for two shaders: the first five entries go, since no valid texture is selected yet.
    // 1.6 selects texture 2, its seven-value Coords go, and the tint and type 3 stay. Texture 1
    // stays, 0.4 gives number 0 and goes, and End stays. That leaves types 0, 2, 3, 0, 4.
    const std::vector<std::pair<uint8_t, std::vector<float>>> commands = {
        {1, {0, 0, 1, 0, 0, 1, 1, 1}}, // Coords before any SetTexture
        {0, {3}},                      // outside the two shaders: dropped with its Coords
        {1, {0, 0, 1, 0, 0, 1, 1, 1}},
        {0, {}}, // no texture number
        {2, {1, 1, 1, 1}},
        {0, {1.6f}},                // rounds to 2
        {1, {0, 0, 1, 0, 0, 1, 1}}, // seven values
        {2, {1, 0, 0, 1}},
        {3, {}}, // kept, ignored
        {0, {1}},
        {0, {0.4f}}, // rounds to 0
        {4, {}},
    };
    cache.u16(static_cast<uint16_t>(commands.size()));
    for (const auto& [type, values] : commands)
        command(type, values);
    write("Cache/flash_dropping.flc", cache.bytes());
    write("Shaders/two.shader", tools::writeShaderScript(textures({"red", "green"})));

    GsFlashMovie movie("dropping");
    ASSERT_EQ(movie.frames().size(), 1u);
    std::vector<uint8_t> types;
    for (const GsFlashCommand& kept : movie.frames()[0].commands)
        types.push_back(kept.type);
    EXPECT_EQ(types, (std::vector<uint8_t>{0, 2, 3, 0, 4}));
    // Elements are counted from the SetTexture commands that were kept, so the two dropped
    // rectangles do not lower the count.
    EXPECT_EQ(movie.frames()[0].elementCount, 2u);
    EXPECT_EQ(movie.maxElements, 2u);

    // The frame is applied directly, without starting playback, to show that the kept commands
    // still address the right elements.
    movie.applyFrame(movie.frames()[0]);
    // Texture number 2 becomes index 1, and number 1 becomes index 0.
    EXPECT_EQ(movie.elements()[0].shader, movie.shaderGroup()->shaderAt(1));
    EXPECT_EQ(movie.elements()[0].colour, RcColour(1, 0, 0, 1));
    EXPECT_EQ(movie.elements()[1].shader, movie.shaderGroup()->shaderAt(0));
    EXPECT_EQ(movie.endReached, 1);
}

TEST_F(FlashMovieTest, PlaybackOnTheVirtualClock)
{
    using Act = std::function<void(GsFlashMovie&)>;
    // One draw: the time that passes for it, what it must leave behind, and an optional action
    // carried out just before it.
    struct Step
    {
        double ms;
        Playback after;
        Act before = nullptr;
    };
    struct Case
    {
        const char* name;
        Act setUp;
        std::vector<Step> steps;
    };
    const Act none = [](GsFlashMovie&) {};
    // The loop from a (100) to b (300) shows the arithmetic: after the draw at 300, the next one
    // leaves elapsed at 200, which is a's 100 plus that draw's 100, and shows frame 1 again. In
    // the late movie a step of 0 ms still adds 1, so 1000 becomes 1001. In the jump back to a, the
    // time line moves to 100 with frame 1 next, yet the picture stays at frame 2.
    const Case cases[] = {
        {"plays once, stops after the End frame was drawn",
         none,
         {{100, {0, 1, 100, 1, 0, 0}},
          {100, {1, 2, 200, 1, 0, 0}},
          {100, {2, 3, 300, 1, 0, 0}},
          {100, {3, 4, 400, 1, 0, 0}},
          {100, {4, 0, 0, 0, 0, 0}},
          {100, {4, 0, 0, 0, 0, 0}}}},
        {"a late movie catches up one frame per draw",
         none,
         {{1000, {0, 1, 1000, 1, 0, 0}},
          {0, {1, 2, 1001, 1, 0, 0}},
          {0, {2, 3, 1002, 1, 0, 0}},
          {0, {3, 4, 1003, 1, 0, 0}},
          {0, {4, 0, 0, 0, 0, 0}}}},
        {"loops between two labels after the intro",
         [](GsFlashMovie& m) { m.playLabels("a", "b"); },
         {{100, {0, 1, 100, 1, 0, 0}},
          {100, {1, 2, 200, 1, 0, 1}},
          {100, {2, 3, 300, 1, 0, 1}},
          {100, {1, 2, 200, 1, 0, 1}},
          {100, {2, 3, 300, 1, 0, 1}},
          {100, {1, 2, 200, 1, 0, 1}}}},
        {"gotoLabel holds at the label until the hold is cleared",
         [](GsFlashMovie& m) { m.gotoLabel("b"); },
         {{100, {0, 1, 100, 1, 0, 0}},
          {100, {1, 2, 200, 1, 0, 0}},
          {100, {3, 4, 300, 1, 1, 0}},
          {500, {3, 4, 300, 1, 1, 0}},
          {100, {4, 0, 0, 0, 0, 0}, [](GsFlashMovie& m) { m.held = 0; }}}},
        {"gotoLabel on a passed label moves back to it and holds",
         none,
         {{100, {0, 1, 100, 1, 0, 0}},
          {100, {1, 2, 200, 1, 0, 0}},
          {100, {2, 3, 300, 1, 0, 0}},
          {100, {2, 1, 100, 1, 1, 0}, [](GsFlashMovie& m) { m.gotoLabel("a"); }},
          {100, {2, 1, 100, 1, 1, 0}}}},
        {"a loop label at time 0 never jumps back; End rewinds in label mode",
         [](GsFlashMovie& m) { m.playLabels("zero", "zero"); },
         {{100, {0, 1, 100, 1, 0, 1}},
          {100, {1, 2, 200, 1, 0, 1}},
          {100, {2, 3, 300, 1, 0, 1}},
          {100, {3, 4, 400, 1, 0, 1}},
          {100, {4, 0, 0, 1, 0, 1}},
          {100, {0, 1, 100, 1, 0, 1}}}},
        {"a missing label to go to counts as reached: the next draw holds",
         [](GsFlashMovie& m) { m.gotoLabel("nope"); },
         {{100, {-1, 0, 0, 1, 1, 0}}, {100, {-1, 0, 0, 1, 1, 0}}}},
        {"a missing label to go to replaces an earlier stop and holds where it is",
         none,
         {{100, {0, 1, 100, 1, 0, 0}, [](GsFlashMovie& m) { m.gotoLabel("b"); }},
          {100, {0, 1, 100, 1, 1, 0}, [](GsFlashMovie& m) { m.gotoLabel("nope"); }}}},
        {"a missing first label is reached at once; a missing loop label never jumps",
         [](GsFlashMovie& m) { m.playLabels("nope", "nope either"); },
         {{100, {0, 1, 100, 1, 0, 1}}, {300, {1, 2, 400, 1, 0, 1}}, {0, {2, 3, 401, 1, 0, 1}}}},
        {"a missing loop label after a found first label plays on past it",
         [](GsFlashMovie& m) { m.playLabels("b", "nope"); },
         {{100, {0, 1, 100, 1, 0, 0}},
          {100, {1, 2, 200, 1, 0, 0}},
          {100, {2, 3, 300, 1, 0, 0}},
          {100, {3, 4, 400, 1, 0, 1}}}},
    };
    tools::FlashMovieText text = fiveFrames();
    text.textures = textures({"white"});
    writeMovie("steps", text);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new movie for each case, so no hold, label or elapsed time carries over from the one
        // before.
        GsFlashMovie movie("steps");
        // Labels are asked for before startPlaying, so starting must keep the request and not
        // clear it.
        c.setUp(movie);
        movie.startPlaying();
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            if (c.steps[i].before)
                c.steps[i].before(movie);
            tick(movie, c.steps[i].ms);
            EXPECT_EQ(playback(movie), c.steps[i].after) << "draw " << i + 1;
        }
    }
}

TEST_F(FlashMovieTest, TheTimerDrivesMoviesThatMustRunWhileGameTimeStands)
{
    tools::FlashMovieText text = fiveFrames();
    text.textures = textures({"white"});
    writeMovie("loading", text);
    // Game time stands still from here on; only a movie on the timer clock can advance.
    BcFrameClock::instance()->setTimeScale(0.0f);
    GsFlashMovie frozen("loading");
    GsFlashMovie loading("loading");
    loading.clockMode = GsFlashMovie::kClockTimer;
    frozen.startPlaying();
    loading.startPlaying();
    // Three draws of 150 ms give the timer movie 450 ms. Frame 4 at 400 ms is due by then, but
    // each draw shows one frame, so only frames 0, 1 and 2 have been shown and 3 is next.
    for (int i = 0; i < 3; ++i)
    {
        tick(frozen, 0);
        tick(loading, 150);
    }
    EXPECT_EQ(frozen.elapsedMs, 0u);
    EXPECT_EQ(frozen.nextFrameIndex, 1u); // frame 0 is due at time 0
    EXPECT_EQ(loading.elapsedMs, 450u);
    EXPECT_EQ(loading.nextFrameIndex, 3u);
}

// A movie shared by several screens is put back as loaded between them: whatever the last
// screen left (a clock, a section, a hold, an offset, a hidden movie, a frame shown), it draws
// nothing until started and then plays exactly as a movie just loaded, here while game time
// stands still as under a pause.
TEST_F(FlashMovieTest, AMovieRestoredToItsLoadedStatePlaysAsOneJustLoaded)
{
    tools::FlashMovieText text = fiveFrames();
    text.textures = textures({"white"});
    writeMovie("shared", text);
    // Each use dirties a different part of the state: clock, loop section, offset and visibility;
    // a hold at a found label; a hold before any frame was shown.
    const struct
    {
        const char* name;
        std::function<void(GsFlashMovie&)> use;
    } uses[] = {
        {"looped a section on the wall clock, moved and hidden",
         [](GsFlashMovie& m)
         {
             m.clockMode = GsFlashMovie::kClockTimer;
             m.playLabels("a", "b");
             m.setPosition(0.25f, -0.5f, 0.0f);
             m.enabled = 0;
         }},
        {"held at a label", [](GsFlashMovie& m) { m.gotoLabel("A"); }},
        {"asked for a missing label", [](GsFlashMovie& m) { m.gotoLabel("nope"); }},
    };
    for (const auto& u : uses)
    {
        SCOPED_TRACE(u.name);
        // The second half of the previous pass left the time scale at 0, which would keep the used
        // movie from getting anywhere.
        BcFrameClock::instance()->setTimeScale(1.0f);
        GsFlashMovie used("shared");
        u.use(used);
        used.startPlaying();
        for (int i = 0; i < 4; ++i)
            tick(used, 100);
        // Set by hand so that a stop time is sure to be left over, whichever use ran.
        used.stopTime = 400;
        used.restoreLoadedState();
        // The fresh movie is the reference for the expected state, so the test does not have to
        // spell out each loaded value.
        GsFlashMovie fresh("shared");
        EXPECT_EQ(used.clockMode, fresh.clockMode);
        EXPECT_EQ(used.enabled, 1);
        EXPECT_EQ(playback(used), playback(fresh));
        // Not started: nothing is drawn, not even the frame the last screen left (each frame
        // shows a white quad over the middle of the screen).
        const sys::HeadlessPresenter& idle = frame([&] { used.draw(); });
        // mismatches counts the pixels that are not white, and the right side is the number of
        // pixels in the area, so equality means none is white. The area lies inside the quad of
        // each frame, whose left edge is at most 0 and whose right edge is 0.5.
        EXPECT_EQ(
            mismatches(idle, pixelX(0.1f), pixelY(0.4f), pixelX(0.4f), pixelY(-0.4f), 0xFFFFFFFFu),
            (pixelX(0.4f) - pixelX(0.1f) + 1) * (pixelY(-0.4f) - pixelY(0.4f) + 1));

        // With game time stopped, a timer clock left over from the first use would move the used
        // movie on while the fresh one stays at frame 0.
        BcFrameClock::instance()->setTimeScale(0.0f);
        used.startPlaying();
        fresh.startPlaying();
        for (int i = 0; i < 3; ++i)
        {
            tick(used, 150);
            tick(fresh, 150);
            EXPECT_EQ(playback(used), playback(fresh)) << "draw " << i + 1;
        }
        ASSERT_EQ(used.elements().size(), fresh.elements().size());
        // Corners include the position offset, so a leftover setPosition shows here although the
        // playback values agree.
        for (size_t e = 0; e < used.elements().size(); ++e)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(used.elements()[e].corners[c], fresh.elements()[e].corners[c]);
    }
    // Puts the shared clock back for the tests that follow.
    BcFrameClock::instance()->setTimeScale(1.0f);
}

TEST_F(FlashMovieTest, FramesSetTextureTintAndCornersWithThePositionOffset)
{
    tools::FlashMovieText text;
    text.textures = textures({"red", "green"});
    // The first frame fills two elements and the second only one, so the second element shows what
    // happens to elements a frame does not mention.
    text.frames = {
        {0,
         {flashSetTexture(1), flashRectangle(-1, 1, 0, 0), flashColourMult(1, 0, 0, 0.5f),
          flashSetTexture(2), flashRectangle(0, 0, 1, -1)}},
        {100, {flashSetTexture(2), flashRectangle(-0.5f, 0.5f, 0.5f, -0.5f)}}};
    writeMovie("tint", text);
    GsFlashMovie movie("tint");
    movie.startPlaying();
    tick(movie, 0);
    const RcShaderGroup& group = *movie.shaderGroup();
    // Held by reference, so the checks below see the elements as later calls rewrite them.
    const auto& elements = movie.elements();
    // The tint stays with the element SetTexture selected; the next one starts white.
    EXPECT_EQ(elements[0].shader, group.shaderAt(0));
    EXPECT_EQ(elements[0].colour, RcColour(1, 0, 0, 0.5f));
    EXPECT_EQ(elements[1].shader, group.shaderAt(1));
    EXPECT_EQ(elements[1].colour, RcColour(1, 1, 1, 1));
    EXPECT_EQ(elements[1].corners[3], BcVector3(1, -1, 0.1f));

    // The offset moves every corner, depth too, of the frame applied at once.
    movie.setPosition(0.5f, 0.25f, 0.2f);
    // Texture 2 on element 0 belongs to the second frame: setPosition applies the frame that is
    // next, not the one drawn last.
    EXPECT_EQ(elements[0].shader, group.shaderAt(1));
    // Corner 0 is (-0.5, 0.5) at depth 0.1, plus the offset (0.5, 0.25, 0.2).
    EXPECT_EQ(elements[0].corners[0], BcVector3(0.0f, 0.75f, 0.3f));
    EXPECT_EQ(elements[0].corners[3], BcVector3(1.0f, -0.25f, 0.3f));
    EXPECT_EQ(elements[1].corners[3], BcVector3(1, -1, 0.1f)); // not in that frame

    // Past the last frame, setPosition applies the frame shown.
    tick(movie, 100);
    ASSERT_EQ(movie.nextFrameIndex, 2u);
    // There is no next frame at index 2, so the shown frame is applied again. The offset replaces
    // the earlier one and is not added to it, which brings the corner back to its written place.
    movie.setPosition(0, 0, 0);
    EXPECT_EQ(elements[0].corners[0], BcVector3(-0.5f, 0.5f, 0.1f));
    EXPECT_EQ(movie.nextFrameIndex, 2u);
}

TEST_F(FlashMovieTest, AMovieShowsItsQuadsTintedAtTheirCornersOverANearer3DQuad)
{
    RcShader* solid = shader({"sort 10"}, {{"map textures/red.tga"}});
    tools::FlashMovieText text;
    text.textures = textures({"white", "green"});
    text.frames = {
        {0,
         {flashSetTexture(1), flashRectangle(-0.5f, 0.5f, 0.0f, -0.5f), flashColourMult(0, 0, 1, 1),
          flashSetTexture(2), flashRectangle(0.25f, 0.75f, 0.75f, 0.25f)}}};
    writeMovie("hud", text);
    GsFlashMovie movie("hud");
    movie.startPlaying();

    // The camera's view, which later 3-D drawing must find again after the movie.
    BcMatrix4 cameraProjection;
    // The 0.5 in the depth row makes this differ from an identity projection, so a view that was
    // merely reset would not pass the last check.
    cameraProjection.set(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1);
    BcMatrix4 afterProjection;
    // The first callback draws the 3-D quad at depth 0.05, nearer than the movie's 0.1, before the
    // movie. The second reads the view after it, within the same frame.
    tick(
        movie, 16,
        [&]
        {
            RcShaderManager::instance()->newView()->projection = cameraProjection;
            quad(solid, 4, 4, 60, 44, 0.05f);
        },
        [&] { afterProjection = RcShaderManager::instance()->currentView()->projection; });
    const auto& shown = *RcDevice::instance()->headlessPresenter();
    // Blue: the white texture tinted; green: the second texture as it is.
    EXPECT_EQ(mismatches(shown, pixelX(-0.5f) + 1, pixelY(0.5f) + 1, pixelX(0.0f) - 2,
                         pixelY(-0.5f) - 2, 0xFF0000FFu),
              0)
        << std::hex << shown.pixel(24, 24);
    EXPECT_EQ(mismatches(shown, pixelX(0.25f) + 1, pixelY(0.75f) + 1, pixelX(0.75f) - 2,
                         pixelY(0.25f) - 2, 0xFF00FF00u),
              0)
        << std::hex << shown.pixel(pixelX(0.5f), pixelY(0.5f));
    // The 3-D quad shows around them.
    EXPECT_EQ(mismatches(shown, 5, 5, pixelX(-0.5f) - 2, 42, 0xFFFF0000u), 0);
    EXPECT_EQ(mismatches(shown, 40, pixelY(0.25f) + 2, 58, 42, 0xFFFF0000u), 0);

    EXPECT_EQ(afterProjection, cameraProjection);
}

} // namespace

namespace
{

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // The search resumes one character after each hit, and npos ends it.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(FlashMovieTest, MissingLabelsAndCachesAreReportedOncePerMovieAndName)
{
    BcMissingAssetReport* report = BcMissingAssetReport::instance();
    // The report is shared and remembers what it has already reported, so an entry from an earlier
    // test would suppress a line expected here.
    report->clear();
    tools::FlashMovieText text = fiveFrames();
    text.textures = textures({"white"});
    writeMovie("box", text);
    writeMovie("intro", text);

    const std::string log = logOf(
        [&]
        {
            GsFlashMovie box("box");
            GsFlashMovie intro("intro");
            GsFlashMovie absent("absent");
            // Three passes repeat each request; without the memory per movie and name, the log
            // would hold three lines or more for each.
            for (int i = 0; i < 3; ++i)
            {
                box.gotoLabel("Open");
                box.gotoLabel("OPEN"); // the same label: letter case is ignored
                box.playLabels("a", "Loop");
                intro.gotoLabel("Open");
                absent.gotoLabel("Open");
                absent.playLabels("a", "b");
            }
            // A second movie of the same missing name must not report the file again.
            GsFlashMovie absentAgain("absent");
        });

    EXPECT_EQ(occurrences(log, "missing movie label: box:Open (GsFlashMovie)"), 1u) << log;
    EXPECT_EQ(occurrences(log, "missing movie label: box:Loop (GsFlashMovie)"), 1u) << log;
    EXPECT_EQ(occurrences(log, "missing movie label: intro:Open (GsFlashMovie)"), 1u) << log;
    // A movie without its cache reports the file, not each label it lacks.
    EXPECT_EQ(occurrences(log, "missing file: Cache/flash_absent.flc (GsFlashMovie)"), 1u) << log;
    // Three labels and one file. Counting the bare word also catches a line with unexpected
    // wording, which the exact searches above would miss.
    EXPECT_EQ(occurrences(log, "missing "), 4u) << log;
    EXPECT_EQ(report->count(BcMissingAssetReport::kMovieLabel), 3u);
    EXPECT_EQ(report->count(BcMissingAssetReport::kFile), 1u);
    EXPECT_EQ(report->total(), 4u);
    report->clear();
}

TEST_F(FlashMovieTest, AMovieWithoutItsCacheReachesAnyLabelOnItsNextDraw)
{
    const struct
    {
        const char* name;
        std::function<void(GsFlashMovie&)> ask;
        int32_t playing, held, reached;
    } cases[] = {
        {"held at a label to go to", [](GsFlashMovie& m) { m.gotoLabel("Open"); }, 1, 1, 0},
        {"at the first label of a loop", [](GsFlashMovie& m) { m.playLabels("In", "Loop"); }, 1, 0,
         1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GsFlashMovie movie("absent");
        c.ask(movie);
        movie.startPlaying();
        // Asking and starting alone set neither flag; the draw does, so a screen sees the change
        // at the same point as with a real movie.
        EXPECT_EQ(movie.held + movie.playFromReached, 0);
        tick(movie, 10);
        EXPECT_EQ(movie.playing, c.playing);
        EXPECT_EQ(movie.held, c.held);
        EXPECT_EQ(movie.playFromReached, c.reached);
    }
}

} // namespace

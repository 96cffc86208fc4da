#include "tests/game/party/PartyTestSupport.h"

#include "base/BcFrameClock.h"
#include "game/match/Dartboard.h"
#include "platform/BcInputEvent.h"
#include "platform/OsActionMap.h"
#include "platform/OsInputManager.h"
#include "scene/GsFlashMovie.h"
#include "sys/os/HighResolutionClock.h"
#include "tools/FlashWriter.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;
// The numbers clockwise from the top of a dartboard.
constexpr int32_t kClockwise[20] = {20, 1,  18, 4,  13, 6,  10, 15, 2,  17,
                                    3,  19, 7,  16, 8,  11, 14, 9,  12, 5};

uint32_t flagOf(int32_t number)
{
    if (number == 25)
        return 0x100000;
    if (number == 50)
        return 0x200000;
    return number >= 1 && number <= 20 ? 1u << (number - 1) : 0u;
}

// A board point `radius` from the bull at `angle` clockwise from the top, x squeezed.
BcVector3 boardPoint(float radius, float angle)
{
    return {0.75f * radius * std::sin(angle), radius * std::cos(angle), 0.0f};
}

class PartyBoardLookupTest : public party_test::PartyFixture
{
protected:
    struct Bed
    {
        int32_t number = 0;
        int32_t multiplier = 0;
        uint32_t flags = 0;
        uint32_t ring = 0;
    };
    Bed lookup(PartyGameState& game, const BcVector3& point)
    {
        Bed bed;
        game.lookupBoard(point, bed.number, bed.multiplier, bed.flags, bed.ring);
        return bed;
    }
};

TEST_F(PartyBoardLookupTest, PointsRadiiAndTheHorizontalLineGiveTheirBeds)
{
    PartyGameState& game = makeGame(PartyPlayer::kClock, 2);
    struct Row
    {
        const char* what;
        float x, y;
        int32_t number, multiplier;
        uint32_t ring;
        float distance;
    };
    const Row rows[] = {
        {"bull", 0.0f, 0.01f, 50, 1, 16, 0.01f},
        {"outer bull", 0.0f, 0.05f, 25, 1, 8, 0.05f},
        {"single 20", 0.0f, 0.5f, 20, 1, 1, 0.5f},
        {"treble 20", 0.0f, 0.4f, 20, 3, 4, 0.4f},
        {"double 20", 0.0f, 0.66f, 20, 2, 2, 0.66f},
        {"single 3", 0.0f, -0.5f, 3, 1, 1, 0.5f},
        {"right on the line: 6", 0.375f, 0.0f, 6, 1, 1, 0.5f},
        {"left on the line: 11", -0.375f, 0.0f, 11, 1, 1, 0.5f},
        {"treble 6 on the line", 0.3f, 0.0f, 6, 3, 4, 0.4f},
        {"double 11 on the line", -0.495f, 0.0f, 11, 2, 2, 0.66f},
        {"miss", 0.0f, 0.7f, -1, -1, 0, 0.7f},
        // Each band is "below" its radius: the radius itself is the next band.
        {"0.02: outer bull", 0.0f, 0.02f, 25, 1, 8, 0.02f},
        {"0.07: inner single", 0.0f, 0.07f, 20, 1, 1, 0.07f},
        {"0.38: treble", 0.0f, 0.38f, 20, 3, 4, 0.38f},
        {"0.43: outer single", 0.0f, -0.43f, 3, 1, 1, 0.43f},
        {"0.64: double", 0.0f, 0.64f, 20, 2, 2, 0.64f},
        {"0.69: miss", 0.0f, -0.69f, -1, -1, 0, 0.69f},
        {"the very centre", 0.0f, 0.0f, 50, 1, 16, 0.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const Bed bed = lookup(game, {row.x, row.y, 0.0f});
        EXPECT_EQ(bed.number, row.number);
        EXPECT_EQ(bed.multiplier, row.multiplier);
        EXPECT_EQ(bed.flags, flagOf(row.number));
        EXPECT_EQ(bed.ring, row.ring);
        EXPECT_NEAR(game.lastDistance(), row.distance, 1e-6f);
    }
    // A point that is no number is a miss.
    const Bed broken = lookup(game, {std::nanf(""), 0.1f, 0.0f});
    EXPECT_EQ(broken.number, -1);
    EXPECT_EQ(broken.flags, 0u);
}

TEST_F(PartyBoardLookupTest, EveryBedsCentreGivesThatBed)
{
    PartyGameState& game = makeGame(PartyPlayer::kClock, 2);
    struct Band
    {
        float middle;
        int32_t multiplier;
        uint32_t ring;
    };
    const Band bands[] = {{0.225f, 1, 1}, {0.405f, 3, 4}, {0.535f, 1, 1}, {0.665f, 2, 2}};
    for (int32_t place = 0; place < 20; ++place)
        for (const Band& band : bands)
        {
            SCOPED_TRACE(testing::Message()
                         << kClockwise[place] << " x" << band.multiplier << " at " << band.middle);
            const Bed bed =
                lookup(game, boardPoint(band.middle, static_cast<float>(place) * kPi / 10.0f));
            EXPECT_EQ(bed.number, kClockwise[place]);
            EXPECT_EQ(bed.multiplier, band.multiplier);
            EXPECT_EQ(bed.ring, band.ring);
            EXPECT_EQ(bed.flags, flagOf(kClockwise[place]));
        }
    EXPECT_EQ(lookup(game, boardPoint(0.045f, 1.0f)).number, 25);
    EXPECT_EQ(lookup(game, boardPoint(0.01f, 4.0f)).number, 50);
}

TEST_F(PartyBoardLookupTest, SegmentAnglesTurnTheTopOntoEachNumber)
{
    PartyGameState& game = makeGame(PartyPlayer::kClock, 2);
    std::set<int32_t> steps;
    for (int32_t number = 1; number <= 20; ++number)
    {
        SCOPED_TRACE(number);
        const float angle = PartyGameState::segmentAngle(number);
        // Whole segments clockwise, each number its own.
        const float step = angle / (kPi / 10.0f);
        EXPECT_NEAR(step, std::round(step), 1e-4f);
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 2.0f * kPi);
        steps.insert(static_cast<int32_t>(std::lround(step)));
        EXPECT_EQ(lookup(game, boardPoint(0.5f, angle)).number, number);
    }
    EXPECT_EQ(steps.size(), 20u);
    EXPECT_EQ(PartyGameState::segmentAngle(20), 0.0f);
    EXPECT_NEAR(PartyGameState::segmentAngle(6), kPi / 2.0f, 1e-6f);
    EXPECT_NEAR(PartyGameState::segmentAngle(3), kPi, 1e-6f);
    EXPECT_NEAR(PartyGameState::segmentAngle(11), 1.5f * kPi, 1e-5f);
    for (int32_t other : {0, 25, 50, 21, -1})
        EXPECT_EQ(PartyGameState::segmentAngle(other), 0.0f) << other;
}

// The throw on the virtual clock: frames of a given length, the throw key down or up and the
// mouse moved by a given count.
class PartyThrowTest : public party_test::PartyFixture
{
protected:
    PartyThrowTest()
    {
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        // Frames of any length: the tables read clearer in quarter and whole seconds.
        BcFrameClock::instance()->setMaxDeltaMs(0.0f);
        OsActionMap::destroyInstance();
        OsInputManager::destroyInstance();
        OsActionMap* actions = OsActionMap::instance();
        actions->bindKey(actions->intern("PartyThrow"), "return", OsActionMap::kPlain, 1.0f);
    }
    ~PartyThrowTest() override
    {
        OsActionMap::destroyInstance();
        OsInputManager::destroyInstance();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    // The party game of `mode` whose players aim in `scheme` at difficulty 0 (aim speed
    // 0.167), with player 1 about to throw.
    PartyPlayer& aimer(int32_t scheme, int32_t mode = PartyPlayer::kClock)
    {
        PartySettings::instance()->setDifficulty(0);
        PartySettings::instance()->setControlScheme(scheme);
        makeGame(mode, 2);
        PartyPlayer& p = player(0);
        p.startTurn();
        return p;
    }

    static void step(double ms)
    {
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            ms / 1000.0 * static_cast<double>(sys::HighResolutionClock::frequency()) + 0.5));
        BcFrameClock::instance()->step();
    }

    // One frame of aiming: the key's state and the mouse's movement, then aimAndThrow.
    static int32_t aimFrame(PartyPlayer& p, double ms, bool down, int32_t mouseX = 0,
                            int32_t mouseY = 0)
    {
        step(ms);
        OsActionMap* actions = OsActionMap::instance();
        actions->beginInput();
        const OsActionMap::Binding binding = actions->bindings().front();
        actions->handleEvent(
            BcInputEvent(0.0f, binding.device, binding.code, down ? 1.0f : 0.0f, 0));
        actions->endInput();
        OsInputManager::instance()->setMouseDelta(mouseX, mouseY);
        return p.aimAndThrow();
    }

    // Writes player 1's dart movie: frames every 100 ms up to `lastMs`, an End command there,
    // and the landing label at `endMs` (none when negative).
    void writeDartMovie(int32_t endMs, uint32_t lastMs = 500)
    {
        tools::FlashMovieText movie;
        for (uint32_t t = 0; t <= lastMs; t += 100)
            movie.frames.push_back({t, {}});
        movie.frames.back().commands.push_back(tools::flashEnd());
        if (endMs >= 0)
            movie.labels.push_back({"end", static_cast<uint32_t>(endMs)});
        m_dir.write(tools::flashCachePath("dart_throw_p1"), tools::writeFlashCache(movie));
        m_dir.write(tools::flashDefaultShaderPath("dart_throw_p1"), tools::writeFlashShader(movie));
    }

    std::string errorLog() const
    {
        std::ifstream in(m_dir.path() + "/error.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(PartyThrowTest, TheSweepCirclesTheBullThenSwingsAlongItsDirection)
{
    PartyPlayer& p = aimer(0);
    // Phase 0: 1.67 radians a second at a quarter radius.
    struct Frame
    {
        double ms;
        float angle;
    };
    for (const Frame& f : {Frame{250.0, 0.4175f}, Frame{250.0, 0.835f}, Frame{500.0, 1.67f}})
    {
        EXPECT_EQ(aimFrame(p, f.ms, false), 0);
        EXPECT_NEAR(p.sweepAngle(), f.angle, 1e-4f);
        EXPECT_EQ(p.aimPhase(), 0);
        EXPECT_NEAR(p.crosshairPos().x, 0.75f * 0.25f * std::sin(f.angle), 1e-4f);
        EXPECT_NEAR(p.crosshairPos().y, 0.25f * std::cos(f.angle), 1e-4f);
        EXPECT_NEAR(p.shadowPos().x, p.crosshairPos().x + 0.0075f, 1e-6f);
        EXPECT_NEAR(p.shadowPos().y, p.crosshairPos().y - 0.0075f, 1e-6f);
        EXPECT_NEAR(player(0).aimSpeed() * 10.0f, 1.67f, 1e-5f);
    }
    // A press fixes the direction (after this frame's turn); released, nothing moves on.
    EXPECT_EQ(aimFrame(p, 100.0, true), 0);
    EXPECT_EQ(p.aimPhase(), 1);
    const float direction = p.sweepAngle();
    EXPECT_NEAR(direction, 1.837f, 1e-4f);
    double seconds = 0.0;
    for (double ms : {300.0, 300.0, 400.0})
    {
        seconds += ms / 1000.0;
        EXPECT_EQ(aimFrame(p, ms, false), 0);
        EXPECT_EQ(p.aimPhase(), 1);
        EXPECT_EQ(p.sweepAngle(), direction);
        const float radius = (std::sin(1.67f * static_cast<float>(seconds)) + 0.5f) * 0.5f;
        EXPECT_NEAR(p.crosshairPos().x, 0.75f * radius * std::sin(direction), 1e-4f);
        EXPECT_NEAR(p.crosshairPos().y, radius * std::cos(direction), 1e-4f);
    }
    // The second press throws where the crosshair stood on the frame before.
    int32_t number = 0, multiplier = 0;
    uint32_t flags = 0, ring = 0;
    p.lastDart(number, multiplier, flags, ring);
    const BcVector3 before = p.crosshairPos();
    EXPECT_EQ(aimFrame(p, 100.0, true), 1);
    EXPECT_EQ(p.aimPhase(), 2);
    EXPECT_EQ(p.aiming(), 0);
    EXPECT_EQ(p.crosshairPos().x, before.x);
    EXPECT_EQ(p.crosshairPos().y, before.y);
    int32_t thrownNumber = 0, thrownMultiplier = 0;
    uint32_t thrownFlags = 0, thrownRing = 0;
    p.lastDart(thrownNumber, thrownMultiplier, thrownFlags, thrownRing);
    EXPECT_EQ(thrownNumber, number);
    EXPECT_EQ(thrownRing, ring);
    EXPECT_NE(number, 0);
}

TEST_F(PartyThrowTest, TheSweepStoppedAtTheTopSitsBelowTheBullAtThreeQuartersOfATurn)
{
    PartyPlayer& p = aimer(0);
    // Game time stands still for the first press: the direction stays at the top.
    BcFrameClock::instance()->setTimeScale(0.0f);
    EXPECT_EQ(aimFrame(p, 50.0, true), 0);
    EXPECT_EQ(p.sweepAngle(), 0.0f);
    EXPECT_NEAR(p.crosshairPos().y, 0.25f, 1e-6f) << "r is 0.25 in phase 0";
    BcFrameClock::instance()->setTimeScale(1.0f);
    // 3 pi / 2 at 1.67 radians a second.
    const double total = 1.5 * std::numbers::pi / 1.67 * 1000.0;
    double done = 0.0;
    while (total - done > 100.0)
    {
        aimFrame(p, 100.0, false);
        done += 100.0;
    }
    aimFrame(p, total - done, false);
    EXPECT_NEAR(p.sweepRadiusPhase(), 1.5f * kPi, 1e-3f);
    EXPECT_NEAR(p.crosshairPos().x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.crosshairPos().y, -0.25f, 1e-5f);
    int32_t number = 0, multiplier = 0;
    uint32_t flags = 0, ring = 0;
    p.lastDart(number, multiplier, flags, ring);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(ring, 1u);
}

TEST_F(PartyThrowTest, TheSwingGoesAcrossThenUpAndDownAPhaseAPress)
{
    PartyPlayer& p = aimer(1);
    // (ms, key down, phase after, swept angle after, radius phase after); 0.835 rad/s.
    struct Frame
    {
        double ms;
        bool down;
        int32_t phase;
        float angle;
        float radiusPhase;
        int32_t thrown;
    };
    const Frame frames[] = {
        {500.0, false, 0, 0.4175f, 0.0f, 0},    {1000.0, false, 0, 1.2525f, 0.0f, 0},
        {100.0, true, 1, 1.336f, 0.0f, 0},      {100.0, false, 1, 1.336f, 0.0835f, 0},
        {1000.0, false, 1, 1.336f, 0.9185f, 0}, {100.0, false, 1, 1.336f, 1.002f, 0},
        {100.0, true, 2, 1.336f, 1.0855f, 1},
    };
    float lastX = 0.0f, lastY = 0.0f;
    for (size_t i = 0; i < std::size(frames); ++i)
    {
        const Frame& f = frames[i];
        SCOPED_TRACE(testing::Message() << "frame " << i);
        EXPECT_EQ(aimFrame(p, f.ms, f.down), f.thrown);
        EXPECT_EQ(p.aimPhase(), f.phase);
        EXPECT_NEAR(p.sweepAngle(), f.angle, 1e-4f);
        EXPECT_NEAR(p.sweepRadiusPhase(), f.radiusPhase, 1e-4f);
        if (f.thrown)
        {
            EXPECT_EQ(p.crosshairPos().x, lastX) << "the throw does not move the crosshair";
            EXPECT_EQ(p.crosshairPos().y, lastY);
            continue;
        }
        EXPECT_NEAR(p.crosshairPos().x, 0.75f * std::sin(f.angle), 1e-4f);
        EXPECT_NEAR(p.crosshairPos().y, std::sin(f.radiusPhase), 1e-4f);
        lastX = p.crosshairPos().x;
        lastY = p.crosshairPos().y;
    }
    // The next dart swings from the bull again.
    p.startTurn();
    EXPECT_EQ(aimFrame(p, 100.0, false), 0);
    EXPECT_NEAR(p.sweepAngle(), 0.0835f, 1e-4f);
    EXPECT_EQ(p.crosshairPos().y, 0.0f);
}

TEST_F(PartyThrowTest, TheFreeAimDriftsAFrameAtATimeAndBouncesOffItsLimits)
{
    PartyPlayer& p = aimer(2);
    const BcVector3 start = p.driftVelocity();
    // Without the mouse the drift moves by its velocity every frame, however long.
    EXPECT_EQ(aimFrame(p, 1.0, false), 0);
    EXPECT_EQ(aimFrame(p, 100.0, false), 0);
    EXPECT_NEAR(p.crosshairPos().x, 2.0f * start.x, 1e-6f);
    EXPECT_NEAR(p.crosshairPos().y, 2.0f * start.y, 1e-6f);
    EXPECT_EQ(p.aimPhase(), 0);

    // The mouse counts at most 2 a frame each way: a push adds aim speed x 0.5 x dt x count
    // to x and takes it from y (the mouse counts down the screen).
    struct Push
    {
        int32_t x, y;
        float dx, dy;
    };
    const float unit = 0.167f * 0.5f * 0.1f;
    const Push pushes[] = {{9, -9, 2.0f * unit, 2.0f * unit},
                           {1, 0, unit, 0.0f},
                           {0, 2, 0.0f, -2.0f * unit},
                           {-5, 1, -2.0f * unit, -unit}};
    for (const Push& push : pushes)
    {
        SCOPED_TRACE(testing::Message() << "mouse " << push.x << ", " << push.y);
        const BcVector3 velocity = p.driftVelocity();
        const BcVector3 position = p.driftPos();
        aimFrame(p, 100.0, false, push.x, push.y);
        EXPECT_NEAR(p.driftVelocity().x, velocity.x + push.dx, 1e-6f);
        EXPECT_NEAR(p.driftVelocity().y, velocity.y + push.dy, 1e-6f);
        EXPECT_NEAR(p.driftPos().x, position.x + p.driftVelocity().x, 1e-6f);
        EXPECT_NEAR(p.driftPos().y, position.y + p.driftVelocity().y, 1e-6f);
    }

    // Pushed right until it reaches 1.1: it stays on the limit and turns back at half speed.
    int32_t frames = 0;
    float before = 0.0f;
    while (p.driftPos().x < 1.1f && frames < 1000)
    {
        before = p.driftVelocity().x + 2.0f * unit;
        aimFrame(p, 100.0, false, 2, 0);
        ++frames;
    }
    ASSERT_LT(frames, 1000);
    EXPECT_EQ(p.driftPos().x, 1.1f);
    EXPECT_EQ(p.crosshairPos().x, 1.1f);
    EXPECT_NEAR(p.driftVelocity().x, -0.5f * before, 1e-6f);
    aimFrame(p, 100.0, false);
    EXPECT_NEAR(p.driftPos().x, 1.1f - 0.5f * before, 1e-5f);

    // A press throws at once from phase 0; the next dart aims on from the same place.
    const BcVector3 at = p.crosshairPos();
    EXPECT_EQ(aimFrame(p, 100.0, true), 1);
    EXPECT_EQ(p.aiming(), 0);
    EXPECT_EQ(p.aimPhase(), 0);
    EXPECT_EQ(p.crosshairPos().x, at.x);
    p.startTurn();
    EXPECT_EQ(p.crosshairPos().x, at.x);
    EXPECT_EQ(p.crosshairPos().y, at.y);
}

TEST_F(PartyThrowTest, AnAimedDartPlaysItsMovieAtTheCrosshairAndLandsOnItsEnd)
{
    writeDartMovie(300);
    PartyPlayer& p = aimer(1);
    GsFlashMovie* movie = p.dartMovie(0);
    ASSERT_NE(movie, nullptr);
    ASSERT_EQ(movie->frames().size(), 6u);
    aimFrame(p, 700.0, false);
    // While aiming the movie rests at the crosshair, stopped.
    EXPECT_EQ(movie->playing, 0);
    EXPECT_EQ(movie->position.x, p.crosshairPos().x);
    EXPECT_EQ(movie->position.y, p.crosshairPos().y);
    aimFrame(p, 100.0, true);
    ASSERT_EQ(aimFrame(p, 100.0, true), 1);
    EXPECT_EQ(movie->playing, 1) << "left playing on the throw's frame";
    int32_t number = 0, multiplier = 0;
    uint32_t flags = 0, ring = 0;
    p.lastDart(number, multiplier, flags, ring);

    p.playThrowSound();
    EXPECT_EQ(p.dartInFlight(), 1);
    EXPECT_EQ(movie->stopTime, 300u);
    // The vis manager's draw advances the movie a frame at a time.
    for (int32_t frame = 0; frame < 3; ++frame)
    {
        step(100.0);
        movie->update();
        EXPECT_EQ(p.playHitSound(), frame == 2 ? 1 : 0) << "frame " << frame;
    }
    EXPECT_EQ(movie->held, 1);
    EXPECT_EQ(p.dartInFlight(), 0);
    EXPECT_EQ(p.zezovThrown(), 1);
    EXPECT_EQ(p.dartNumber(0), number);
    EXPECT_EQ(p.dartMultiplier(0), multiplier);
    EXPECT_EQ(p.playHitSound(), 0) << "nothing in flight";

    // The next dart has the next slot's movie; the visit's end stops them all.
    p.startTurn();
    aimFrame(p, 100.0, false);
    EXPECT_EQ(p.dartMovie(1)->position.x, p.crosshairPos().x);
    p.resetVisit();
    EXPECT_EQ(movie->playing, 0);
    EXPECT_EQ(movie->held, 0);
}

TEST_F(PartyThrowTest, ADartMovieWithNothingToWaitForLandsAtOnce)
{
    // (the movie's landing label, a landing logged)
    struct Row
    {
        const char* what;
        bool written;
        int32_t endMs;
        bool reported;
    };
    const Row rows[] = {
        {"no \"end\" label", true, -1, true},
        {"no movie at all", false, -1, true},
        {"\"end\" at the very start", true, 0, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        std::remove((m_dir.path() + "/error.log").c_str());
        std::remove((m_dir.path() + "/" + tools::flashCachePath("dart_throw_p1")).c_str());
        if (row.written)
            writeDartMovie(row.endMs);
        PartyPlayer& p = aimer(2);
        // Two darts: each lands on the first frame after its throw; a report comes once.
        for (int32_t dart = 0; dart < 2; ++dart)
        {
            ASSERT_EQ(aimFrame(p, 100.0, true), 1);
            p.playThrowSound();
            step(100.0);
            p.dartMovie(dart)->update();
            EXPECT_EQ(p.playHitSound(), 1) << "dart " << dart;
            EXPECT_EQ(p.zezovThrown(), dart + 1);
            p.startTurn();
        }
        const std::string log = errorLog();
        size_t reports = 0;
        for (size_t at = log.find("no \"end\" label"); at != std::string::npos;
             at = log.find("no \"end\" label", at + 1))
            ++reports;
        EXPECT_EQ(reports, row.reported ? 1u : 0u) << log;
    }
}

} // namespace

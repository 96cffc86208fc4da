#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcRandom.h"
#include "objects/Cloth.h"
#include "objects/ClothGrid.h"
#include "objects/ClothStrand.h"
#include "scene/GsBitmap.h"
#include "scene/GsCamera.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/support/TempDirectory.h"
#include "tests/world/WorldTestSupport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

// What a cloth is made of; each test changes what it needs.
struct ClothSpec
{
    uint32_t strands = 2;
    uint32_t points = 5;
    float spacing = 10.0f;
    float segment = 10.0f;
    BcBox limits{{-1000.0f, -1000.0f, -1000.0f}, {1000.0f, 1000.0f, 1000.0f}};
    const char* wind = "0";
    BcVector3 windDirection{0.0f, 0.0f, 1.0f};
    float gravity = -980.0f;
    float bias = 0.0f;
    uint32_t iterations = 4;
    uint32_t ropeMode = 0;
    GsBitmap* back = nullptr;
};

// A one-zone level on a virtual clock; cloths are made in zone 0 and unloaded with it.
class ClothTest : public WorldTest
{
protected:
    ClothTest()
    {
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        BcFrameClock::instance()->step();
        makeLevel(1);
        randomSeed(7);
    }
    ~ClothTest() override
    {
        unload();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    static Cloth* make(const ClothSpec& spec, bool addStrands = true)
    {
        auto* cloth = new Cloth("cloth", 0, spec.ropeMode, nullptr, spec.back, spec.points,
                                spec.segment, spec.limits, GsScriptValue(BcString(spec.wind)),
                                spec.windDirection, spec.gravity, spec.bias, spec.iterations,
                                4.0f);
        if (addStrands)
            for (uint32_t i = 0; i < spec.strands; ++i)
                cloth->addStrand(spec.spacing);
        return cloth;
    }

    // Strands pinned at the top along x from (0, 100, 0), ten units apart, then settled.
    static Cloth* hanging(const ClothSpec& spec)
    {
        Cloth* cloth = make(spec);
        const float width = 10.0f * static_cast<float>(spec.strands - 1);
        cloth->pinStrandsAlongLine(0, {0.0f, 100.0f, 0.0f}, {width, 100.0f, 0.0f},
                                   "1 2 3 4 5 6 7 8 9 10");
        cloth->settle();
        return cloth;
    }

    // Moves the virtual clock on by one frame.
    static void tick(double ms)
    {
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            ms * static_cast<double>(sys::HighResolutionClock::frequency()) / 1000.0));
        BcFrameClock::instance()->step();
    }

    static std::string errorLog()
    {
        std::ifstream in("error.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static std::vector<BcVector3> allPositions(const Cloth& cloth)
    {
        std::vector<BcVector3> out;
        for (const auto& s : cloth.strands())
            out.insert(out.end(), s->positions.begin(), s->positions.end());
        return out;
    }
};

TEST_F(ClothTest, SizesOutsideTheModelGiveAnEmptyLoggedCloth)
{
    const struct
    {
        uint32_t strands;
        uint32_t points;
        size_t kept;
        const char* logged;
    } cases[] = {
        {0, 5, 0, "no strands"},
        {3, 0, 0, "no points per strand"},
        {17, 4096, 0, "more than 65536 points"},
        {1, 0xFFFFFFFFu, 0, "more than 65536 points"},
        {3, 4096, 3, nullptr},
        // Within the points, beyond what one cloth may cost a step: the strands past it are
        // left out.
        {16, 4096, 3, "cost more a step than one cloth may"},
        {1, 1, 1, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.strands << " x " << c.points);
        std::remove("error.log");
        ClothSpec spec;
        spec.strands = c.strands;
        spec.points = c.points;
        spec.iterations = 0;
        Cloth* cloth = make(spec);
        // Settling the largest cloth is slow under the sanitizers and shows nothing more.
        if (c.points * c.strands < 1000)
            cloth->settle();
        EXPECT_EQ(cloth->strands().size(), c.kept);
        if (c.logged)
        {
            EXPECT_NE(errorLog().find(c.logged), std::string::npos) << errorLog();
        }
        else
        {
            EXPECT_EQ(errorLog(), "");
        }
        tick(10.0);
        cloth->updateRenderItems();
        cloth->draw();
        EXPECT_EQ(cloth->placed, c.kept > 0 ? 1 : 0);
    }
}

TEST_F(ClothTest, StrandNumbersAreReadByTheirLeadingDigits)
{
    const struct
    {
        const char* list;
        int32_t number;
        bool listed;
    } cases[] = {
        {"1 2 3", 2, true},  {"12", 1, false},   {" \t4\n5 ", 5, true}, {"", 1, false},
        {"3abc", 3, true},   {"abc", 0, true},   {"abc", 1, false},     {"07", 7, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cloth::isStrandListed(c.list, c.number), c.listed)
            << "\"" << c.list << "\" " << c.number;
}

// The list is split once for all strands: each strand is listed exactly when its own number
// is, whatever else the list holds.
TEST_F(ClothTest, AListSplitOnceNamesTheStrandsThatIsStrandListedNames)
{
    const char* lists[] = {"1 2 3", "12", " \t4\n5 ", "", "3abc", "abc 0 -2", "07 7 7",
                           "99999999999 5", "6 1"};
    for (const char* list : lists)
    {
        const std::vector<bool> listed = Cloth::listedStrands(list, 6);
        ASSERT_EQ(listed.size(), 7u);
        EXPECT_FALSE(listed[0]);
        for (int32_t number = 1; number <= 6; ++number)
            EXPECT_EQ(listed[static_cast<size_t>(number)], Cloth::isStrandListed(list, number))
                << "\"" << list << "\" " << number;
    }
    // A long list over many strands: every third strand, named among many numbers beyond.
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += std::to_string(i % 3 == 0 ? i / 3 * 3 + 1 : 5000 + i) + " ";
    ClothSpec spec;
    spec.strands = 1024;
    spec.points = 1;
    spec.iterations = 1;
    Cloth* cloth = make(spec);
    cloth->pinStrandsAlongLine(0, {0.0f, 10.0f, 0.0f}, {1023.0f, 10.0f, 0.0f}, text.c_str());
    for (uint32_t i = 0; i < 1024; ++i)
        EXPECT_EQ(cloth->strands()[i]->isPinned(0), i % 3 == 0) << i;
}

TEST_F(ClothTest, PinsSpreadAlongTheLineOnlyOnListedStrands)
{
    const BcVector3 first(10.0f, 50.0f, -5.0f), second(50.0f, 70.0f, 15.0f);
    const struct
    {
        uint32_t strands;
        const char* list;
        std::vector<int> pinned; // strand indices, 0-based
    } cases[] = {
        {3, "1 3 3 7", {0, 2}},
        {5, "2 4", {1, 3}},
        {1, "1", {0}}, // one strand: no division, pinned at the first end
        {4, "0 9 x", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.list);
        ClothSpec spec;
        spec.strands = c.strands;
        spec.points = 3;
        Cloth* cloth = make(spec);
        cloth->pinStrandsAlongLine(2, first, second, c.list);
        const float steps = c.strands > 1 ? static_cast<float>(c.strands - 1) : 1.0f;
        for (uint32_t i = 0; i < c.strands; ++i)
        {
            const ClothStrand& s = *cloth->strands()[i];
            const bool expected = std::find(c.pinned.begin(), c.pinned.end(),
                                            static_cast<int>(i)) != c.pinned.end();
            EXPECT_EQ(s.isPinned(2), expected) << i;
            EXPECT_FALSE(s.isPinned(0));
            if (!expected)
                continue;
            const BcVector3 at = first + (second - first) * (static_cast<float>(i) / steps);
            EXPECT_NEAR((s.pins[2] - at).length(), 0.0f, 1e-4f);
            EXPECT_EQ(s.positions[2], s.pins[2]);
            EXPECT_EQ(s.previous[2], s.pins[2]);
        }
    }
}

TEST_F(ClothTest, PinningTheTopPointLaysTheStrandOutFromIt)
{
    ClothSpec spec;
    spec.strands = 2;
    spec.points = 4;
    spec.segment = 7.0f;
    Cloth* cloth = make(spec);
    cloth->setPoint(1, 0, {3.0f, 20.0f, 4.0f});
    const ClothStrand& s = *cloth->strands()[1];
    for (uint32_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ(s.positions[k], BcVector3(3.0f, 20.0f + 7.0f * static_cast<float>(k), 4.0f));
        EXPECT_EQ(s.previous[k], s.positions[k]);
        EXPECT_EQ(s.isPinned(k), k == 0) << k;
    }
    // Points that do not exist are logged and left alone.
    cloth->setPoint(1, 4, {1.0f, 1.0f, 1.0f});
    cloth->setPoint(2, 0, {1.0f, 1.0f, 1.0f});
    cloth->setPoint(0, -1, {1.0f, 1.0f, 1.0f});
    EXPECT_NE(errorLog().find("no point 4 on strand 1"), std::string::npos);
    EXPECT_NE(errorLog().find("no point -1 on strand 0"), std::string::npos);
    EXPECT_FALSE(cloth->strands()[0]->isPinned(0));
}

TEST_F(ClothTest, RelaxingOnlyPullsStretchedPairsTogether)
{
    const struct
    {
        BcVector3 a, b;
        float length;
        BcVector3 pairA, pairB; // after relaxPair
        BcVector3 followerB;    // after relaxFollower
    } cases[] = {
        // Closer than the length: left alone (no resistance to compression).
        {{0, 0, 0}, {0, 4, 0}, 10.0f, {0, 0, 0}, {0, 4, 0}, {0, 4, 0}},
        {{1, 1, 1}, {1, 1, 1}, 10.0f, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
        {{0, 0, 0}, {10, 0, 0}, 10.0f, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}},
        // Stretched by 6: each end moves 3, or the follower all 6.
        {{0, 0, 0}, {0, 0, 16}, 10.0f, {0, 0, 3}, {0, 0, 13}, {0, 0, 10}},
        {{2, 0, 0}, {2, -20, 0}, 5.0f, {2, -7.5f, 0}, {2, -12.5f, 0}, {2, -5, 0}},
    };
    for (const auto& c : cases)
    {
        BcVector3 a = c.a, b = c.b;
        ClothStrand::relaxPair(a, b, c.length);
        EXPECT_NEAR((a - c.pairA).length(), 0.0f, 1e-5f);
        EXPECT_NEAR((b - c.pairB).length(), 0.0f, 1e-5f);
        b = c.b;
        ClothStrand::relaxFollower(c.a, b, c.length);
        EXPECT_NEAR((b - c.followerB).length(), 0.0f, 1e-5f);
    }
}

TEST_F(ClothTest, ConstraintPassesGiveTheResultOfGoingStrandByStrand)
{
    const struct
    {
        uint32_t strands, points;
    } sizes[] = {{1, 5}, {3, 1}, {2, 2}, {7, 9}, {12, 4}, {20, 20}, {5, 30}, {9, 2}, {37, 1}, {1, 41}, {19, 3}};
    for (const auto& size : sizes)
        for (uint32_t passes : {1u, 4u})
        {
            SCOPED_TRACE(testing::Message()
                         << size.strands << " x " << size.points << ", " << passes << " passes");
            ClothSpec spec;
            spec.strands = size.strands;
            spec.points = size.points;
            spec.spacing = 3.0f;
            spec.segment = 2.0f;
            Cloth* cloth = make(spec);
            Cloth* byStrand = make(spec);
            // Scattered points, some pinned: most pairs stretched, some not.
            for (uint32_t i = 0; i < size.strands; ++i)
                for (uint32_t j = 0; j < size.points; ++j)
                {
                    const BcVector3 p(randomRange(-5.0f, 5.0f), randomRange(-5.0f, 5.0f),
                                      randomRange(-5.0f, 5.0f));
                    for (Cloth* c : {cloth, byStrand})
                    {
                        ClothStrand& s = *c->strands()[i];
                        s.positions[j] = p;
                        if ((i + j) % 4 == 0)
                            s.pins[j] = p + BcVector3(1.0f, 0.0f, 0.0f);
                    }
                }
            const std::vector<BcVector3> before = allPositions(*cloth);
            if (passes == 1)
            {
                cloth->satisfyConstraints();
            }
            else
            {
                ClothGrid grid;
                grid.load(cloth->strands());
                grid.satisfy(passes);
                grid.store(cloth->strands());
            }
            for (uint32_t pass = 0; pass < passes; ++pass)
                for (const auto& s : byStrand->strands())
                    s->satisfyConstraints();
            EXPECT_EQ(allPositions(*cloth), allPositions(*byStrand));
            EXPECT_NE(allPositions(*cloth), before) << "the passes moved points";
        }
}

// The constraint grid holds a few cells per point and per diagonal, however the points are
// shaped: a row of 8,192 one-point strands once needed 2 x 8,192 rows of 8,196 cells.
TEST_F(ClothTest, TheGridGrowsWithThePointsNotTheStrandsSquared)
{
    const struct
    {
        uint32_t strands, points;
    } shapes[] = {{8192, 1}, {1, 8192}, {64, 64}, {512, 8}, {3, 1}, {1024, 2}};
    for (const auto& shape : shapes)
    {
        SCOPED_TRACE(testing::Message() << shape.strands << " x " << shape.points);
        // Two copies of the same scattered points: one relaxed through the grid, one strand
        // by strand.
        std::vector<std::unique_ptr<ClothStrand>> strands, byStrand;
        for (auto* copy : {&strands, &byStrand})
            for (uint32_t s = 0; s < shape.strands; ++s)
            {
                copy->push_back(std::make_unique<ClothStrand>(nullptr, shape.points, 1.0f, 2.0f));
                if (s > 0)
                    (*copy)[s - 1]->next = (*copy)[s].get();
            }
        for (uint32_t s = 0; s < shape.strands; ++s)
            for (uint32_t j = 0; j < shape.points; ++j)
            {
                const BcVector3 p(static_cast<float>((s * 7 + j * 3) % 11),
                                  static_cast<float>((s + j * 5) % 13), 0.0f);
                strands[s]->positions[j] = byStrand[s]->positions[j] = p;
            }
        ClothGrid grid;
        grid.load(strands);
        const size_t points = static_cast<size_t>(shape.strands) * shape.points;
        const size_t diagonals = shape.points + 2 * (shape.strands - 1);
        EXPECT_GE(grid.cellCount(), points);
        EXPECT_LE(grid.cellCount(), points + 16 * diagonals);
        // The passes over the compact rows end where the strand-by-strand passes end.
        grid.satisfy(2);
        grid.store(strands);
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& s : byStrand)
                s->satisfyConstraints();
        bool same = true;
        for (uint32_t s = 0; s < shape.strands; ++s)
            same = same && strands[s]->positions == byStrand[s]->positions;
        EXPECT_TRUE(same);
    }
}

TEST_F(ClothTest, ObstructionBoxesPushPointsOntoTheirFaces)
{
    ClothSpec spec;
    Cloth* cloth = make(spec);
    cloth->addObstructionBox(BcBox({0.0f, 0.0f, 0.0f}, {10.0f, 20.0f, 30.0f}));
    const struct
    {
        BcVector3 in, out;
    } cases[] = {
        {{11, 10, 15}, {11, 10, 15}},    // outside: untouched
        {{1, 10, 15}, {0, 10, 15}},      // within 3 of an x face
        {{9, 10, 15}, {10, 10, 15}},
        {{5, 1, 15}, {5, 0, 15}},        // of a y face
        {{1, 18, 15}, {0, 20, 15}},      // of both
        {{5, 10, 29}, {5, 10, 30}},      // of a z face
        {{5, 10, 15}, {0, 10, 15}},      // deep: the x face is as near as any
        {{6, 10, 15}, {10, 10, 15}},     // the nearer x face
        {{5, 15.5f, 15}, {5, 20, 15}},   // the top is strictly nearer
        {{5, 15, 15}, {0, 15, 15}},      // a tie keeps the x face
        {{5, 4.5f, 15}, {5, 0, 15}},     // the bottom
        {{5, 10, 4.5f}, {5, 10, 0}},     // the near z face
        {{5, 10, 25.5f}, {5, 10, 30}},   // the far z face
    };
    for (const auto& c : cases)
    {
        BcVector3 p = c.in;
        cloth->collideObstructions(p);
        EXPECT_EQ(p, c.out) << c.in.x << " " << c.in.y << " " << c.in.z;
    }
    // Deep in a flat box the far z face wins before the near one of equal distance.
    cloth->addObstructionBox(BcBox({100.0f, 0.0f, 0.0f}, {120.0f, 20.0f, 10.0f}));
    BcVector3 p(110.0f, 10.0f, 5.0f);
    cloth->collideObstructions(p);
    EXPECT_EQ(p, BcVector3(110.0f, 10.0f, 10.0f));
}

TEST_F(ClothTest, APinnedStrandHangsStraightBelowItsPinWithinItsLimits)
{
    ClothSpec spec;
    spec.strands = 1;
    spec.points = 6;
    Cloth* cloth = hanging(spec);
    const ClothStrand& s = *cloth->strands()[0];
    EXPECT_EQ(s.positions[0], BcVector3(0.0f, 100.0f, 0.0f));
    for (uint32_t k = 1; k < 6; ++k)
    {
        EXPECT_EQ(s.positions[k].x, 0.0f);
        EXPECT_EQ(s.positions[k].z, 0.0f);
        EXPECT_LT(s.positions[k].y, s.positions[k - 1].y) << k;
        EXPECT_LE((s.positions[k] - s.positions[k - 1]).length(), 10.0f + 0.5f) << k;
    }
    EXPECT_NEAR(s.positions[5].y, 50.0f, 2.5f);

    // A limits box with its floor at 70 holds the rest of the strand on it.
    spec.limits.minimum().y = 70.0f;
    Cloth* limited = hanging(spec);
    const ClothStrand& t = *limited->strands()[0];
    for (uint32_t k = 3; k < 6; ++k)
        EXPECT_EQ(t.positions[k].y, 70.0f) << k;
}

TEST_F(ClothTest, APinAtTheOriginHoldsNothing)
{
    ClothSpec spec;
    spec.strands = 1;
    spec.points = 3;
    Cloth* cloth = make(spec);
    cloth->setPoint(0, 0, {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(cloth->strands()[0]->isPinned(0));
    cloth->settle();
    EXPECT_LT(cloth->strands()[0]->positions[0].y, -100.0f) << "the whole strand fell";
}

TEST_F(ClothTest, FramesRunFixedStepsAtMostFourAndDropTheRest)
{
    ClothSpec spec;
    spec.strands = 1;
    spec.points = 1; // one free point: its fall tells how many steps ran
    Cloth* cloth = make(spec);
    Cloth* reference = make(spec);
    const struct
    {
        double ms;
        bool drawn;
        int steps;
    } frames[] = {
        {10, true, 4},   // the first frame runs four
        {27, true, 1},  {27, true, 1}, {27, true, 2}, {5, true, 0}, {27, true, 1},
        {100, false, 0}, {100, false, 0}, {100, false, 0}, // the zone is not drawn
        {27, true, 4},   // 0.08 s after the pause, the rest dropped
        {27, true, 1},  {12, true, 0}, {22, true, 2},
    };
    for (const auto& f : frames)
    {
        tick(f.ms);
        if (!f.drawn)
            continue;
        cloth->updateRenderItems();
        EXPECT_EQ(cloth->lastFrameSteps(), f.steps);
        for (int i = 0; i < f.steps; ++i)
            reference->step(Cloth::kStepSeconds);
        const float now = static_cast<float>(BcFrameClock::instance()->gameTime());
        SCOPED_TRACE(testing::Message() << "at " << now);
        EXPECT_EQ(cloth->strands()[0]->positions[0], reference->strands()[0]->positions[0]);
        if (f.steps == 4)
        {
            EXPECT_EQ(cloth->timeAccumulator(), now);
        }
        EXPECT_GE(now - cloth->timeAccumulator(), 0.0f);
        EXPECT_LT(now - cloth->timeAccumulator(), Cloth::kStepSeconds);
    }
    EXPECT_LT(reference->strands()[0]->positions[0].y, 0.0f);
}

TEST_F(ClothTest, TheZoneDrawRunsTheClothAndPlacesItUnderItsBounds)
{
    ClothSpec spec;
    Cloth* cloth = hanging(spec);
    GsZone* zone = m_level->zoneAt(0);
    ASSERT_EQ(cloth->currentZone(), zone);
    EXPECT_EQ(cloth->placed, 0);
    tick(10.0);
    zone->visit();
    EXPECT_EQ(cloth->lastFrameSteps(), Cloth::kMaxStepsPerFrame);
    EXPECT_EQ(cloth->zone, static_cast<GsVisZone*>(zone));
    EXPECT_EQ(cloth->localBox.minimum(), cloth->bounds().minimum());
    EXPECT_EQ(cloth->localBox.maximum(), cloth->bounds().maximum());
    // Not drawn, nothing moves.
    const std::vector<BcVector3> before = allPositions(*cloth);
    tick(50.0);
    EXPECT_EQ(allPositions(*cloth), before);
}

TEST_F(ClothTest, WindPushesOnlyWhenPositiveAndFacedSquarely)
{
    // Strands along x hanging down: their normals lie along z.
    const struct
    {
        const char* wind;
        BcVector3 direction;
        bool pushed;
    } cases[] = {
        {"0", {0, 0, 1}, false},
        {"-600", {0, 0, 1}, false},
        {"600", {1, 0, 0}, false}, // along the cloth's plane
        {"600", {0, 0, 5}, true},
        {"600", {0, 0, -1}, true},
    };
    ClothSpec calmSpec;
    calmSpec.strands = 3;
    Cloth* calm = hanging(calmSpec);
    const std::vector<BcVector3> start = allPositions(*calm);
    std::vector<Cloth*> windy;
    for (const auto& c : cases)
    {
        ClothSpec spec = calmSpec;
        spec.wind = c.wind;
        spec.windDirection = c.direction;
        windy.push_back(hanging(spec));
        EXPECT_EQ(allPositions(*windy.back()), start) << "no wind while settling";
        EXPECT_NEAR(windy.back()->windDirection().length(), 1.0f, 1e-6f);
    }
    for (int frame = 0; frame < 10; ++frame)
    {
        tick(25.0);
        calm->updateRenderItems();
        for (Cloth* cloth : windy)
            cloth->updateRenderItems();
    }
    const std::vector<BcVector3> still = allPositions(*calm);
    for (size_t i = 0; i < windy.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << cases[i].wind << " along " << cases[i].direction.z);
        const std::vector<BcVector3> now = allPositions(*windy[i]);
        ASSERT_EQ(now.size(), still.size());
        float along = 0.0f;
        for (size_t k = 0; k < now.size(); ++k)
            along += (now[k] - still[k]).dot(windy[i]->windDirection());
        if (cases[i].pushed)
        {
            EXPECT_GT(along / static_cast<float>(now.size()), 1.0f);
        }
        else
        {
            EXPECT_EQ(now, still);
        }
    }
}

TEST_F(ClothTest, PointsAreLitFromTheZoneOnTheSideTheyFace)
{
    GsZone* zone = m_level->zoneAt(0);
    zone->lightDirection = {0.0f, 0.0f, -1.0f};
    zone->lightColour = {1.0f, 0.5f, 0.0f, 1.0f};
    zone->ambientColour = {0.0f, 0.0f, 0.2f, 1.0f};
    GsBitmap backBitmap;
    const struct
    {
        float bias;
        bool back;
        uint32_t front;
        uint32_t backColour;
    } cases[] = {
        // Facing the light squarely: bias + 1 on the front, bias - 1 on the back.
        {0.0f, true, 0x00FF8033u, 0x00000033u},
        {-0.5f, true, 0x00804033u, 0x00000033u},
        {1.5f, true, 0x00FF8033u, 0x00804033u},
        {0.0f, false, 0x00FF8033u, 0u}, // one-sided: no back colours
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bias);
        ClothSpec spec;
        spec.strands = 3;
        spec.bias = c.bias;
        spec.back = c.back ? &backBitmap : nullptr;
        Cloth* cloth = hanging(spec);
        cloth->updateShading();
        EXPECT_EQ(cloth->hasBackSide(), c.back);
        for (const auto& s : cloth->strands())
            for (uint32_t j = 0; j < s->pointCount(); ++j)
            {
                // Strands left to right along x, points going down: the front faces -z.
                ASSERT_NEAR((s->normals[j] - BcVector3(0, 0, -1)).length(), 0.0f, 1e-3f) << j;
                EXPECT_EQ(s->frontColours[j], c.front) << j;
                EXPECT_EQ(s->backColours[j], c.backColour) << j;
            }
        // The bounds hold every point.
        const BcBox& b = cloth->bounds();
        EXPECT_EQ(b.minimum().x, 0.0f);
        EXPECT_EQ(b.maximum().x, 20.0f);
        EXPECT_EQ(b.maximum().y, 100.0f);
        EXPECT_LT(b.minimum().y, 70.0f);
    }
}

TEST_F(ClothTest, ALoneStrandTakesItsNormalsFromTheCameraPosition)
{
    GsCamera camera;
    BcDisplaySystem::instance()->setCamera(&camera);
    ClothSpec spec;
    spec.strands = 1;
    spec.points = 4;
    Cloth* cloth = hanging(spec);
    const BcVector3 eyes[] = {{0.0f, 50.0f, 300.0f}, {200.0f, 80.0f, 0.0f}, {-40, 10, -90}};
    for (const BcVector3& eye : eyes)
    {
        BcMatrix4 m;
        m.setIdentity();
        m[3] = {eye.x, eye.y, eye.z, 1.0f};
        camera.setTransform(m);
        cloth->updateShading();
        const ClothStrand& s = *cloth->strands()[0];
        for (uint32_t j = 0; j < 4; ++j)
        {
            // Square to the strand and to the camera position taken as a direction.
            EXPECT_NEAR(s.normals[j].length(), 1.0f, 1e-4f) << j;
            EXPECT_NEAR(s.normals[j].dot(BcVector3(0, 1, 0)), 0.0f, 1e-4f) << j;
            EXPECT_NEAR(s.normals[j].dot(eye), 0.0f, 1e-2f) << j;
        }
    }
    BcDisplaySystem::instance()->setCamera(nullptr);
}

} // namespace

namespace
{

// A cloth whose record values are no numbers, made the way its record makes it.
class ClothRecordTest : public ClothTest
{
protected:
    static bool anyPointIsNoNumber(const Cloth& cloth)
    {
        for (const BcVector3& p : allPositions(cloth))
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                return true;
        return false;
    }
};

TEST_F(ClothRecordTest, ValuesThatAreNoNumbersGiveAnEmptyLoggedCloth)
{
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* what;
        float segment, spacing, gravity;
        const char* logged;
    } cases[] = {
        {"segment length NaN", nan, 10.0f, -980.0f, "segment length is not a finite number"},
        {"segment length infinite", inf, 10.0f, -980.0f, "segment length is not a finite number"},
        {"gravity NaN", 10.0f, 10.0f, nan, "gravity is not a finite number"},
        {"gravity infinite", 10.0f, 10.0f, -inf, "gravity is not a finite number"},
        {"spacing NaN", 10.0f, nan, -980.0f, "strand spacing is not a finite number"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::remove("error.log");
        ClothSpec spec;
        spec.strands = 3;
        spec.segment = c.segment;
        spec.spacing = c.spacing;
        spec.gravity = c.gravity;
        Cloth* cloth = make(spec);
        cloth->pinStrandsAlongLine(0, {0.0f, 100.0f, 0.0f}, {20.0f, 100.0f, 0.0f}, "1 2 3");
        cloth->settle();
        EXPECT_TRUE(cloth->strands().empty());
        EXPECT_FALSE(anyPointIsNoNumber(*cloth));
        EXPECT_NE(errorLog().find(c.logged), std::string::npos) << errorLog();
        EXPECT_NE(errorLog().find("it stays empty"), std::string::npos) << errorLog();
        tick(30.0);
        cloth->updateRenderItems();
        cloth->draw();
        EXPECT_EQ(cloth->placed, 0);
    }
}

TEST_F(ClothRecordTest, ConstraintIterationsAreCutToSixtyFour)
{
    ClothSpec spec;
    spec.strands = 4;
    spec.points = 6;
    spec.iterations = Cloth::kMaxIterations;
    std::remove("error.log");
    Cloth* atTheCap = hanging(spec);
    EXPECT_EQ(atTheCap->iterations(), 64u);
    EXPECT_EQ(errorLog(), "");
    for (uint32_t asked : {65u, 1000u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(asked);
        std::remove("error.log");
        spec.iterations = asked;
        Cloth* cloth = make(spec);
        ASSERT_EQ(cloth->iterations(), 64u);
        const std::string logged =
            std::to_string(asked) + " constraint iterations a step cut to 64";
        EXPECT_NE(errorLog().find(logged), std::string::npos) << errorLog();
        // It settles and steps as the cloth of 64 does.
        cloth->pinStrandsAlongLine(0, {0.0f, 100.0f, 0.0f}, {30.0f, 100.0f, 0.0f},
                                   "1 2 3 4 5 6 7 8 9 10");
        cloth->settle();
        EXPECT_EQ(allPositions(*cloth), allPositions(*atTheCap));
        EXPECT_FALSE(anyPointIsNoNumber(*cloth));
    }
}

// However many passes run at once, interleaved, they end where as many passes strand by
// strand end.
TEST_F(ClothRecordTest, ManyPassesAtOnceGiveTheResultOfGoingStrandByStrand)
{
    const struct
    {
        uint32_t strands, points, passes;
    } cases[] = {{1, 3, 1000}, {3, 2, 777}, {6, 5, 64}, {5, 9, 250}, {2, 1, 5000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.strands << " x " << c.points << ", " << c.passes << " passes");
        ClothSpec spec;
        spec.strands = c.strands;
        spec.points = c.points;
        spec.spacing = 3.0f;
        spec.segment = 2.0f;
        Cloth* cloth = make(spec);
        Cloth* byStrand = make(spec);
        for (uint32_t i = 0; i < c.strands; ++i)
            for (uint32_t j = 0; j < c.points; ++j)
            {
                const BcVector3 p(randomRange(-50.0f, 50.0f), randomRange(-50.0f, 50.0f),
                                  randomRange(-50.0f, 50.0f));
                for (Cloth* each : {cloth, byStrand})
                {
                    ClothStrand& s = *each->strands()[i];
                    s.positions[j] = p;
                    if ((i + 2 * j) % 5 == 0)
                        s.pins[j] = p + BcVector3(0.0f, 1.0f, 0.0f);
                }
            }
        const std::vector<BcVector3> before = allPositions(*cloth);
        ClothGrid grid;
        grid.load(cloth->strands());
        grid.satisfy(c.passes);
        grid.store(cloth->strands());
        for (uint32_t pass = 0; pass < c.passes; ++pass)
            for (const auto& s : byStrand->strands())
                s->satisfyConstraints();
        EXPECT_EQ(allPositions(*cloth), allPositions(*byStrand));
        EXPECT_NE(allPositions(*cloth), before) << "the passes moved points";
    }
}

} // namespace

namespace
{

// The cloth's own lines in the error log (which starts with a heading of its own).
size_t lineCount(const std::string& log)
{
    size_t count = 0;
    for (size_t at = log.find("Cloth "); at != std::string::npos; at = log.find("Cloth ", at + 1))
        count += at == 0 || log[at - 1] == '\n' ? 1 : 0;
    return count;
}

// Values so large that the distances they lay out or the speeds they give overflow would turn
// every point into no number: refused like values that are no numbers, in one line.
TEST_F(ClothRecordTest, ValuesTooLargeToStayFiniteGiveAnEmptyLoggedCloth)
{
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* what;
        float segment, spacing, gravity;
        BcVector3 windDirection;
        const char* logged;
    } cases[] = {
        {"segment length 1e38", 1e38f, 10.0f, -980.0f, {0, 0, 1},
         "segment length 1e+38 is larger than 1e+09"},
        {"gravity 1e38", 10.0f, 10.0f, 1e38f, {0, 0, 1}, "gravity 1e+38 is larger than 1e+09"},
        {"gravity -2e9", 10.0f, 10.0f, -2e9f, {0, 0, 1}, "gravity -2e+09 is larger than 1e+09"},
        {"spacing 1e38", 10.0f, 1e38f, -980.0f, {0, 0, 1},
         "strand spacing 1e+38 is larger than 1e+09"},
        {"wind direction NaN", 10.0f, 10.0f, -980.0f, {nan, 0, 1},
         "wind direction is not a finite direction"},
        {"wind direction infinite", 10.0f, 10.0f, -980.0f, {0, inf, 0},
         "wind direction is not a finite direction"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::remove("error.log");
        ClothSpec spec;
        spec.strands = 4;
        spec.points = 6;
        spec.segment = c.segment;
        spec.spacing = c.spacing;
        spec.gravity = c.gravity;
        spec.windDirection = c.windDirection;
        spec.wind = "700";
        Cloth* cloth = make(spec);
        cloth->pinStrandsAlongLine(0, {0.0f, 100.0f, 0.0f}, {30.0f, 100.0f, 0.0f}, "1 2 3 4");
        cloth->settle();
        EXPECT_TRUE(cloth->strands().empty());
        EXPECT_FALSE(anyPointIsNoNumber(*cloth));
        EXPECT_NE(errorLog().find("Cloth cloth: " + std::string(c.logged) + "; it stays empty"),
                  std::string::npos)
            << errorLog();
        EXPECT_EQ(lineCount(errorLog()), 1u) << errorLog();
        tick(30.0);
        cloth->updateRenderItems();
        EXPECT_EQ(cloth->placed, 0);
    }
}

// Values at the largest accepted size, and wind directions that normalise to nothing, keep
// every point a number through settling and frames.
TEST_F(ClothRecordTest, ValuesAtTheLargestAcceptedSizeStayFinite)
{
    const struct
    {
        const char* what;
        float segment, spacing, gravity;
        BcVector3 windDirection;
    } cases[] = {
        {"segment length 1e9", 1e9f, 10.0f, -980.0f, {0, 0, 1}},
        {"gravity -1e9", 10.0f, 10.0f, -1e9f, {0, 0, 1}},
        {"gravity 1e9, spacing 1e9", 10.0f, 1e9f, 1e9f, {0.3f, 0, 1}},
        {"no wind direction", 10.0f, 10.0f, -980.0f, {0, 0, 0}},
        {"wind direction too long to measure", 10.0f, 10.0f, -980.0f, {3e38f, 3e38f, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::remove("error.log");
        ClothSpec spec;
        spec.strands = 4;
        spec.points = 6;
        spec.segment = c.segment;
        spec.spacing = c.spacing;
        spec.gravity = c.gravity;
        spec.windDirection = c.windDirection;
        spec.wind = "700";
        spec.limits = BcBox({-1e30f, -1e30f, -1e30f}, {1e30f, 1e30f, 1e30f});
        Cloth* cloth = hanging(spec);
        ASSERT_EQ(cloth->strands().size(), 4u);
        for (int frame = 0; frame < 5; ++frame)
        {
            tick(100.0);
            cloth->updateRenderItems();
        }
        EXPECT_FALSE(anyPointIsNoNumber(*cloth));
        EXPECT_EQ(errorLog(), "");
    }
}

// A cloth whose step would cost more than one may is cut, in one line naming it, to the most
// it may have: fewer iterations first, then fewer strands, then fewer points.
TEST_F(ClothRecordTest, AClothBeyondWhatOneMayCostIsCutInOneLoggedLine)
{
    const struct
    {
        uint32_t strands, points, iterations;
        bool cut;
    } cases[] = {
        {256, 256, 64, true}, {2048, 32, 64, true}, {1, 65536, 64, true},
        {65536, 1, 64, true}, {64, 64, 64, true},   {64, 64, 8, true},
        {16, 4096, 0, true},  {6, 7, 3, false},     {32, 32, 8, false},
        {3, 4096, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.strands << " x " << c.points << " at " << c.iterations);
        std::remove("error.log");
        ClothSpec spec;
        spec.strands = c.strands;
        spec.points = c.points;
        spec.iterations = c.iterations;
        Cloth* cloth = make(spec, false);
        cloth->addStrands(c.strands, spec.spacing);
        const uint64_t strands = cloth->strands().size();
        const uint32_t points = cloth->pointsPerStrand();
        const uint32_t iterations = cloth->iterations();
        ASSERT_GE(strands, 1u);
        EXPECT_LE(Cloth::stepCost(strands, points, iterations), Cloth::kMaxStepCost);
        for (const auto& s : cloth->strands())
            EXPECT_EQ(s->pointCount(), points);
        if (!c.cut)
        {
            EXPECT_EQ(errorLog(), "");
            EXPECT_EQ(strands, c.strands);
            EXPECT_EQ(points, c.points);
            EXPECT_EQ(iterations, c.iterations);
            continue;
        }
        EXPECT_EQ(lineCount(errorLog()), 1u) << errorLog();
        const std::string line = "Cloth cloth: " + std::to_string(c.strands) + " strands of " +
                                 std::to_string(c.points) + " points at " +
                                 std::to_string(c.iterations) +
                                 " iterations a step cost more than one cloth may; cut to " +
                                 std::to_string(strands) + " strands of " +
                                 std::to_string(points) + " points at " +
                                 std::to_string(iterations) + " iterations";
        EXPECT_NE(errorLog().find(line), std::string::npos) << errorLog();
        // Cut no further than it had to be: iterations first, then strands, then points.
        if (points != c.points)
        {
            EXPECT_EQ(strands, 1u);
            EXPECT_EQ(iterations, 1u);
            EXPECT_GT(Cloth::stepCost(1, points + 1, iterations), Cloth::kMaxStepCost);
        }
        else if (strands != c.strands)
        {
            EXPECT_EQ(iterations, std::min(c.iterations, 1u));
            EXPECT_GT(Cloth::stepCost(strands + 1, points, iterations), Cloth::kMaxStepCost);
        }
        else
        {
            EXPECT_LT(iterations, c.iterations);
            EXPECT_GT(Cloth::stepCost(strands, points, iterations + 1), Cloth::kMaxStepCost);
        }
    }
}

// Strands added one by one stop at what one cloth may cost: the ones before stay, the rest are
// left out in one line.
TEST_F(ClothRecordTest, StrandsBeyondWhatOneClothMayCostAreLeftOut)
{
    ClothSpec spec;
    spec.strands = 2048;
    spec.points = 32;
    spec.iterations = 64;
    std::remove("error.log");
    Cloth* cloth = make(spec);
    const uint64_t kept = cloth->strands().size();
    ASSERT_GE(kept, 1u);
    EXPECT_LT(kept, 2048u);
    EXPECT_LE(Cloth::stepCost(kept, 32, 64), Cloth::kMaxStepCost);
    EXPECT_GT(Cloth::stepCost(kept + 1, 32, 64), Cloth::kMaxStepCost);
    EXPECT_EQ(lineCount(errorLog()), 1u) << errorLog();
    EXPECT_NE(errorLog().find("Cloth cloth: strands beyond " + std::to_string(kept) +
                              " cost more a step than one cloth may; left out"),
              std::string::npos)
        << errorLog();
}

} // namespace

namespace
{

// Box i of a list: 6 units across, its minimum x at i, so that the boxes kept show which.
BcBox numberedBox(size_t i)
{
    const float x = static_cast<float>(i);
    return BcBox({x, 0.0f, -3.0f}, {x + 6.0f, 6.0f, 3.0f});
}

// Obstruction boxes cost every point a test a step: they count in what a step may cost. Boxes
// beyond it are left out, the last first, in one line per cloth, whether they come before the
// cloth's strands (settling then sees them) or after; a cloth cut for its own cost keeps no
// box it has no room for. What the strands will cost, cuts and kept boxes included, is known
// before they are made.
TEST_F(ClothRecordTest, ObstructionBoxesCountInWhatOneStepMayCost)
{
    const struct
    {
        const char* what;
        uint32_t strands, points, iterations;
        size_t before, after;
        const char* logged; // empty: no line
    } cases[] = {
        {"boxes after a cloth at the bound", 100, 95, 1, 0, 2000,
         "Cloth cloth: obstruction boxes beyond 0 cost more a step than one cloth may; left out"},
        {"boxes after a small cloth", 10, 10, 1, 0, 2000,
         "Cloth cloth: obstruction boxes beyond 492 cost more a step than one cloth may; left "
         "out"},
        {"boxes before a cloth at the bound", 100, 95, 1, 2000, 0,
         "Cloth cloth: 100 strands of 95 points at 1 iterations with 2000 obstruction boxes a "
         "step cost more than one cloth may; cut to 100 strands of 95 points at 1 iterations "
         "with 0 obstruction boxes"},
        {"boxes before a cloth cut for its own cost", 2048, 32, 64, 10, 0,
         "with 10 obstruction boxes a step cost more than one cloth may; cut to "},
        {"boxes before and after a small cloth", 10, 10, 1, 300, 300,
         "Cloth cloth: obstruction boxes beyond 492 cost more a step than one cloth may; left "
         "out"},
        {"a banner as the venues hang", 6, 7, 3, 0, 1, ""},
        {"a banner with its box first", 6, 7, 3, 1, 0, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::remove("error.log");
        ClothSpec spec;
        spec.strands = c.strands;
        spec.points = c.points;
        spec.iterations = c.iterations;
        Cloth* cloth = make(spec, false);
        for (size_t i = 0; i < c.before; ++i)
            cloth->addObstructionBox(numberedBox(i));
        // What the venue is asked for before the strands are made is what they then cost.
        const uint64_t planned = cloth->stepCostAfterAdding(c.strands, spec.spacing);
        cloth->addStrands(c.strands, spec.spacing);
        EXPECT_EQ(planned, cloth->currentStepCost());
        for (size_t i = c.before; i < c.before + c.after; ++i)
            cloth->addObstructionBox(numberedBox(i));

        const uint64_t points = cloth->strands().size() * uint64_t{cloth->pointsPerStrand()};
        ASSERT_GT(points, 0u);
        const uint64_t own =
            Cloth::stepCost(cloth->strands().size(), cloth->pointsPerStrand(), cloth->iterations());
        ASSERT_LE(own, Cloth::kMaxStepCost);
        // A test of a point against a box costs at most one relaxation.
        const uint64_t room = (Cloth::kMaxStepCost - own) / points;
        const size_t asked = c.before + c.after;
        const size_t kept = cloth->obstructionBoxes().size();
        EXPECT_EQ(kept, std::min<uint64_t>(asked, room));
        for (size_t i = 0; i < kept; ++i)
            EXPECT_EQ(cloth->obstructionBoxes()[i].minimum().x, static_cast<float>(i)) << i;
        if (*c.logged == '\0')
        {
            EXPECT_EQ(errorLog(), "");
            continue;
        }
        EXPECT_EQ(lineCount(errorLog()), 1u) << errorLog();
        EXPECT_NE(errorLog().find(c.logged), std::string::npos) << errorLog();
    }
}

// A post at a position that is no number, or so far out that the distances it lays out
// overflow, would turn every point into no number and the cloth would vanish without a word:
// the cloth is refused in one line naming the post's position. A post within the largest
// accepted size keeps the cloth finite, as does a post that pins no strand.
TEST_F(ClothRecordTest, APinPositionThatCannotStayFiniteGivesAnEmptyLoggedCloth)
{
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    enum Pin
    {
        kLone,     // setPoint on the one strand's top point
        kLoneFoot, // setPoint on the one strand's bottom point
        kLine,     // pinStrandsAlongLine over four strands, every one listed
        kLineNone, // the same with no strand listed
    };
    const struct
    {
        const char* what;
        Pin pin;
        BcVector3 first, second;
        const char* logged; // empty: accepted
    } cases[] = {
        {"a lone strand's post at NaN", kLone, {nan, 100, 0}, {}, "pin position (nan, 100, 0)"},
        {"a lone strand's post at 3e38", kLone, {0, 3e38f, 0}, {}, "pin position (0, 3e+38, 0)"},
        {"a lone strand's foot at -3e38",
         kLoneFoot,
         {-3e38f, 0, 0},
         {},
         "pin position (-3e+38, 0, 0)"},
        {"a lone strand's post at infinity", kLone, {0, 0, inf}, {}, "pin position (0, 0, inf)"},
        {"posts at -3e38 and 3e38",
         kLine,
         {-3e38f, 100, 0},
         {3e38f, 100, 0},
         "pin position (-3e+38, 100, 0)"},
        {"a first post at NaN", kLine, {0, nan, 0}, {30, 100, 0}, "pin position (0, nan, 0)"},
        {"a second post at -3e38",
         kLine,
         {0, 100, 0},
         {0, 100, -3e38f},
         "pin position (0, 100, -3e+38)"},
        {"posts at the largest size", kLine, {-1e9f, 100, 0}, {1e9f, -1e9f, 1e9f}, ""},
        {"a lone strand's post at the largest size", kLone, {1e9f, -1e9f, 1e9f}, {}, ""},
        {"posts at NaN that pin no strand", kLineNone, {nan, 0, 0}, {3e38f, 0, 0}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::remove("error.log");
        ClothSpec spec;
        spec.strands = c.pin == kLone || c.pin == kLoneFoot ? 1 : 4;
        spec.points = 6;
        spec.wind = "700";
        Cloth* cloth = make(spec);
        switch (c.pin)
        {
        case kLone:
            cloth->setPoint(0, 0, c.first);
            break;
        case kLoneFoot:
            cloth->setPoint(0, 5, c.first);
            break;
        case kLine:
            cloth->pinStrandsAlongLine(0, c.first, c.second, "1 2 3 4");
            break;
        case kLineNone:
            cloth->pinStrandsAlongLine(0, c.first, c.second, "");
            break;
        }
        cloth->settle();
        for (int frame = 0; frame < 5; ++frame)
        {
            tick(100.0);
            cloth->updateRenderItems();
        }
        EXPECT_FALSE(anyPointIsNoNumber(*cloth));
        if (*c.logged == '\0')
        {
            EXPECT_EQ(cloth->strands().size(), spec.strands);
            EXPECT_EQ(errorLog(), "");
            EXPECT_EQ(cloth->placed, 1);
            continue;
        }
        EXPECT_TRUE(cloth->strands().empty());
        EXPECT_EQ(cloth->placed, 0);
        EXPECT_EQ(lineCount(errorLog()), 1u) << errorLog();
        EXPECT_NE(errorLog().find(c.logged), std::string::npos) << errorLog();
        EXPECT_NE(errorLog().find("it stays empty"), std::string::npos) << errorLog();
    }
}

// More points than a cloth may have give an empty cloth, whether its strands are added one by
// one or at once as a record adds them, even where the step cost would have cut the strands
// first; a record's cloth says so in one line.
TEST_F(ClothRecordTest, MorePointsThanACapGiveAnEmptyClothHoweverTheStrandsAreAdded)
{
    const struct
    {
        uint32_t strands, points;
        bool empty;
    } cases[] = {
        {65537, 1, true}, {65536, 1, false}, {2, 32769, true},
        {257, 256, true}, {17, 4096, true},  {16, 4096, false},
    };
    for (const auto& c : cases)
        for (bool atOnce : {true, false})
        {
            SCOPED_TRACE(testing::Message() << c.strands << " x " << c.points
                                            << (atOnce ? " at once" : " one by one"));
            std::remove("error.log");
            ClothSpec spec;
            spec.strands = c.strands;
            spec.points = c.points;
            spec.iterations = 0;
            Cloth* cloth = make(spec, !atOnce);
            if (atOnce)
                cloth->addStrands(c.strands, spec.spacing);
            EXPECT_EQ(cloth->strands().empty(), c.empty);
            if (!c.empty)
                continue;
            EXPECT_NE(errorLog().find("Cloth cloth: more than 65536 points; it stays empty"),
                      std::string::npos)
                << errorLog();
            if (atOnce)
            {
                EXPECT_EQ(lineCount(errorLog()), 1u) << errorLog();
            }
        }
}

// A record asking for more iterations than a step may take and more than one cloth may cost
// gets one line naming both cuts, with the iterations it asked for; asking only for too many
// iterations gives the one line of that cut.
TEST_F(ClothRecordTest, AnIterationCutAndACostCutShareOneLine)
{
    const struct
    {
        uint32_t strands, points, iterations;
        const char* logged;
    } cases[] = {
        {2048, 32, 1000,
         "Cloth cloth: 2048 strands of 32 points at 1000 iterations a step cost more than one "
         "cloth may; cut to "},
        {256, 256, 65, "Cloth cloth: 256 strands of 256 points at 65 iterations a step cost"},
        {4, 6, 1000, "Cloth cloth: 1000 constraint iterations a step cut to 64"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.iterations);
        std::remove("error.log");
        ClothSpec spec;
        spec.strands = c.strands;
        spec.points = c.points;
        spec.iterations = c.iterations;
        Cloth* cloth = make(spec, false);
        cloth->addStrands(c.strands, spec.spacing);
        EXPECT_LE(cloth->iterations(), Cloth::kMaxIterations);
        EXPECT_FALSE(cloth->strands().empty());
        EXPECT_EQ(lineCount(errorLog()), 1u) << errorLog();
        EXPECT_NE(errorLog().find(c.logged), std::string::npos) << errorLog();
        EXPECT_EQ(errorLog().find("at 64 iterations a step cost"), std::string::npos) << errorLog();
    }
}

} // namespace

#include "scene/GsMeshCollisionShape.h"
#include "tests/models/ParticleTestSupport.h"
#include "tools/CollisionMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using tools::ParticleBlockText;

// A particle block that lives long and has no motion of its own.
ParticleBlockText still(const std::string& name)
{
    return {"particle", name, {"lifetime const 100"}};
}

std::vector<GsParticle*> liveParticles(const GsParticleEmitterInstance& emitter)
{
    std::vector<GsParticle*> out;
    for (uint32_t i = 0; i < emitter.liveCount(); ++i)
        out.push_back(emitter.live(i));
    return out;
}

} // namespace

TEST_F(ParticleTest, EmissionCreditAndCapsDecideHowManyParticlesAFrameSpawns)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> emitterLines;
        std::vector<uint32_t> liveAfterFrames; // frames of 0.1 s
    };
    const Case cases[] = {
        {"initial credit cut by the frame cap",
         {"initialemission 5", "maxframeemission 2", "particle 1 a"},
         {2, 2, 2}},
        {"initial particles once, the credit on top",
         {"initialemission 2", "initialparticle a 3", "particle 1 a"},
         {5, 5}},
        {"rate 12 a second",
         {"emitrate const 12", "particle 1 a"},
         {1, 2, 3}},
        {"a cap counted per unit before a choice of three",
         {"emitrate const 1000", "maxparticles 10", "particle 1 a a a"},
         {12, 12}},
        {"a negative initial credit is none",
         {"initialemission -3", "emitrate const 12", "particle 1 a"},
         {1, 2, 3}},
        {"a negative frame cap is none",
         {"initialemission 5", "maxframeemission -1", "particle 1 a"},
         {5, 5}},
        {"a cap of 10 with single particles",
         {"emitrate const 1000", "maxparticles 10", "particle 1 a"},
         {10, 10}},
    };
    for (const Case& c : cases)
    {
        GsParticleGroup& group = load({still("a"), {"emitter", "e", c.emitterLines}});
        GsParticleEmitterInstance emitter(group.emitter(0));
        for (size_t f = 0; f < c.liveAfterFrames.size(); ++f)
        {
            frame(0.1);
            emitter.update();
            EXPECT_EQ(emitter.liveCount(), c.liveAfterFrames[f]) << c.name << ", frame " << f;
        }
    }
}

TEST_F(ParticleTest, SwitchingEmissionOffAndOnRepeatsTheInitialBurst)
{
    GsParticleGroup& group = load(
        {still("a"), {"emitter", "e", {"initialparticle a 3", "initialemission 1", "particle 1 a"}}});
    GsParticleEmitterInstance emitter(group.emitter(0));
    frame(0.1);
    emitter.update();
    EXPECT_EQ(emitter.liveCount(), 4u);
    frame(0.1);
    emitter.update();
    EXPECT_EQ(emitter.liveCount(), 4u); // no rate: nothing more
    emitter.setEmitRateRamp(0.0f, 0.0f, 0.0f);
    frame(0.1);
    emitter.update();
    EXPECT_EQ(emitter.emitRateMultiplier(), 0.0f);
    EXPECT_EQ(emitter.liveCount(), 4u); // particles live on
    EXPECT_TRUE(emitter.initialEmissionPending());
    emitter.setEmitRateRamp(1.0f, 1.0f, 0.0f);
    frame(0.1);
    emitter.update();
    EXPECT_EQ(emitter.liveCount(), 8u);
}

TEST_F(ParticleTest, ALongFrameIsEmittedInSlicesAlongTheEmittersPath)
{
    GsParticleGroup& group = load(
        {still("a"),
         {"emitter", "e",
          {"emitrate const 1000", "maxframeemission 1", "timeslice 0.01", "particle 1 a"}}});
    GsParticleEmitterInstance emitter(group.emitter(0));
    emitter.matrix().setTranslation({10, 0, 0});
    frame(0.014); // one slice: not split
    emitter.update();
    ASSERT_EQ(emitter.liveCount(), 1u);
    EXPECT_EQ(emitter.live(0)->position(), BcVector3(10, 0, 0));

    emitter.matrix().setTranslation({20, 0, 0});
    frame(0.05);
    emitter.update();
    ASSERT_EQ(emitter.liveCount(), 6u);
    const float now = static_cast<float>(BcFrameClock::instance()->gameTime());
    std::vector<GsParticle*> born = liveParticles(emitter);
    born.erase(born.begin()); // the first frame's
    std::sort(born.begin(), born.end(),
              [](GsParticle* a, GsParticle* b) { return a->birthTime() < b->birthTime(); });
    for (size_t k = 0; k < born.size(); ++k)
    {
        EXPECT_NEAR(born[k]->position().x, 12.0f + 2.0f * static_cast<float>(k), 1e-3f) << k;
        EXPECT_NEAR(born[k]->birthTime(), now - 0.04f + 0.01f * static_cast<float>(k), 1e-4f);
        // Aged by the rest of the frame.
        EXPECT_NEAR(born[k]->age(), now - born[k]->birthTime(), 1e-4f) << k;
    }
    EXPECT_EQ(emitter.previousPosition(), BcVector3(20, 0, 0));
}

TEST_F(ParticleTest, ChoicesWhoseWeightsFallShortLeaveUnitsWithoutParticles)
{
    GsParticleGroup& group = load(
        {still("a"), still("b"),
         {"emitter", "e", {"emitrate const 250", "particle 0.3 a", "particle 0.3 b"}}});
    // 2000 units over eight instances, each within the particles an instance may hold.
    uint32_t as = 0;
    uint32_t spawned = 0;
    for (int i = 0; i < 8; ++i)
    {
        GsParticleEmitterInstance emitter(group.emitter(0));
        frame(1.0); // a frame each: a venue spawns at most 1,024 particles a frame
        emitter.update(); // 250 units
        for (GsParticle* particle : liveParticles(emitter))
            as += particle->definition() == group.particleDef(0) ? 1u : 0u;
        spawned += emitter.liveCount();
    }
    EXPECT_GT(spawned, 1100u); // about 60 %
    EXPECT_LT(spawned, 1300u);
    EXPECT_GT(as, spawned / 2 - 80); // about half each
    EXPECT_LT(as, spawned / 2 + 80);
}

TEST_F(ParticleTest, DomainsPlaceStartPositionsWithinTheirExtents)
{
    struct Case
    {
        const char* domain;
        std::vector<std::string> extents;
        float maxX, maxY, maxZ; // |coordinate| bounds, 0 meaning exactly 0
        bool ellipse;           // (x / maxX)^2 + (y / maxY)^2 <= 1
    };
    const Case cases[] = {
        {"point", {"xextent const 5"}, 0, 0, 0, false},
        {"rectangle", {"xextent const 2"}, 2, 2, 0, false}, // y takes x's extent
        {"rectangle", {"xextent const 3", "yextent const 1"}, 3, 1, 0, false},
        {"ellipse", {"xextent const 4", "yextent const 1"}, 4, 1, 0, true},
        {"ellipse", {"xextent const 1", "yextent const 4"}, 1, 4, 0, true},
        {"ellipse", {"xextent const 3", "yextent const 0"}, 3, 0, 0, false}, // a line along x
        {"ellipse", {"xextent const 0", "yextent const 2"}, 0, 2, 0, false}, // a line along y
        {"box", {"xextent const 1", "yextent const 2", "zextent const 3"}, 1, 2, 3, false},
        {"box", {"xextent const 1", "yextent const 2"}, 0, 0, 0, false}, // needs all three
        {"ellipsoid", {"xextent const 1", "yextent const 1", "zextent const 1"}, 0, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> lines = c.extents;
        lines.push_back(std::string("domain ") + c.domain);
        lines.push_back("initialparticle a 200");
        GsParticleGroup& group = load({still("a"), {"emitter", "e", lines}});
        // 400 samples from two instances, each within what an instance may hold.
        GsParticleEmitterInstance emitter(group.emitter(0));
        GsParticleEmitterInstance second(group.emitter(0));
        frame(0.01);
        emitter.update();
        second.update();
        ASSERT_EQ(emitter.liveCount() + second.liveCount(), 400u) << c.domain;
        std::vector<GsParticle*> samples = liveParticles(emitter);
        for (GsParticle* particle : liveParticles(second))
            samples.push_back(particle);
        BcVector3 largest(0, 0, 0);
        for (GsParticle* particle : samples)
        {
            const BcVector3& p = particle->position();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            EXPECT_LE(std::fabs(p.x), c.maxX + 1e-5f) << c.domain;
            EXPECT_LE(std::fabs(p.y), c.maxY + 1e-5f) << c.domain;
            EXPECT_LE(std::fabs(p.z), c.maxZ + 1e-5f) << c.domain;
            if (c.ellipse)
            {
                EXPECT_LE(p.x * p.x / (c.maxX * c.maxX) + p.y * p.y / (c.maxY * c.maxY), 1.0001f);
            }
            largest = {std::max(largest.x, std::fabs(p.x)), std::max(largest.y, std::fabs(p.y)),
                       std::max(largest.z, std::fabs(p.z))};
        }
        // The samples spread over most of each extent.
        EXPECT_GE(largest.x, c.maxX * 0.8f) << c.domain;
        EXPECT_GE(largest.y, c.maxY * 0.8f) << c.domain;
        EXPECT_GE(largest.z, c.maxZ * 0.8f) << c.domain;
    }
}

TEST_F(ParticleTest, ARestrictedEmitAngleKeepsOnlyDirectionsCloseEnoughToUp)
{
    GsParticleGroup& group =
        load({still("a"), {"emitter", "e",
                           {"coneangle const 90", "emitvelocity const 1",
                            "restrictedemitangle 0.5", "initialemission 225", "particle 1 a"}}});
    // 900 units over four instances, each within what an instance may hold.
    frame(0.01);
    uint32_t kept = 0;
    for (int i = 0; i < 4; ++i)
    {
        GsParticleEmitterInstance emitter(group.emitter(0));
        emitter.update();
        kept += emitter.liveCount();
        for (GsParticle* particle : liveParticles(emitter))
            EXPECT_GE(particle->velocity().y, 0.5f - 1e-5f);
    }
    // Directions lie in the x-y plane at a random turn: those within 60 degrees of up, a third.
    EXPECT_GT(kept, 240u);
    EXPECT_LT(kept, 360u);
}

TEST_F(ParticleTest, ConeAndTurnAnglesGiveTheEmissionDirection)
{
    struct Case
    {
        float cone, turn;
        BcVector3 direction;
    };
    const Case cases[] = {
        {0, 0, {0, 0, 1}}, {90, 0, {1, 0, 0}}, {90, 90, {0, 1, 0}}, {180, 0, {0, 0, -1}}};
    for (const Case& c : cases)
    {
        GsParticleGroup& group = load(
            {still("a"), {"emitter", "e",
                          {"coneangle const " + std::to_string(c.cone),
                           "angle const " + std::to_string(c.turn), "emitvelocity const 2",
                           "initialparticle a"}}});
        GsParticleEmitterInstance emitter(group.emitter(0));
        frame(0.01);
        emitter.update();
        ASSERT_EQ(emitter.liveCount(), 1u);
        const BcVector3& v = emitter.live(0)->velocity();
        EXPECT_NEAR(v.x, 2 * c.direction.x, 1e-4f) << c.cone << " " << c.turn;
        EXPECT_NEAR(v.y, 2 * c.direction.y, 1e-4f) << c.cone << " " << c.turn;
        EXPECT_NEAR(v.z, 2 * c.direction.z, 1e-4f) << c.cone << " " << c.turn;
    }
}

TEST_F(ParticleTest, ASemaphoreRampRestartsWhileItsBitIsSetAndRunsOutAfterwards)
{
    GsParticleGroup& group = load(
        {still("a"), {"emitter", "e", {"semaphore 3 rate 1 0 2", "semaphore 17 alpha 0", "particle 1 a"}}});
    GsParticleEmitterInstance emitter(group.emitter(0));
    emitter.setSemaphoreBits(1u << 2);
    for (int f = 0; f < 5; ++f)
    {
        frame(0.5);
        emitter.update();
        EXPECT_EQ(emitter.emitRateMultiplier(), 1.0f) << f;
    }
    emitter.setSemaphoreBits(0xFFFFFFFFu & ~(1u << 2)); // 17 never matches
    const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
    for (float multiplier : expected)
    {
        frame(0.5);
        emitter.update();
        EXPECT_NEAR(emitter.emitRateMultiplier(), multiplier, 1e-4f);
        EXPECT_EQ(emitter.alphaMultiplier(), 1.0f);
    }
}

TEST_F(ParticleTest, ChainsLinkConsecutiveSpawnsAndSplitWhereAParticleDies)
{
    GsParticleGroup& group =
        load({{"particle", "short", {"lifetime const 0.05"}}, still("long"),
              {"emitter", "e", {"emitrate const 12", "particle 1 long", "initialparticle short"}}});
    GsParticleEmitterInstance emitter(group.emitter(0));
    frame(0.1);
    emitter.update(); // the short one, then a long one behind it
    frame(0.1);
    emitter.update(); // the short one dies; another long one
    ASSERT_EQ(emitter.liveCount(), 2u);
    GsParticle* newest = emitter.lastSpawned();
    ASSERT_NE(newest, nullptr);
    GsParticle* older = newest->olderNeighbour();
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->newerNeighbour(), newest);
    EXPECT_EQ(older->olderNeighbour(), nullptr); // cut where the short one died
    EXPECT_EQ(group.findParticleDef("short")->inUseCount(), 0u);
}

TEST_F(ParticleTest, TheBoundingBoxIsThePlacedAxisBoxOrSurroundsTheParticles)
{
    GsParticleGroup& group = load({still("a"),
                                   {"emitter", "boxed", {"axisbox 2 4 6", "initialparticle a"}},
                                   {"emitter", "open",
                                    {"domain box", "xextent const 1", "yextent const 1",
                                     "zextent const 1", "initialparticle a 20"}}});
    GsParticleEmitterInstance boxed(group.findEmitter("boxed"));
    boxed.matrix().setTranslation({10, 0, 0});
    GsParticleEmitterInstance open(group.findEmitter("open"));
    open.matrix().setTranslation({0, 5, 0});
    frame(0.01);
    boxed.update();
    open.update();
    EXPECT_EQ(boxed.boundingBox().minimum(), BcVector3(9, -2, -3));
    EXPECT_EQ(boxed.boundingBox().maximum(), BcVector3(11, 2, 3));
    for (GsParticle* particle : liveParticles(open))
        EXPECT_TRUE(open.boundingBox().containsPoint(particle->position()));
    EXPECT_GT(open.boundingBox().maximum().y, 5.5f);
    EXPECT_LT(open.boundingBox().minimum().y, 4.5f);
}

TEST_F(ParticleTest, RestartAndDestructionReturnEveryParticleToItsPool)
{
    GsParticleGroup& group = load({still("a"), {"emitter", "e", {"initialparticle a 7"}}});
    GsParticleDef& def = *group.particleDef(0);
    {
        GsParticleEmitterInstance emitter(group.emitter(0));
        frame(0.01);
        emitter.update();
        EXPECT_EQ(def.inUseCount(), 7u);
        emitter.restart();
        EXPECT_EQ(def.inUseCount(), 0u);
        EXPECT_EQ(emitter.lastSpawned(), nullptr);
        frame(0.01);
        emitter.update();
        EXPECT_EQ(def.inUseCount(), 7u);
    }
    EXPECT_EQ(def.inUseCount(), 0u);
    EXPECT_EQ(def.poolSize(), 7u); // records are kept for later lives
}

TEST_F(ParticleTest, AnEmitterOnAShapeWandersOverItsSurfaceOrHoldsAPointWhileItsDelayRuns)
{
    // A floor triangle facing up, placed 3 units higher by its owner.
    std::unique_ptr<GsMeshCollisionShape> floor = tools::buildCollisionMesh(
        {{{BcVector3(0, 0, 0), BcVector3(0, 0, 4), BcVector3(4, 0, 0)}, ""}});
    ASSERT_EQ(floor->triangles().size(), 1u);
    BcMatrix4 owner = BcMatrix4::identity();
    owner.setTranslation({0, 3, 0});
    struct Case
    {
        const char* delay;
        bool onePoint;
    };
    for (const Case c : {Case{"", false}, Case{"meshposdelay const 10", true}})
    {
        std::vector<std::string> lines = {"emitvelocity const 1", "initialparticle a 30"};
        if (*c.delay)
            lines.push_back(c.delay);
        GsParticleGroup& group = load({still("a"), {"emitter", "e", lines}});
        GsParticleEmitterInstance emitter(group.emitter(0));
        emitter.setOwnerShape(nullptr, floor.get(), owner);
        frame(0.01);
        emitter.update();
        ASSERT_EQ(emitter.liveCount(), 30u);
        uint32_t distinct = 0;
        for (GsParticle* particle : liveParticles(emitter))
        {
            const BcVector3& p = particle->position();
            EXPECT_NEAR(p.y, 3.0f, 1e-5f);
            EXPECT_GE(p.x, -1e-5f);
            EXPECT_GE(p.z, -1e-5f);
            EXPECT_LE(p.x + p.z, 4.0f + 1e-4f);
            EXPECT_NEAR(particle->velocity().y, 1.0f, 1e-5f); // along the face normal
            distinct += p != emitter.live(0)->position() ? 1u : 0u;
        }
        EXPECT_EQ(distinct == 0, c.onePoint) << c.delay;
    }
}

TEST_F(ParticleTest, AGroupLetsGoOfParticlesStillHeldByTheChildEmittersOfItsElements)
{
    GsParticleGroup& group =
        load({still("child"),
              {"emitter", "sub", {"initialparticle child 4"}},
              {"emitparticle", "spawner", {"emitter sub"}},
              {"particle", "parent", {"lifetime const 100", "attachment spawner"}},
              {"emitter", "main", {"initialparticle parent"}}});
    GsParticleDef& child = *group.findParticleDef("child");
    {
        GsParticleEmitterInstance emitter(group.findEmitter("main"));
        frame(0.1);
        emitter.update();
        frame(0.1);
        emitter.update(); // the parent's element runs its child emitter
        EXPECT_EQ(emitter.liveCount(), 1u);
        EXPECT_EQ(child.inUseCount(), 4u);
    }
    // The released parent's child emitter keeps its particles until the record's next life.
    EXPECT_EQ(child.inUseCount(), 4u);
    // Deleting the group deletes the parent's records first, whose child emitters hand their
    // particles back while the child definition still exists.
    groups = GsParticleGroupList();
    GsParticleGroupManager::instance()->clear();
    EXPECT_EQ(GsParticleGroupManager::instance()->find("script1.ps").get(), nullptr);
}

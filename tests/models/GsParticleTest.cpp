#include "models/GsParticleTrail.h"
#include "tests/models/ParticleTestSupport.h"

#include <algorithm>
#include <cmath>

namespace
{

using tools::ParticleBlockText;
using tools::ParticleValueText;

std::vector<std::string> lines(std::vector<std::string> first, const std::vector<std::string>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

} // namespace

TEST_F(ParticleTest, ALifetimeOfOneLivesThroughAnAgeOfExactlyOneAndEndsInTheNextUpdate)
{
    GsParticleDef& def = *load({{"particle", "spark", {"lifetime const 1"}}}).particleDef(0);
    GsParticleEmitterInstance emitter(nullptr);
    GsParticle* particle = startParticle(def, emitter, {0, 0, 0}, {0, 0, 0});
    particle->update(0.5f);
    particle->update(0.5f);
    EXPECT_EQ(particle->age(), 1.0f);
    EXPECT_EQ(particle->emitter(), &emitter);
    particle->update(0.0625f);
    EXPECT_EQ(particle->emitter(), nullptr); // queued on the emitter's dead list
    emitter.releaseDead();
    EXPECT_EQ(emitter.liveCount(), 0u);
    EXPECT_EQ(def.inUseCount(), 0u);
}

TEST_F(ParticleTest, FramesMoveInWholeSubStepsOfASixtiethAndDropTheRest)
{
    struct Case
    {
        float frame;
        int steps;
    };
    const Case cases[] = {
        {0.05f, 2},         // 0.016666664 s left over: just short of a third step
        {1.0f / 30.0f, 2},  // two full steps
        {0.02f, 1},         // one step, the rest dropped
        {0.01f, 1},         // a frame shorter than a step is one step of its own length
        {0.1f, 6},          // the longest frame of the clock
    };
    GsParticleDef& def = *load({{"particle", "dot", {"lifetime const 100"}}}).particleDef(0);
    for (const Case& c : cases)
    {
        GsParticleEmitterInstance emitter(nullptr);
        GsParticle* particle = startParticle(def, emitter, {0, 0, 0}, {1, 0, 0});
        particle->update(c.frame);
        const float step = std::min(c.frame, GsParticle::kSubStep);
        EXPECT_NEAR(particle->position().x, step * static_cast<float>(c.steps), 1e-6f)
            << "frame " << c.frame;
    }
}

TEST_F(ParticleTest, DampingAppliesOncePerSubStep)
{
    GsParticleDef& def =
        *load({{"particle", "dust", {"lifetime const 100", "damping 0.1"}}}).particleDef(0);
    const struct
    {
        float frame;
        float factor;
    } cases[] = {{1.0f / 60.0f, 0.9f}, {1.0f / 30.0f, 0.81f}};
    for (const auto& c : cases)
    {
        GsParticleEmitterInstance emitter(nullptr);
        GsParticle* particle = startParticle(def, emitter, {0, 0, 0}, {10, 0, 0});
        const float afterBirth = particle->velocity().x; // the birth's zero step damps once
        particle->update(c.frame);
        EXPECT_NEAR(particle->velocity().x, afterBirth * c.factor, 1e-4f) << c.frame;
    }
}

TEST_F(ParticleTest, GravityValuesFollowTheirTimeAndStartMode)
{
    // "increment 5" gives 5 + t; the particle falls by that value's acceleration.
    struct Case
    {
        const char* name;
        ParticleValueText gravity;
        float birthTime;
        float expectedAfterOneSecond; // the gravity value after 60 sub-steps
    };
    const Case cases[] = {
        {"age", {"increment 5", "false", "", ""}, 0.0f, 6.0f},
        {"init once", {"increment 5", "false", "true", ""}, 0.0f, 5.0f},
        {"world", {"increment 0", "false", "", "world"}, 100.0f, 101.0f},
        {"life linked", {"increment 0", "", "", ""}, 0.0f, 0.5f}, // lifetime 2
    };
    for (const Case& c : cases)
    {
        GsParticleGroup& group =
            load({{"particle", "drop",
                   lines({"lifetime const 2"}, tools::particleValueLines("gravity", c.gravity))}});
        GsParticleEmitterInstance emitter(nullptr);
        GsParticle* particle =
            startParticle(*group.particleDef(0), emitter, {0, 0, 0}, {0, 0, 0}, c.birthTime);
        for (int i = 0; i < 64; ++i)
            particle->update(0.015625f); // 1/64 s: one sub-step each
        EXPECT_NEAR(particle->gravity().value, c.expectedAfterOneSecond, 1e-3f) << c.name;
        EXPECT_LT(particle->velocity().y, 0.0f) << c.name;
    }
}

TEST_F(ParticleTest, ALifeLinkedValueOfAParticleWithoutLifetimeSitsAtTheEndOfItsLife)
{
    GsParticleGroup& group =
        load({{"particle", "flash",
               lines({"lifetime const 0"}, tools::particleValueLines("gravity", valueText("increment 0")))}});
    GsParticleEmitterInstance emitter(nullptr);
    GsParticle* particle = startParticle(*group.particleDef(0), emitter, {0, 0, 0}, {0, 0, 0});
    // Born and evaluated at age 0 (not yet past its lifetime): t is 1, not 0 / 0.
    EXPECT_EQ(particle->gravity().value, 1.0f);
    particle->update(0.0f);
    EXPECT_TRUE(std::isfinite(particle->velocity().y));
}

TEST_F(ParticleTest, TrackingTheEmitterSnapsInClampedModesAndOvershootsInFreeModes)
{
    struct Case
    {
        const char* mode;
        float startX; // the emitter sits at x = 0
        float expectedX;
        float expectedVelocityX;
    };
    const float reach = 10.0f * GsParticle::kSubStep; // speed 10 for one sub-step
    const Case cases[] = {
        {"position", 0.1f, 0.0f, 0.0f},                 // closer than the reach: snapped
        {"ncposition", 0.1f, 0.1f - reach, 0.0f},       // moved the full reach, past it
        {"position", 1.0f, 1.0f - reach, 0.0f},         // farther: moved the reach
        {"velocity", 0.1f, 0.1f, -0.1f},                // velocity becomes the pull
        {"ncvelocity", 1.0f, 1.0f, -reach},             // velocity becomes the scaled pull
        {"acceleration", 1.0f, 1.0f, -reach},           // the scaled pull is added
    };
    for (const Case& c : cases)
    {
        GsParticleGroup& group = load(
            {{"particle", "homing",
              {"lifetime const 10", std::string("trackemitter ") + c.mode + " 10"}}});
        GsParticleEmitterInstance emitter(nullptr);
        GsParticle* particle =
            startParticle(*group.particleDef(0), emitter, {c.startX, 0, 0}, {0, 0, 0});
        // The birth's zero-length step pulls by nothing; one sub-step now.
        particle->setPosition({c.startX, 0, 0});
        particle->setVelocity({0, 0, 0});
        particle->update(GsParticle::kSubStep);
        EXPECT_NEAR(particle->velocity().x, c.expectedVelocityX, 1e-5f) << c.mode;
        // Position moves by the velocity before the pull applies.
        EXPECT_NEAR(particle->position().x, c.expectedX, 1e-5f) << c.mode;
    }
}

TEST_F(ParticleTest, RecordsReleasedOutOfOrderSwapPoolPlaces)
{
    GsParticleDef& def = *load({{"particle", "p", {}}}).particleDef(0);
    GsParticle* a = def.createParticle();
    GsParticle* b = def.createParticle();
    GsParticle* c = def.createParticle();
    EXPECT_EQ(def.inUseCount(), 3u);
    def.releaseParticle(a);
    EXPECT_EQ(def.inUseCount(), 2u);
    EXPECT_EQ(def.pooled(0), c);
    EXPECT_EQ(c->poolIndex(), 0);
    EXPECT_EQ(def.pooled(2), a);
    EXPECT_EQ(a->poolIndex(), 2);
    EXPECT_EQ(b->poolIndex(), 1);
    // The freed record is the next one handed out; no new record is made.
    EXPECT_EQ(def.createParticle(), a);
    EXPECT_EQ(def.poolSize(), 3u);
}

TEST_F(ParticleTest, ATrailPointFollowsThePathHalfASecondBehind)
{
    GsParticleGroup& group = load(
        {{"particle", "comet",
          lines({"lifetime const 10", "trailstarttime const 0.5"},
                tools::particleValueLines("gravity", valueText("const 10")))}});
    GsParticleEmitterInstance emitter(nullptr);
    GsParticle* particle = startParticle(*group.particleDef(0), emitter, {1, 2, 3}, {1, 5, 0});
    ASSERT_NE(particle->trail(), nullptr);
    // Frames of 1/16 s: the age reaches exactly 0.5 after 8 of them.
    std::vector<BcVector3> path = {particle->position()};
    for (int frame = 1; frame <= 20; ++frame)
    {
        particle->update(0.0625f);
        path.push_back(particle->position());
        const BcVector3& trail = particle->trail()->position;
        const BcVector3& expected = frame <= 8 ? BcVector3(1, 2, 3) : path[frame - 8];
        EXPECT_EQ(trail, expected) << "frame " << frame;
    }
}

TEST_F(ParticleTest, AVelocityOverrideSetsTheSpeedButTheTrailKeepsTheEmittedVelocity)
{
    GsParticleGroup& group = load({{"particle", "shot",
                                    {"lifetime const 10", "velocityoverride const 4",
                                     "trailstarttime const 0"}}});
    GsParticleEmitterInstance emitter(nullptr);
    GsParticle* particle = startParticle(*group.particleDef(0), emitter, {0, 0, 0}, {0, 3, 0});
    EXPECT_NEAR(particle->velocity().y, 4.0f, 1e-6f);
    EXPECT_EQ(particle->trail()->velocity, BcVector3(0, 3, 0));
}

#include "models/GsParticleCensus.h"
#include "models/GsParticleElementFactory.h"
#include "tests/models/ParticleTestSupport.h"
#include "tests/support/Occurrences.h"
#include "tools/CraftedParticleScripts.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// What a particle script may cost a frame: an emitter holds at most its live limit, a venue
// its census's, emitters ride on particles at most two deep, and what a script asks beyond
// that is left out with one line.

namespace
{

using tools::ParticleBlockText;

ParticleBlockText lastingParticle(const std::string& name)
{
    return {"particle", name, {"lifetime const 100"}};
}

} // namespace

TEST_F(ParticleTest, AnEmitterSpawnsNoMoreThanItsLimitWhateverItsScriptAsks)
{
    const struct
    {
        const char* name;
        std::vector<std::string> lines;
        uint32_t limit; // the definition's live limit, and what one frame spawns
        const char* logged; // a part of the reader's line, or null for none
        bool leftOut; // the emitter had more to spawn than its limit (one line)
    } cases[] = {
        {"two million at once", {"initialparticle a 2000000"}, 256, "2000000 initial particles",
         false},
        {"initial lines together",
         {"initialparticle a 200", "initialparticle a 200"},
         256,
         "200 initial particles pass the 256 an emitter may hold; cut to 56",
         false},
        {"ten million a second", {"emitrate const 10000000", "particle 1 a"}, 256, nullptr, true},
        // Counted off one unit at a time, this credit would never shrink.
        {"a rate past any count", {"emitrate const 1e30", "particle 1 a"}, 256, nullptr, true},
        {"a credit past any count", {"initialemission 2000000000", "particle 1 a"}, 256, nullptr,
         true},
        {"a maximum past the limit",
         {"emitrate const 1000000", "maxparticles 1000", "particle 1 a"},
         256,
         nullptr,
         true},
        // The script's own maximum holds these: nothing is left out by the limit.
        {"a maximum within it", {"emitrate const 1000000", "maxparticles 20", "particle 1 a"}, 20,
         nullptr, false},
        // The count is tested per unit, before the three spawn.
        {"a choice of three",
         {"emitrate const 1000000", "maxparticles 10", "particle 1 a a a"},
         12,
         nullptr,
         false},
        {"nothing to spawn", {"emitrate const 5"}, 0, nullptr, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStdout();
        GsParticleGroup& group = load({lastingParticle("a"), {"emitter", "e", c.lines}});
        const std::string log = ::testing::internal::GetCapturedStdout();
        const GsParticleEmitterDef& definition = *group.emitter(0);
        EXPECT_EQ(definition.liveLimit(), c.limit);
        EXPECT_EQ(occurrences(log, "initial particles pass"), c.logged ? 1u : 0u) << log;
        if (c.logged)
        {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        }
        GsParticleEmitterInstance emitter(group.emitter(0));
        ::testing::internal::CaptureStdout();
        for (int f = 0; f < 3; ++f)
        {
            frame(0.1);
            emitter.update();
            EXPECT_EQ(emitter.liveCount(), c.limit) << "frame " << f;
            // What is owed never passes what could still spawn.
            EXPECT_LE(emitter.accumulator(), static_cast<float>(c.limit) + 1.0f);
        }
        const std::string running = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(occurrences(running, "Particle emitter \"e\": " + std::to_string(c.limit) +
                                           " live particles are the most it holds"),
                  c.leftOut ? 1u : 0u)
            << running;
        EXPECT_EQ(group.census()->live(), c.limit);
        EXPECT_EQ(group.census()->refusals(), 0u);
    }
}

TEST_F(ParticleTest, AFrameIsCutIntoAtMostThirtyTwoEmissionSteps)
{
    const struct
    {
        const char* slice;
        float dt;
        int32_t steps;
    } cases[] = {
        {"0", 0.05f, 0},        {"0.01", 0.05f, 5},    {"0.01", 0.014f, 1},
        {"0.001", 0.1f, 32},    {"0.000001", 0.1f, 32}, {"1e-45", 0.1f, 32},
        {"0.003125", 0.1f, 32}, {"0.004", 0.1f, 25},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.slice);
        GsParticleGroup& group = load(
            {lastingParticle("a"),
             {"emitter", "e", {std::string("timeslice ") + c.slice, "particle 1 a"}}});
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(group.emitter(0)->emissionSteps(c.dt), c.steps);
        EXPECT_EQ(group.emitter(0)->emissionSteps(c.dt), c.steps);
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(occurrences(log, "emission steps"), c.steps == 32 && c.dt == 0.1f &&
                                                              std::string(c.slice) != "0.003125"
                                                          ? 1u
                                                          : 0u)
            << log;
    }
}

TEST_F(ParticleTest, AVenueHoldsItsLiveParticlesAndItsSpawnsAFrameAcrossItsEmitters)
{
    GsParticleGroup& group =
        load({lastingParticle("a"), {"particle", "brief", {"lifetime const -1"}},
              {"emitter", "full", {"initialparticle a 256"}},
              {"emitter", "churn",
               {"emitrate const 1000000", "timeslice 0.001", "particle 1 brief"}}});
    GsParticleCensus& census = *group.census();
    ASSERT_EQ(census.limit(), GsParticleCensus::kVenueLimit);
    constexpr uint32_t kFull = GsParticleCensus::kVenueLimit / 256; // emitters the venue fills
    std::vector<std::unique_ptr<GsParticleEmitterInstance>> full;
    for (uint32_t i = 0; i <= kFull; ++i)
        full.push_back(std::make_unique<GsParticleEmitterInstance>(group.emitter(0)));
    frame(0.1);
    ::testing::internal::CaptureStdout();
    for (auto& emitter : full)
        emitter->update();
    frame(0.1);
    for (auto& emitter : full)
        emitter->update();
    const std::string log = ::testing::internal::GetCapturedStdout();
    // The first emitters fill the venue; the next gets nothing, with one line for the venue.
    for (uint32_t i = 0; i < kFull; ++i)
        EXPECT_EQ(full[i]->liveCount(), 256u) << i;
    EXPECT_EQ(full[kFull]->liveCount(), 0u);
    EXPECT_EQ(census.live(), GsParticleCensus::kVenueLimit);
    EXPECT_GT(census.refusals(), 0u);
    EXPECT_EQ(occurrences(log, "would pass the venue's " +
                                   std::to_string(GsParticleCensus::kVenueLimit) +
                                   " live particles"),
              1u)
        << log;

    // An emitter gone gives its room back.
    full.resize(kFull - 1);
    EXPECT_EQ(census.live(), GsParticleCensus::kVenueLimit - 256);
    // Particles that die as they are born are spawned in every one of the frame's 32 steps:
    // the frame still spawns no more than the venue's limit.
    GsParticleEmitterInstance churn(group.emitter(1));
    frame(0.1);
    churn.update();
    const uint64_t now = BcFrameClock::instance()->frameNumber();
    EXPECT_EQ(census.spawned(now), GsParticleCensus::kVenueLimit);
    EXPECT_EQ(churn.liveCount(), 0u);
    EXPECT_EQ(census.live(), GsParticleCensus::kVenueLimit - 256);
}

TEST_F(ParticleTest, EmittersRideOnParticlesAtMostTwoDeep)
{
    std::ofstream("nested.ps", std::ios::binary) << tools::craftedNestedEmittersScript(4);
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(GsParticleGroupManager::instance()->load("nested.ps", groups), 1);
    const std::string log = ::testing::internal::GetCapturedStdout();
    const GsParticleGroup& group = *groups.group(0);
    // Level 1 carries level 0; the carrier of level 1 is left out, so level 2 carries none and
    // the stage haze carries level 2.
    const struct
    {
        const char* emitter;
        uint32_t depth;
        uint64_t treeLimit;
    } levels[] = {{"level0", 1, 256}, {"level1", 2, 256 * 257}, {"level2", 1, 256},
                  {"stagehaze", 2, 256 * 257}};
    for (const auto& level : levels)
    {
        SCOPED_TRACE(level.emitter);
        const GsParticleEmitterDef* emitter = group.findEmitter(level.emitter);
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->nestingDepth(), level.depth);
        EXPECT_EQ(emitter->treeLiveLimit(), level.treeLimit);
    }
    EXPECT_NE(group.findElementFactory("carry0")->childEmitter(), nullptr);
    EXPECT_EQ(group.findElementFactory("carry1")->childEmitter(), nullptr);
    EXPECT_NE(group.findElementFactory("carry2")->childEmitter(), nullptr);
    EXPECT_EQ(occurrences(log, "left out"), 1u) << log;
    EXPECT_NE(log.find("emitparticle \"carry1\": emitter \"level1\" is 2 deep"), std::string::npos)
        << log;

    // Run for a minute of game time: the children fill what the venue holds, and no more.
    GsParticleEmitterInstance haze(group.findEmitter("stagehaze"));
    uint32_t most = 0;
    for (int f = 0; f < 600; ++f)
    {
        frame(0.1);
        haze.update();
        ASSERT_LE(group.census()->live(), GsParticleCensus::kVenueLimit) << f;
        most = std::max(most, group.census()->live());
    }
    EXPECT_EQ(most, GsParticleCensus::kVenueLimit);
}

TEST_F(ParticleTest, AParticleTakesAtMostSixteenAttachments)
{
    std::ofstream("attached.ps", std::ios::binary) << tools::craftedManyAttachmentsScript(40);
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(GsParticleGroupManager::instance()->load("attached.ps", groups), 1);
    const std::string log = ::testing::internal::GetCapturedStdout();
    const GsParticleDef* puff = groups.group(0)->findParticleDef("puff");
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->attachments().size(), GsParticleDef::kMaxAttachments);
    EXPECT_EQ(occurrences(log, "has more than 16 attachments; the rest are left out"), 1u) << log;
    // A record of the pool carries one element for each attachment kept.
    GsParticleEmitterInstance haze(groups.findEmitter("stagehaze"));
    frame(1.0);
    haze.update();
    ASSERT_GT(haze.liveCount(), 0u);
    EXPECT_EQ(haze.live(0)->elements().size(), GsParticleDef::kMaxAttachments);
}

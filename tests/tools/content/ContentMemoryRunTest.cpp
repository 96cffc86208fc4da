#include "base/BcResourceManager.h"
#include "base/BcState.h"
#include "game/match/QuickMatch.h"
#include "game/match/QuickMatchState.h"
#include "render/RcShaderManager.h"
#include "render/RcTextureManager.h"
#include "sound/SndSFXManager.h"
#include "tests/support/GameProgram.h"
#include "tests/support/MouseStrokes.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/InProcessGame.h"
#include "tests/tools/content/ScreenTour.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsObjectRegistry.h"
#include "world/GsProximitySet.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Ten quick matches of 301 over one leg, one after another in one run of the game, the human
// throwing a stroke every two seconds from the first walk-ons on.
constexpr const char* kMatches = "301,1,1,0,6,10";
constexpr int kMatchCount = 10;
constexpr int kFirstStroke = 900;
constexpr int kFramesPerStroke = 120;
constexpr int kFrameLimit = 150000;
// What nine more matches may leave on the heap beyond what the first left: the free lists of
// the engine's pools reach their high-water marks (a few kilobytes); one match's recordings
// alone take megabytes.
constexpr size_t kHeapSlack = 64 * 1024;

// What the engine holds, by its own counters, and the bytes allocated on the heap.
struct Held
{
    size_t heap = 0;
    size_t resourceBytes = 0;
    size_t resourceLevels = 0;
    uint32_t textures = 0;
    int32_t shaderGroups = 0;
    int32_t preparedSounds = 0;
    int32_t objects = -1;
    int32_t proximityMembers = -1;
    int32_t proximityPairs = -1;
    size_t volumes = 0;
    size_t collisionPairs = 0;

    static Held now()
    {
        Held h;
        h.heap = mallinfo2().uordblks;
        h.resourceBytes = BcResourceManager::instance()->memoryUsed();
        h.resourceLevels = BcResourceManager::instance()->levelCount();
        h.textures = RcTextureManager::instance()->count();
        h.shaderGroups = RcShaderManager::instance()->groupCount();
        h.preparedSounds = SndSFXManager::instance()->preparedCount();
        // Singletons made on first use are read only when they are there.
        if (GsObjectRegistry::hasInstance())
            h.objects = GsObjectRegistry::instance()->objectCount();
        if (GsProximitySet::hasInstance())
        {
            h.proximityMembers = GsProximitySet::instance()->memberCount();
            h.proximityPairs = GsProximitySet::instance()->pairCount();
        }
        if (GsCollisionBroadPhase::hasInstance())
        {
            h.volumes = GsCollisionBroadPhase::instance()->volumeCount();
            h.collisionPairs = GsCollisionBroadPhase::instance()->pairCount();
        }
        return h;
    }

    // Every counter but the heap's bytes alike.
    bool countsEqual(const Held& o) const
    {
        return resourceBytes == o.resourceBytes && resourceLevels == o.resourceLevels &&
               textures == o.textures && shaderGroups == o.shaderGroups &&
               preparedSounds == o.preparedSounds && objects == o.objects &&
               proximityMembers == o.proximityMembers && proximityPairs == o.proximityPairs &&
               volumes == o.volumes && collisionPairs == o.collisionPairs;
    }

    std::string text() const
    {
        char line[320];
        std::snprintf(line, sizeof line,
                      "heap %zu B, resources %zu B in %zu levels, %u textures, %d shader groups, "
                      "%d sounds prepared, %d objects, proximity %d members %d pairs, "
                      "collision %zu volumes %zu pairs",
                      heap, resourceBytes, resourceLevels, textures, shaderGroups, preparedSounds,
                      objects, proximityMembers, proximityPairs, volumes, collisionPairs);
        return line;
    }
};

// Ten matches in one run, through the quick start's count: between two matches (the last
// match's venue unloaded, the next one's not yet loaded) the engine holds what it held after
// the first, by its counters (resources, textures, shader groups, prepared sounds, objects,
// proximity and collision members and pairs), and the heap stands within kHeapSlack of where
// the first match left it. During a match the heap grows by the recordings heard so far
// (each one's bytes stay until the match ends); a match that kept anything would show here.
// One tile worker draws the small window, so that the heap's scratch is the same each match.
TEST(ContentMemory, LongRunTenMatchesLeaveMemoryWhereTheFirstLeftIt)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    TempDirectory data, lock, documents;
    fs::copy(GeneratedContent::instance().path(), data.path(), fs::copy_options::recursive);
    ASSERT_TRUE(GeneratedContent::drawAt(data.path(), 160, 120));
    ScopedWorkingDirectory cwd(data.path());
    ScopedEnvironment environment;
    InProcessGame::setEnvironment(environment, lock.path(), documents.path());
    environment.set("ZEZOV_GPU_WORKERS", "1");
    QuickMatch::instance()->request(kMatches);

    std::vector<Held> between;
    Held busiest;
    bool wasWaiting = false;
    {
        InProcessGame game(mouseStrokes(kFirstStroke, kFramesPerStroke, kFrameLimit));
        while (game.frame() && game.nextFrame() < static_cast<uint64_t>(kFrameLimit))
        {
            auto* quick = dynamic_cast<QuickMatchState*>(ScreenTour::state("QuickMatchState"));
            const bool waitingForVenue =
                quick && quick->entered == 1 && quick->stage() != BcState::kRunning;
            if (waitingForVenue && !wasWaiting)
                between.push_back(Held::now());
            wasWaiting = waitingForVenue;
            if (ScreenTour::state("GameOverState"))
            {
                const Held h = Held::now();
                if (h.heap > busiest.heap)
                    busiest = h;
            }
        }
        EXPECT_EQ(game.finish(), 0);
        EXPECT_EQ(linesWith(game.output(), "QuickMatchState: the match ended: won by").size(),
                  static_cast<size_t>(kMatchCount))
            << "the matches did not all end within the frames given";
    }
    // The first is before the first match.
    ASSERT_EQ(between.size(), static_cast<size_t>(kMatchCount));
    std::printf("before the first match: %s\n", between[0].text().c_str());
    std::printf("at its fullest, on a result screen: %s\n", busiest.text().c_str());
    for (size_t k = 1; k < between.size(); ++k)
    {
        std::printf("after match %zu: %s\n", k, between[k].text().c_str());
        EXPECT_TRUE(between[k].countsEqual(between[1]))
            << "after match " << k << ": " << between[k].text()
            << "\nafter the first: " << between[1].text();
    }
    const size_t first = between[1].heap, last = between.back().heap;
    std::printf("heap after the first match %zu B, after the ninth %zu B: %+lld B\n", first, last,
                static_cast<long long>(last) - static_cast<long long>(first));
    EXPECT_LE(last, first + kHeapSlack);
    // The recordings heard in a match are let go with it.
    EXPECT_GT(busiest.heap, first + 4 * kHeapSlack);
}

} // namespace

#include "tests/game/match/PlayerCharacterSupport.h"

#include "base/BcRandom.h"
#include "models/GsAnimState.h"
#include "models/GsAnimStateList.h"
#include "models/GsBone.h"

#include <string>
#include <vector>

namespace
{

using namespace charactertest;

constexpr float kFrameMs = 20.0f;
constexpr int kMaxFrames = 2000;

void expectNear(const BcVector3& a, const BcVector3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// One dart of a visit as the play state sees it.
struct DartRecord
{
    BcVector3 launchedFrom;
    BcVector3 hand;           // the "dart" bone (or the player) at the release
    float releaseMs = 0.0f;   // from the commit to the release
    float finishMs = 0.0f;    // from the commit to the end of the throw
    int32_t scoreLeft = 0;    // visitScore once it landed
    int32_t dartScore = 0;
};

class PlayerVisitTest : public PlayerCharacterTest
{
protected:
    // Where the player holds its next dart: the "dart" bone's pose, or the player's position
    // when it has no hand.
    BcVector3 hand(ZezovPlayer& p)
    {
        GsBonedMeshInstance* instance = p.meshInstance();
        const int32_t bone = instance ? instance->findBone(BcString("hand")) : -1;
        if (bone < 0)
            return p.position();
        const BcMatrix4& m = instance->bone(static_cast<uint32_t>(bone)).worldMatrix();
        return {m[3].x, m[3].y, m[3].z};
    }

    // One dart through the phases of the play state: aim, throw, release, flight, score.
    DartRecord throwOne(ZezovPlayer& p)
    {
        DartRecord record;
        p.takeDart();
        int frames = 0;
        for (;;)
        {
            render();
            advance(kFrameMs / 1000.0);
            if (p.pollThrow())
                break;
            if (++frames > kMaxFrames)
            {
                ADD_FAILURE() << "the thrower never threw";
                return record;
            }
        }
        p.commitThrow();
        float since = 0.0f;
        bool released = false;
        for (;;)
        {
            render();
            advance(kFrameMs / 1000.0);
            since += kFrameMs;
            const uint32_t before = p.dartsInVisit;
            const BcVector3 holding = hand(p);
            const int32_t done = p.releaseStep();
            if (p.dartsInVisit > before)
            {
                released = true;
                record.hand = holding;
                record.releaseMs = since;
                record.launchedFrom = p.lastThrownDart()->launchPosition;
            }
            if (done)
                break;
            if (++frames > kMaxFrames)
            {
                ADD_FAILURE() << "the throw never finished";
                return record;
            }
        }
        record.finishMs = since;
        EXPECT_TRUE(released);
        Dart* d = p.lastThrownDart();
        while (d && d->flightState != Dart::kLanded && ++frames < kMaxFrames)
        {
            advance(kFrameMs / 1000.0);
            render();
        }
        EXPECT_EQ(d ? d->flightState : -1, Dart::kLanded);
        record.scoreLeft = p.visitScore();
        record.dartScore = d ? d->score() : -1;
        return record;
    }

    // Frames until the collection reports its half and its end, in ms from collectZezov.
    void collect(ZezovPlayer& p, float& halfwayMs, float& finishedMs)
    {
        p.collectZezov();
        halfwayMs = finishedMs = -1.0f;
        float since = 0.0f;
        for (int frames = 0; frames < kMaxFrames && finishedMs < 0.0f; ++frames)
        {
            if (halfwayMs < 0.0f && p.collectHalfway())
                halfwayMs = since;
            if (halfwayMs >= 0.0f && p.collectFinished())
                finishedMs = since;
            render();
            advance(kFrameMs / 1000.0);
            since += kFrameMs;
        }
    }
};

TEST_F(PlayerVisitTest, AWholeVisitThrowsFromTheHandAndScoresTheDartsItLanded)
{
    struct Row
    {
        const char* what;
        const char* key;
        const char* model;
        bool modelWritten;
        bool animated;
        std::vector<const char*> logged; // each exactly once
    };
    const std::vector<Row> rows = {
        {"animated", "hadley", "Zezov/Animated", true, true, {}},
        {"animation files removed", "stroud", "Zezov/Still", true, false,
         {"stroud has no throw animation", "stroud has no collect animation"}},
        {"no model", "hollins", "Zezov/Missing", false, false,
         {"hollins has no model", "hollins has no \"dart\" bone",
          "hollins has no throw animation", "hollins has no collect animation"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        if (row.modelWritten)
            writeCharacter(character(row.model, row.animated));
        randomSeed(7);
        ZezovPlayer& p = makePlayer(row.key, row.model, 0, 0);
        ASSERT_EQ(p.meshInstance() != nullptr, row.modelWritten);
        ASSERT_EQ(p.stateList(ZezovPlayer::kThrow) != nullptr, row.animated);
        const int32_t start = p.remaining;
        int32_t scored = 0;
        for (int32_t i = 0; i < ZezovPlayer::kDartsInVisit; ++i)
        {
            SCOPED_TRACE(i);
            const DartRecord r = throwOne(p);
            expectNear(r.launchedFrom, r.hand, "the dart leaves from the hand");
            if (row.animated)
            {
                // The hand was where the throw animation ends, and the throw ran its length.
                expectNear(r.hand, kSpine + kReleaseHand, "the throw's last pose");
                EXPECT_GE(r.releaseMs, static_cast<float>(kThrowMs));
                const float follow = i < 2 ? static_cast<float>(kFollowMs) : 0.0f;
                EXPECT_GE(r.finishMs - r.releaseMs, follow);
                if (i == 2)
                {
                    EXPECT_EQ(r.finishMs, r.releaseMs) << "the third dart ends the throw";
                }
            }
            else
            {
                if (row.modelWritten)
                    expectNear(r.hand, kSpine + BcVector3(kArm, 0.0f, 0.0f), "the hand at rest");
                EXPECT_EQ(r.releaseMs, kFrameMs) << "released at once";
                EXPECT_EQ(r.finishMs, kFrameMs);
            }
            if (row.modelWritten)
            {
                EXPECT_GT(r.dartScore, 0) << "landed on the board";
            }
            scored += r.dartScore;
            EXPECT_EQ(r.scoreLeft, start - scored);
            EXPECT_EQ(p.visitTotal, scored);
        }
        EXPECT_EQ(p.lastVisit, scored);
        EXPECT_EQ(p.dart(-1), nullptr);
        if (row.animated)
        {
            EXPECT_EQ(p.stateList(ZezovPlayer::kCollect), p.animationPlayer().stateList())
                << "the third dart starts the collection";
        }

        float halfway = 0.0f;
        float finished = 0.0f;
        collect(p, halfway, finished);
        if (row.animated)
        {
            EXPECT_GE(halfway, kCollectMs / 2.0f);
            EXPECT_LT(halfway, static_cast<float>(kCollectMs));
            EXPECT_GE(finished, static_cast<float>(kCollectMs));
        }
        else
        {
            EXPECT_EQ(halfway, 0.0f);
            EXPECT_EQ(finished, 0.0f);
        }
        p.clearVisit();
        EXPECT_EQ(p.dart(-1), p.dart(0));
        EXPECT_EQ(p.dart(0)->handBone, nullptr) << "back in the hand for the next visit";

        const std::string log = errorLog();
        for (const char* what : row.logged)
        {
            const size_t at = log.find(what);
            ASSERT_NE(at, std::string::npos) << what;
            EXPECT_EQ(log.find(what, at + 1), std::string::npos) << what << " is logged once";
        }
        if (row.animated)
        {
            EXPECT_EQ(log.find(std::string(row.key) + " has no"), std::string::npos) << log;
        }
    }
}

} // namespace

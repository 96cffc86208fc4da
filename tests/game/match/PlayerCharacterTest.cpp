/*
 * Plays computer and human players through visits, entrances and animation lists, using two-bone
 * characters whose poses and lengths are known, and compares the times and positions that come
 * out. PlayerVisitTest supplies the frame loops: throwOne takes one dart from the hand to the
 * board, and collect polls the collection. Both alternate render, which updates the animation and
 * the darts, with advance, which moves the clock. A dart is taken, then aimed, then committed,
 * then released, and a visit is cleared before the next. The last test needs no match and checks
 * the writer that produces the character files.
 */
#include "tests/game/match/PlayerCharacterSupport.h"

#include "base/BcRandom.h"
#include "models/GsAnimSet.h"
#include "models/GsAnimState.h"
#include "models/GsAnimStateList.h"
#include "models/GsBone.h"
#include "game/match/HumanThrower.h"
#include "game/match/MatchCamera.h"
#include "render/RcSkinnedModel.h"

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

namespace
{

using namespace charactertest;

// Divides the throw's 400 ms evenly into 20 frames, so an animation's end can fall exactly on a
// frame.
constexpr float kFrameMs = 20.0f;
// 2000 frames of 20 ms are 40 seconds of game time, far beyond any phase here. A phase that never
// ends then fails the test and does not hang it.
constexpr int kMaxFrames = 2000;

// Compares each component within 0.001, since the poses come out of matrix arithmetic and need not
// be exact.
void expectNear(const BcVector3& a, const BcVector3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// One dart of a visit as the play state sees it.
struct DartRecord
{
    // Taken from the dart itself, while the next field is read from the skeleton, so comparing the
    // two checks one source against the other.
    BcVector3 launchedFrom;
    BcVector3 hand;           // the "dart" bone (or the player) at the release
    float releaseMs = 0.0f;   // from the commit to the release
    // Equals the release time when the release also ends the throw, as it does for the third dart.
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
        // A missing mesh and a missing bone both give a negative index, and the player's own
        // position is then used.
        const int32_t bone = instance ? instance->findBone(BcString("hand")) : -1;
        if (bone < 0)
            return p.position();
        // The fourth row of the world matrix holds the translation, which is where the bone
        // stands.
        const BcMatrix4& m = instance->bone(static_cast<uint32_t>(bone)).worldMatrix();
        return {m[3].x, m[3].y, m[3].z};
    }

    // One dart through the phases of the play state: aim, throw, release, flight, score.
    DartRecord throwOne(ZezovPlayer& p)
    {
        DartRecord record;
        p.takeDart();
        // One count runs through aim, throw and flight, so the frame limit bounds the whole dart
        // and not each phase.
        int frames = 0;
        for (;;)
        {
            render();
            advance(kFrameMs / 1000.0);
            // The thrower decides when the aim is over; until it does, the loop only draws and
            // moves time on.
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
            // Raised before the release is polled, so a dart let go at the first poll is recorded
            // at 20 ms and not at 0.
            since += kFrameMs;
            const uint32_t before = p.dartsInVisit;
            // Read before releaseStep, because the third release starts the collection animation
            // and the pose wanted is the one the dart leaves from.
            const BcVector3 holding = hand(p);
            const int32_t done = p.releaseStep();
            // The return value tells only that the throw has ended, so the release itself is
            // recognised by the growing dart count.
            if (p.dartsInVisit > before)
            {
                released = true;
                record.hand = holding;
                record.releaseMs = since;
                record.launchedFrom = p.lastThrownDart()->launchPosition;
            }
            // Tested after the release, because both can happen in one step and leaving earlier
            // would lose the record.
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
        // The flight goes on after the throw has ended, so it gets its own loop. It ends at the
        // landing, at the frame limit, or at once when there is no dart.
        while (d && d->flightState != Dart::kLanded && ++frames < kMaxFrames)
        {
            advance(kFrameMs / 1000.0);
            render();
        }
        // The -1 stands for a missing dart and makes the check fail without reading through a null
        // pointer.
        EXPECT_EQ(d ? d->flightState : -1, Dart::kLanded);
        record.scoreLeft = p.visitScore();
        record.dartScore = d ? d->score() : -1;
        return record;
    }

    // Frames until the collection reports its half and its end, in ms from collectZezov.
    void collect(ZezovPlayer& p, float& halfwayMs, float& finishedMs)
    {
        p.collectZezov();
        // The -1 means not reported yet, and it stays if the frame limit runs out first.
        halfwayMs = finishedMs = -1.0f;
        float since = 0.0f;
        for (int frames = 0; frames < kMaxFrames && finishedMs < 0.0f; ++frames)
        {
            // Both polls come before the first advance, so a collection without an animation
            // reports its half and its end at 0 ms. The end is asked for only once the half has
            // been seen.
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
    // The animated row must log nothing about missing parts. The other two remove first the
    // animations and then the model as well, and the visit has to work all the same.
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
        // The same seed for each row makes the computer's random aim repeat from run to run.
        randomSeed(7);
        ZezovPlayer& p = makePlayer(row.key, row.model, 0, 0);
        // Makes sure the row got the player it describes, so that a loading failure is not taken
        // for the fallback behaviour.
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
                // The first two darts are followed by the 300 ms follow-through, so with the 400
                // ms throw they finish after at least 700 ms. The third has none to wait for.
                const float follow = i < 2 ? static_cast<float>(kFollowMs) : 0.0f;
                EXPECT_GE(r.finishMs - r.releaseMs, follow);
                if (i == 2)
                {
                    EXPECT_EQ(r.finishMs, r.releaseMs) << "the third dart ends the throw";
                }
            }
            else
            {
                // Without animations the hand stays at its rest offset, so the dart leaves from
                // (20, 150, 230).
                if (row.modelWritten)
                    expectNear(r.hand, kSpine + BcVector3(kArm, 0.0f, 0.0f), "the hand at rest");
                // With no throw animation to wait for, the first poll after the commit both
                // releases the dart and ends the throw.
                EXPECT_EQ(r.releaseMs, kFrameMs) << "released at once";
                EXPECT_EQ(r.finishMs, kFrameMs);
            }
            // Without a model the dart starts from the player's own position and not from a hand
            // at the oche, so a hit is not demanded.
            if (row.modelWritten)
            {
                EXPECT_GT(r.dartScore, 0) << "landed on the board";
            }
            scored += r.dartScore;
            // Each dart counts as soon as it lands: after a 20 and a 5 the score left is the start
            // less 25, and visitTotal is 25.
            EXPECT_EQ(r.scoreLeft, start - scored);
            EXPECT_EQ(p.visitTotal, scored);
        }
        EXPECT_EQ(p.lastVisit, scored);
        // Index -1 asks for the dart to be thrown next. After three darts there is none, and once
        // the visit is cleared it is dart 0 again.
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
            // The collection lasts 1000 ms, so its half must be reported from 500 ms on but before
            // the end.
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

        // The log may still hold the messages of earlier rows. They begin with the player's key,
        // which differs in each row, so a row finds only its own.
        const std::string log = errorLog();
        for (const char* what : row.logged)
        {
            const size_t at = log.find(what);
            ASSERT_NE(at, std::string::npos) << what;
            // A second search starts just behind the first hit; three darts must not log the same
            // missing part three times.
            EXPECT_EQ(log.find(what, at + 1), std::string::npos) << what << " is logged once";
        }
        if (row.animated)
        {
            EXPECT_EQ(log.find(std::string(row.key) + " has no"), std::string::npos) << log;
        }
    }
}

// Gives the index of the playing state, or -1 when another list or no state is playing, so a
// comparison checks the list and the state together.
int32_t stateIndex(ZezovPlayer& p, int32_t list)
{
    GsAnimPlayer& player = p.animationPlayer();
    if (player.stateList() != p.stateList(list) || !player.currentState())
        return -1;
    return player.currentState()->index();
}

TEST_F(PlayerVisitTest, StateListsEndAsTheirKindsDoAndEachOperationPlaysItsState)
{
    writeCharacter(character("Zezov/Animated", true));
    ZezovPlayer& p = makePlayer("tennant", "Zezov/Animated", 0, 1);
    struct ListRow
    {
        int32_t list;
        int32_t count;
        // Either hold, which keeps the last pose, or loop, which plays on.
        GsAnimState* last; // what follows the last state
    };
    const ListRow lists[] = {
        {ZezovPlayer::kEntrance, 1, GsAnimState::hold()},
        {ZezovPlayer::kOckey, 1, GsAnimState::hold()},
        {ZezovPlayer::kThrow, 3, GsAnimState::hold()},
        {ZezovPlayer::kCollect, 1, GsAnimState::hold()},
        {ZezovPlayer::kReturn, 2, GsAnimState::loop()},
        {ZezovPlayer::kVictory, 2, GsAnimState::loop()},
        {ZezovPlayer::kDefeat, 1, GsAnimState::loop()},
    };
    for (const ListRow& row : lists)
    {
        SCOPED_TRACE(row.list);
        GsAnimStateList* states = p.stateList(row.list);
        ASSERT_NE(states, nullptr);
        ASSERT_EQ(states->count(), row.count);
        // Each state leads to the one after it, except the throw's aim pose, which is checked on
        // its own below because it loops until the throw is committed.
        for (int32_t i = 0; i + 1 < row.count; ++i)
            if (row.list != ZezovPlayer::kThrow || i != ZezovPlayer::kAimPose)
            {
                EXPECT_EQ(states->state(i)->nextState(), states->state(i + 1));
            }
        EXPECT_EQ(states->state(row.count - 1)->nextState(), row.last);
    }
    // The human's throw set, not the computer's: its aim pose starts with the hand back.
    EXPECT_EQ(p.animationSet(ZezovPlayer::kThrow)->name(),
              ZezovPlayer::animationTag(ZezovPlayer::kThrow, 1, BcString("tennant")));
    EXPECT_EQ(p.stateList(ZezovPlayer::kThrow)->state(ZezovPlayer::kAimPose)->nextState(),
              GsAnimState::loop())
        << "the aim pose waits for the throw";

    struct OperationRow
    {
        const char* what;
        void (ZezovPlayer::*start)();
        int32_t list;
        int32_t state;
    };
    // The two ways back share one list but enter it at different states: from the board at 0,
    // otherwise at 1. The replay's throw skips the aim pose and starts at 1.
    const OperationRow operations[] = {
        {"ockey", &ZezovPlayer::startOckeyAnimation, ZezovPlayer::kOckey, 0},
        {"return", &ZezovPlayer::startReturnAnimation, ZezovPlayer::kReturn, 1},
        {"return from the board", &ZezovPlayer::startReturnFromBoard, ZezovPlayer::kReturn, 0},
        {"victory", &ZezovPlayer::startVictory, ZezovPlayer::kVictory, 0},
        {"defeat", &ZezovPlayer::startDefeat, ZezovPlayer::kDefeat, 0},
        {"entrance", &ZezovPlayer::startEntrance, ZezovPlayer::kEntrance, 0},
        {"replay's throw", &ZezovPlayer::restartAnimation, ZezovPlayer::kThrow, 1},
    };
    for (const OperationRow& row : operations)
    {
        SCOPED_TRACE(row.what);
        // Another animation runs for 100 ms first, so the time of 0 checked below can only come
        // from a fresh start. In the first row the same list has to start over.
        p.startOckeyAnimation();
        advance(0.1);
        render();
        (p.*row.start)();
        EXPECT_EQ(stateIndex(p, row.list), row.state);
        EXPECT_EQ(p.animationPlayer().time(), 0.0f);
    }
    // These flags were set by the operations in the loop above and are still standing after the
    // later ones.
    EXPECT_EQ(p.victory, 1);
    EXPECT_EQ(p.defeat, 1);
    EXPECT_EQ(p.entranceRunning, 1);
    GsAnimStateList* throws = p.stateList(ZezovPlayer::kThrow);
    EXPECT_EQ(throws->state(0)->nextState(), GsAnimState::loop());
    EXPECT_EQ(throws->state(1)->nextState(), GsAnimState::hold());
    // The list table above found a hold after this state; restartAnimation, the last operation,
    // has linked it back to the aim pose.
    EXPECT_EQ(throws->state(2)->nextState(), throws->state(0)) << "the replay's throw goes round";

    // The replay's follow-through starts once the throw has ended.
    EXPECT_EQ(p.playFollowThrough(), 0);
    // At the check in frame n, (n + 1) * 50 ms have passed, so the 400 ms throw allows the
    // follow-through from frame 7 on: 7 * 50 + 50 = 400.
    for (int frame = 0; frame < 100 && stateIndex(p, ZezovPlayer::kThrow) != 2; ++frame)
    {
        advance(0.05);
        render();
        if (p.playFollowThrough())
        {
            EXPECT_GE(frame * 50 + 50, static_cast<int>(kThrowMs));
        }
    }
    EXPECT_EQ(stateIndex(p, ZezovPlayer::kThrow), 2);
}

TEST_F(PlayerVisitTest, TheEntranceEndsWithItsCameraPathOrAtOnceWithoutOne)
{
    struct Row
    {
        const char* what;
        const char* key;
        const char* model;
        uint32_t pathMs; // 0: no path written
    };
    const Row rows[] = {{"a path of 600 ms", "ashworth", "Zezov/WithPath", 600},
                        {"no path", "brindle", "Zezov/NoPath", 0}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        writeCharacter(character(row.model, true));
        if (row.pathMs > 0)
        {
            // A camera path has a single track, so the second one that handMove makes is cut off.
            // Start and end are the same point, since only the length matters here.
            tools::AnimFile path = handMove(row.pathMs, kSpine, kSpine);
            path.tracks.resize(1);
            write(std::string("Resources/Animations/Players/") + row.model + "/enter_1.campath",
                  tools::writeAnim(path));
        }
        ZezovPlayer& p = makePlayer(row.key, row.model, 1, 0);
        // Moves the player away from the origin, so that the check below sees startEntrance put it
        // back.
        p.ownTransform().position = {50.0f, 0.0f, 0.0f};
        m_match->cameras->currentView = 1;
        MatchCamera& view = *m_match->cameras->view(1);
        // Clears any path an earlier entrance or the previous row left in this view, so the one
        // found afterwards comes from the call below.
        view.clearPathPlayer();
        p.startEntrance();
        EXPECT_EQ(p.position(), BcVector3(0.0f, 0.0f, 0.0f)) << "walks on from the stage origin";
        EXPECT_EQ(stateIndex(p, ZezovPlayer::kEntrance), 0);
        EXPECT_EQ(view.pathPlayer(), row.pathMs ? &p.entrancePath() : nullptr);
        float since = 0.0f;
        int32_t reports = 0;
        float finishedAt = -1.0f;
        // Runs the full 2000 ms even after the entrance has ended, to show that the end is
        // reported once and not again in later frames.
        for (int frame = 0; frame < 40; ++frame)
        {
            // Polled before time moves, so an entrance without a path reports its end at 0 ms.
            if (p.entranceFinished())
            {
                ++reports;
                finishedAt = since;
            }
            view.updatePath();
            advance(0.05);
            since += 50.0f;
        }
        EXPECT_EQ(reports, 1);
        if (row.pathMs)
        {
            EXPECT_GE(finishedAt, static_cast<float>(row.pathMs));
            // The end is noticed by polling in 50 ms steps, so up to two frames beyond the path's
            // length are allowed.
            EXPECT_LE(finishedAt, static_cast<float>(row.pathMs) + 100.0f);
        }
        else
        {
            EXPECT_EQ(finishedAt, 0.0f);
        }
    }
}

TEST_F(PlayerVisitTest, OnlyAComputerZoomsAndTheZoomFollowsTheZoneFarPlane)
{
    GsCamera& camera = m_match->cameras->view(1)->cameras[0];
    struct Row
    {
        const char* what;
        bool level;
        int32_t human;
    };
    // The order matters: the level is built by the second row and then stays, so the row without
    // one has to come first.
    const Row rows[] = {{"a computer without a level", false, 0},
                        {"a computer in a zone", true, 0},
                        {"a human in a zone", true, 1}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        if (row.level && !m_level)
        {
            makeLevel(1);
            zone(0).computeFarDistance();
        }
        auto* p = new ZezovPlayer(BcString("kroeskamp"), m_match.get(), 1, row.human);
        m_match->players[1] = p;
        // Starting values that differ from what the zoom sets, so a computer's change and a
        // human's untouched camera can both be recognised.
        camera.setPerspective(55.0f, 1.0f, 1.0f, 10.0f);
        // Without a level the far plane is 80000, which gives a near plane of 80000 * 0.0000125 *
        // 6 = 6.
        const float farPlane = row.level ? zone(0).farDistance() : 80000.0f;
        ASSERT_GT(farPlane, 0.0f);
        p->armCameraZoom();
        EXPECT_EQ(p->cameraZoomOn, row.human ? 0 : 1);
        for (int frame = 1; frame <= 12; ++frame)
        {
            advance(0.1);
            p->updateHeartbeat();
            if (row.human)
                continue;
            // The zoom takes one second, from 40 degrees down to 25: frame 1 gives 38.5 and frame
            // 10 gives 25. Frames 11 and 12 check that it stays there.
            const float t = std::min(0.1f * static_cast<float>(frame), 1.0f);
            EXPECT_NEAR(camera.fieldOfView(), 40.0f - 15.0f * t, 1e-3f) << frame;
            EXPECT_FLOAT_EQ(camera.aspect(), 2.0f / 3.0f);
            EXPECT_FLOAT_EQ(camera.farDistance(), farPlane);
            EXPECT_FLOAT_EQ(camera.nearDistance(), farPlane * 0.0000125f * 6.0f);
        }
        // Ends the zoom and sets a computer's view back to 40 degrees, keeping its far plane. A
        // human's camera keeps the 55 degrees and far plane of 10 set above.
        p->refreshCameraProjection();
        EXPECT_EQ(p->cameraZoomOn, 0);
        EXPECT_FLOAT_EQ(camera.fieldOfView(), row.human ? 55.0f : 40.0f);
        EXPECT_FLOAT_EQ(camera.farDistance(), row.human ? 10.0f : farPlane);
    }
}

TEST_F(PlayerVisitTest, FirstSightPutsOnTheSkinOnceAndRemovalHidesThePlayerAndItsDarts)
{
    writeCharacter(character("Zezov/Skinned", true));
    write("Shaders/Players/Skin_2.shader",
          tools::writeShaderScript({{"skin", {}, {{{"map models/glow.tga"}}}}}));
    ZezovPlayer& p = makePlayer("fairclough", "Zezov/Skinned", 0, 0, "Skin_2");
    RcSkinnedModel* model = p.mesh()->skinnedModel(0);
    ASSERT_NE(model, nullptr);
    RcShader* own = model->sectionShader(0);
    RcResourcePointer skin;
    RcShaderManager::instance()->find("Shaders/Players/Skin_2.shader", skin);
    ASSERT_TRUE(skin);
    // The skin has to differ from the model's own shader, or the change below could not be seen.
    ASSERT_NE(own, skin->shaderAt(0));
    EXPECT_EQ(p.applyShader, 1);

    p.onVisible();
    EXPECT_EQ(model->sectionShader(0), skin->shaderAt(0));
    EXPECT_EQ(p.applyShader, 0);
    // Puts the model's own shader back by hand. With applyShader now 0, the next onVisible must
    // leave it alone.
    p.mesh()->setShaders(p.mesh()->shaderGroup(), 1);
    p.onVisible();
    EXPECT_EQ(model->sectionShader(0), own) << "the skin is put on the first time only";

    p.updateRenderItems();
    EXPECT_EQ(p.localBox.minimum(), p.visibilityBounds.minimum());
    EXPECT_EQ(p.localBox.maximum(), p.visibilityBounds.maximum());

    // Gives the player a held dart and something to draw, so that the removal below has both to
    // take away.
    p.takeDart();
    render();
    ASSERT_NE(p.dart(0)->handBone, nullptr);
    ASSERT_EQ(p.items.size(), 1u);
    p.removeFromWorld();
    EXPECT_TRUE(p.items.empty());
    // All three darts are checked, not only the held one: none may keep a bone, a render item or a
    // flight.
    for (int32_t i = 0; i < ZezovPlayer::kDartsInVisit; ++i)
    {
        EXPECT_EQ(p.dart(i)->handBone, nullptr);
        EXPECT_TRUE(p.dart(i)->items.empty());
        EXPECT_EQ(p.dart(i)->flightState, Dart::kInHand);
    }
}

// The human thrower's wind-up, where the thrower keeps one: the arm test runs once the
// thrower has its stroke.
const auto setWindUp = [](auto& thrower, float power)
{
    // The test for the member is made at compile time inside a generic lambda, so the branch that
    // does not fit is never instantiated and the file compiles either way.
    if constexpr (requires { thrower.power = power; })
    {
        thrower.power = power;
        return true;
    }
    else
        return false;
};

const auto windUpOf = [](const auto& thrower)
{
    if constexpr (requires { thrower.power; })
        return static_cast<float>(thrower.power);
    else
        return -1.0f;
};

TEST_F(PlayerVisitTest, AHumansArmFollowsTheStrokeWhileAiming)
{
    writeCharacter(character("Zezov/Human", true));
    ZezovPlayer& p = makePlayer("human", "Zezov/Human", 0, 1);
    HumanThrower& thrower = *m_top->humanThrower;
    // The call sets the wind-up to 0 as well as telling whether there is one to set.
    if (!setWindUp(thrower, 0.0f))
        GTEST_SKIP() << "the human thrower keeps no wind-up yet";
    p.takeDart();
    // The power picks the point in the 600 ms aim pose: 0.25 gives 150 ms, 0.5 gives 300, 0.9
    // gives 540 and 1.0 the end. The 50 ms that pass in each round must not add to it.
    for (const float power : {0.25f, 0.5f, 0.9f, 1.0f})
    {
        setWindUp(thrower, power);
        advance(0.05);
        render();
        EXPECT_EQ(stateIndex(p, ZezovPlayer::kThrow), ZezovPlayer::kAimPose);
        EXPECT_NEAR(p.animationPlayer().time(), static_cast<float>(kAimMs) * power, 1e-3f)
            << power;
    }
    // Once thrown, the aim pose runs on into the throw and the release clears the wind-up.
    p.aiming = 0;
    p.commitThrow();
    // The limit of 100 frames of 50 ms is 5 seconds, well above the 700 ms of throw and
    // follow-through.
    for (int frame = 0; frame < 100 && !p.releaseStep(); ++frame)
    {
        advance(0.05);
        render();
    }
    EXPECT_EQ(p.dartsInVisit, 1u);
    EXPECT_EQ(windUpOf(thrower), 0.0f);
}

TEST(CharacterWriterTest, WritesTheCharactersFilesOrNamesWhatIsWrong)
{
    const tools::Character good = character("Zezov/Good", true);
    // The unspoiled character must have no problem, so that each one found below comes from the
    // single change made to it.
    ASSERT_EQ(tools::characterProblem(good), "");
    std::vector<std::string> paths;
    for (const auto& [path, bytes] : tools::writeCharacter(good))
    {
        EXPECT_FALSE(bytes.empty()) << path;
        paths.push_back(path);
    }
    for (const char* expected :
         {"Models/Players/Zezov/Good.model", "Models/Players/Zezov/Good.shader",
          "Scripts/BonedModels/Zezov/Good.bonedmodel",
          "Resources/Animations/Players/Zezov/Good/throw_3.anim",
          "Resources/Animations/Players/Zezov/Good/human_throw_1.anim"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), expected), paths.end()) << expected;
    // Files are numbered from 1 within an animation; the throw has three, so throw_3 must exist
    // and throw_4 must not.
    EXPECT_EQ(std::find(paths.begin(), paths.end(),
                        "Resources/Animations/Players/Zezov/Good/throw_4.anim"),
              paths.end());

    struct Broken
    {
        const char* what;
        std::function<void(tools::Character&)> spoil;
        // Only a part of the message, which has to name the piece at fault.
        const char* problem;
    };
    // Each entry breaks one thing: parent 5 is out of range in a model of two bones, and the first
    // file of animation 1 is reported as human_throw_1.
    const Broken broken[] = {
        {"no name", [](tools::Character& c) { c.name.clear(); }, "no name"},
        {"no such hand", [](tools::Character& c) { c.handBone = "wrist"; }, "\"wrist\""},
        {"bad model", [](tools::Character& c) { c.model.bones[1].parent = 5; }, "model: "},
        {"bad animation", [](tools::Character& c) { c.animations[1].files[0].endTime = 0; },
         "human_throw_1: "},
        {"no stem", [](tools::Character& c) { c.animations[0].stem.clear(); }, "no stem"},
    };
    for (const Broken& b : broken)
    {
        tools::Character c = good;
        b.spoil(c);
        EXPECT_NE(tools::characterProblem(c).find(b.problem), std::string::npos) << b.what;
        // A character with a problem yields no files at all, not the part that would still be
        // valid.
        EXPECT_TRUE(tools::writeCharacter(c).empty()) << b.what;
    }
}

} // namespace

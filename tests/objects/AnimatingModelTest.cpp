/*
 * Checks objects that play animations on a boned mesh and obey text messages, first a plain
 * animating model and then a container that carries pickups on its bones. The fixture writes three
 * short arm animations and loads them as one set, from which each object builds its states.
 * Messages choose the state, its time and the flags; frame updates then advance the player and add
 * render items, and message processing ends waits. Time is advanced by the tests, so the expected
 * poses and times can be worked out exactly.
 */
#include "tests/objects/ModelObjectTestSupport.h"

#include "base/BcRandom.h"
#include "models/GsAnimPlayer.h"
#include "models/GsAnimRequest.h"
#include "models/GsAnimSet.h"
#include "models/GsAnimState.h"
#include "models/GsAnimStateList.h"
#include "models/GsBone.h"
#include "objects/AnimatingModel.h"
#include "objects/PickupContainer.h"
#include "objects/animStateWordTest.h"
#include "tools/AnimWriter.h"
#include "world/GsProximitySet.h"

#include <cmath>

namespace
{

// A key of the arm's shoulder turned `quarterTurns` quarter turns about z.
tools::AnimKey shoulderKey(uint32_t time, float quarterTurns)
{
    tools::AnimKey k;
    k.time = time;
    // With row vectors the quaternion's angle turns points the other way round.
    const float half = -static_cast<float>(M_PI) * 0.25f * quarterTurns;
    // For one quarter turn the half angle is -45 degrees, so z is about -0.7071 and w about
    // 0.7071, which turns the arm up; -1 turns it down.
    k.rotation[2] = std::sin(half);
    k.rotation[3] = std::cos(half);
    return k;
}

// The elbow stays 0.4 along x from the shoulder at both keys, so any movement of it comes from the
// shoulder's turn.
tools::AnimKey elbowKey(uint32_t time)
{
    tools::AnimKey k;
    k.time = time;
    k.position[0] = 0.4f;
    return k;
}

class AnimatingModelTest : public ModelObjectTest
{
protected:
    AnimatingModelTest()
    {
        makeLevel(1);
        zone(0).ambientColour = {1.0f, 1.0f, 1.0f, 1.0f};
        mesh = load("arm", armScript());
        // "still": 3 s at rest; "raise": the arm turns up over 1 s; "lower": down over 1 s.
        writeArmAnim("still", 3000, 0.0f);
        writeArmAnim("raise", 1000, 1.0f);
        writeArmAnim("lower", 1000, -1.0f);
        GsAnimRequest::create()->setFiles(
            &set, "ArmMoves", {"Anims/still.anim", "Anims/raise.anim", "Anims/lower.anim"});
        // This pass carries out the requests made above, so the tests may use the set only after
        // it.
        BcResourceManager::instance()->loadRequested();
    }

    void writeArmAnim(const std::string& name, uint32_t end, float quarterTurns)
    {
        tools::AnimFile file;
        file.endTime = end;
        // The tracks stand in bone order, shoulder before elbow. The shoulder starts at rest and
        // reaches the given turn at the end time.
        file.tracks = {{shoulderKey(0, 0.0f), shoulderKey(end, quarterTurns)},
                       {elbowKey(0), elbowKey(end)}};
        write("Anims/" + name + ".anim", tools::writeAnim(file));
    }

    // An arm with the three animations: "still" loops, the others hold at their end.
    AnimatingModel* model(uint32_t animate = 1, uint32_t render = 1, uint32_t filter = 1,
                          GsBonedMesh* withMesh = nullptr, GsAnimSet* withSet = nullptr,
                          bool useDefaults = true)
    {
        // Null is itself a case to test, so a separate flag tells "use the fixture's mesh and set"
        // from "pass null on purpose". The raw pointer is not deleted by the caller; releasing the
        // object registry does that.
        return new AnimatingModel("arm", 0, 3, {0, 1, 1}, {0, 0, 0}, {0, 0, 0}, animate, render,
                                  useDefaults ? mesh : withMesh, useDefaults ? set : withSet,
                                  filter);
    }

    // Frames of 0.1 s: the clock steps, the model updates and works its messages.
    static void runFrames(AnimatingModel* arm, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The clock moves first so that the update sees the 0.1 s, and messages come last so
            // that a wait is tested against the animation state this frame has just reached.
            advance(0.1);
            arm->frameUpdate();
            arm->processMessages();
        }
    }

    static int32_t stateIndex(const GsAnimPlayer& player)
    {
        // An object without a current state gives -1, which lets tests compare indices without a
        // null check.
        return player.currentState() ? player.currentState()->index() : -1;
    }

    GsBonedMesh* mesh = nullptr;
    GsAnimSet* set = nullptr;
};

TEST_F(AnimatingModelTest, SetUpShowsTheFirstFrameAndLeavesTheUpdateList)
{
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(set, nullptr);
    AnimatingModel* arm = model(1, 1, 0);
    EXPECT_EQ(arm->states().count(), 3);
    EXPECT_EQ(arm->states().state(0)->nextState(), GsAnimState::loop());
    EXPECT_EQ(arm->states().state(1)->nextState(), GsAnimState::hold());
    EXPECT_EQ(set->anim(1)->lockedAxes(), 0u);
    EXPECT_EQ(stateIndex(arm->player()), 0);
    // The model is in the world and tracked, yet it is not registered as a message target after
    // set-up.
    EXPECT_FALSE(GsMessageTargetRegistry::instance()->contains(arm));
    EXPECT_TRUE(GsWorldObjectManager::instance()->contains(arm));
    EXPECT_TRUE(arm->isTracked());
    EXPECT_EQ(arm->animate(), 1);
    EXPECT_EQ(arm->playing(), 1);
    EXPECT_EQ(arm->viewFilter(), 0);

    // Deleting the object deletes its own instance.
    const int32_t members = GsProximitySet::instance()->memberCount();
    // The update adds the one render item. The member count was taken before the release, so a
    // drop of exactly one shows that the object took its instance with it.
    arm->frameUpdate();
    EXPECT_EQ(arm->items.size(), 1u);
    GsObjectRegistry::instance()->releaseObjects();
    EXPECT_EQ(GsProximitySet::instance()->memberCount(), members - 1);
}

TEST_F(AnimatingModelTest, MessagesChooseStatesTimesAndFlags)
{
    // The model starts with animation off; the first "playanim" is what turns it on.
    AnimatingModel* arm = model(0, 1);
    struct Step
    {
        const char* word;
        std::vector<const char*> args;
        int32_t state; // the player's state after it
        // Times are in milliseconds, while "pose" and "settime" take seconds: 1.25 gives 1250. The
        // word "end" stops 100 ms short of the duration, so the 3000 ms animation gives 2900.
        float timeMs;  // its time, or -1 when not checked
        int32_t animate;
        int32_t render;
    };
    // Numbers in messages count from 1 and indices from 0. "playanim" subtracts 1 and rounds
    // halves to even, so 2.5 gives 1.5 and then index 2. "pose" cuts off the fraction, so 2.5
    // gives 2 and then index 1. For the flags "yes" counts as off, while "on", "true" and "1"
    // count as on in any case.
    const Step steps[] = {
        {"playanim", {"2.5"}, 2, 0.0f, 1, 1}, // 1.5 rounds to even
        {"animate", {"off"}, 2, -1.0f, 0, 1},
        {"playanim", {"1.5"}, 0, 0.0f, 1, 1}, // 0.5 rounds to even
        {"playanim", {"9"}, 0, -1.0f, 1, 1},  // no such state: ignored
        {"pose", {"2.5"}, 1, 0.0f, 1, 1},     // truncated
        {"pose", {"1", "1.25"}, 0, 1250.0f, 1, 1},
        {"settime", {"end"}, 0, 2900.0f, 1, 1},
        {"settime", {"0.5"}, 0, 500.0f, 1, 1},
        {"render", {"OFF"}, 0, -1.0f, 1, 0},
        {"render", {"On"}, 0, -1.0f, 1, 1},
        {"render", {"yes"}, 0, -1.0f, 1, 0},
        {"animate", {"TRUE"}, 0, -1.0f, 1, 0},
        {"animate", {"1"}, 0, -1.0f, 1, 0},
    };
    // The steps build on each other: each one runs on the state and flags the previous one left,
    // so their order matters.
    for (const Step& s : steps)
    {
        SCOPED_TRACE(testing::Message() << s.word << " " << (s.args.empty() ? "" : s.args[0]));
        EXPECT_EQ(send(arm, s.word, s.args), 0);
        EXPECT_EQ(stateIndex(arm->player()), s.state);
        if (s.timeMs >= 0.0f)
        {
            EXPECT_NEAR(arm->player().time(), s.timeMs, 0.01f);
        }
        EXPECT_EQ(arm->animate(), s.animate);
        EXPECT_EQ(arm->render(), s.render);
    }
    // "random" draws from the shared generator: the state it names.
    randomSeed(7);
    // The same seed is set twice, so this draw foretells the one made by the message. It holds
    // only while the message's first draw is also over 0 to 2, the indices of the three states.
    const auto expected = static_cast<int32_t>(randomIntRange(0, 2));
    randomSeed(7);
    send(arm, "playanim", {"Random"});
    EXPECT_EQ(stateIndex(arm->player()), expected);
    send(arm, "settime", {"random"});
    EXPECT_GE(arm->player().time(), 0.0f);
    // A random time keeps to the same limit as "end", 100 ms before the duration.
    EXPECT_LE(arm->player().time(), arm->player().duration() - 100.0f + 0.01f);
}

TEST_F(AnimatingModelTest, FramesAdvanceOnlyWhileAnimatingAndWaitsEndOnEvents)
{
    AnimatingModel* arm = model();
    // Number 2 is "raise", which lasts 1000 ms and then holds.
    send(arm, "playanim", {"2"});
    struct Step
    {
        const char* animate; // an "animate" word sent first, or null
        int frames;          // of 0.1 s
        float timeMs;
    };
    // The times add up over the steps: 4 frames give 400 ms, 4 frames while off add nothing, and 4
    // more give 800. The paused time is not caught up.
    for (const Step& s : {Step{nullptr, 4, 400.0f}, Step{"off", 4, 400.0f}, Step{"on", 4, 800.0f}})
    {
        SCOPED_TRACE(s.timeMs);
        if (s.animate)
            send(arm, "animate", {s.animate});
        runFrames(arm, s.frames);
        EXPECT_NEAR(arm->player().time(), s.timeMs, 0.5f);
    }
    // Waiting for the end of the held animation; words that are not events are ignored.
    EXPECT_EQ(send(arm, "waitforanimto", {"sideways", "STOP"}), 1);
    // This frame brings the time from 800 to 900 ms, short of the end, so the wait stays queued.
    runFrames(arm, 1);
    EXPECT_EQ(arm->queue()->count(), 1);
    // Two more frames reach 1000 ms and would pass it, but the held state stops there; its stop
    // event ends the wait.
    runFrames(arm, 2);
    EXPECT_NEAR(arm->player().time(), 1000.0f, 0.5f);
    EXPECT_EQ(arm->queue()->count(), 0);
    // Without words the wait never ends.
    EXPECT_EQ(send(arm, "waitforanimto"), 1);
    // The animation already stands at its end, yet no event was named that could release the wait.
    runFrames(arm, 3);
    EXPECT_EQ(arm->queue()->count(), 1);
}

TEST_F(AnimatingModelTest, TheWordTestMatchesStatusBits)
{
    AnimatingModel* arm = model();
    struct Case
    {
        const char* state; // "playanim" argument
        float ms;          // one update of the player
        std::vector<const char*> words;
        int32_t result;
    };
    // State 1 lasts 3000 ms and loops, so 3500 ms raises loop and finish but not stop. State 2
    // lasts 1000 ms and holds, so 1200 ms raises stop, and 200 ms raises neither stop nor loop.
    // One matching word is enough, case is ignored, and the whole word must match, so "stops"
    // fails.
    const Case cases[] = {
        {"1", 3500.0f, {"loop"}, 1},          {"1", 3500.0f, {"Finish"}, 1},
        {"1", 3500.0f, {"stop"}, 0},          {"2", 1200.0f, {"x", "stop"}, 1},
        {"2", 1200.0f, {"startnextlink"}, 0}, {"2", 200.0f, {"stop", "loop"}, 0},
        {"2", 1200.0f, {"stops"}, 0},         {"2", 1200.0f, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.ms);
        // Choosing the state anew puts the player back at time 0, so that each case's single
        // update starts from the same point.
        send(arm, "playanim", {c.state});
        arm->player().update(c.ms);
        GsMessageDefinition& def = definition("waitforanimto", c.words);
        // The message never enters a queue, so the test owns it.
        std::unique_ptr<GsMessage> wait(def.createMessage(nullptr));
        EXPECT_EQ(animStateWordTest(*wait, arm->player()), c.result);
    }
}

TEST_F(AnimatingModelTest, AModelOrSetThatDidNotLoadGivesNoItemsOrStates)
{
    struct Case
    {
        bool withMesh;
        bool withSet;
        bool item;
        int32_t states;
    };
    // A mesh is needed for both: a set alone gives neither an item nor states, while a mesh alone
    // still gives its item.
    for (const Case& c :
         {Case{false, true, false, 0}, Case{true, false, true, 0}, Case{false, false, false, 0}})
    {
        // The traced number tells the cases apart: 1 is set only, 2 is mesh only and 0 is neither.
        SCOPED_TRACE(c.withMesh * 2 + c.withSet);
        AnimatingModel* arm =
            model(1, 1, 1, c.withMesh ? mesh : nullptr, c.withSet ? set : nullptr, false);
        EXPECT_EQ(arm->states().count(), c.states);
        // With no states to choose from, these messages must still be taken and finish at once.
        for (const char* word : {"playanim", "pose", "settime"})
            EXPECT_EQ(send(arm, word, {"1"}), 0);
        runFrames(arm, 1);
        arm->onVisible();
        EXPECT_EQ(arm->items.size(), c.item ? 1u : 0u);
        EXPECT_EQ(arm->instance() != nullptr, c.withMesh);
    }
}

class PickupContainerTest : public AnimatingModelTest
{
protected:
    PickupContainer* container(const std::vector<BcString>& bones)
    {
        // The list of meshes and the list of bone names run in parallel, one pair for each pickup,
        // so both need the same length.
        return new PickupContainer("box", 0, 2, {1, 2, 3}, {0, 0, 0}, mesh, set,
                                   std::vector<GsBonedMesh*>(bones.size(), mesh), bones);
    }
};

TEST_F(PickupContainerTest, PickupsRideTheirBonesWithoutMovingTheContainer)
{
    PickupContainer* box = container({"Elbow", "NoSuchBone"});
    // The container ends up at a half turn about y. The elbow's offset of 0.4 along x therefore
    // points the other way, and its pickup lies near x = 1 - 0.4 = 0.6.
    EXPECT_FLOAT_EQ(box->transform()->rotation.y, 3.1415927f);
    EXPECT_FALSE(box->isTracked());
    EXPECT_EQ(box->states().count(), 2);
    // Unlike the plain model's first state, this one holds instead of looping, and no state is
    // current until a message picks one.
    EXPECT_EQ(box->states().state(0)->nextState(), GsAnimState::hold());
    EXPECT_EQ(box->player().currentState(), nullptr);
    ASSERT_EQ(box->pickupCount(), 2);

    box->frameUpdate();
    // One item is the container's own and two are the pickups'. The pickup with the unknown bone
    // is still shown.
    ASSERT_EQ(box->items.size(), 3u);
    box->updateRenderItems();
    BcMatrix4 container;
    box->transform()->toMatrix(container);
    const BcVector3 elbowAt = BcVector3(0.4f, 0.0f, 0.0f).transformed(container);
    EXPECT_NEAR(box->pickup(0)->position().x, elbowAt.x, 1e-4f);
    EXPECT_NEAR(box->pickup(0)->position().y, elbowAt.y, 1e-4f);
    EXPECT_NEAR(box->pickup(0)->position().z, elbowAt.z, 1e-4f);
    // The missing bone places its pickup at the container.
    EXPECT_NEAR(box->pickup(1)->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(box->pickup(1)->position().z, 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(box->transform()->position.x, 1.0f);
    EXPECT_FLOAT_EQ(box->transform()->position.y, 2.0f);

    // Raising the arm carries the elbow's pickup up with it.
    EXPECT_EQ(send(box, "playanim", {"2.9"}), 0);
    // Here "playanim" cuts off the fraction: 2.9 gives 2 and then index 1. Rounding as the plain
    // model does would give index 2, which these two states do not have.
    EXPECT_EQ(box->player().currentState()->index(), 1);
    // Ten frames of 0.1 s play the whole 1000 ms of "raise".
    for (int frame = 0; frame < 10; ++frame)
    {
        advance(0.1);
        box->frameUpdate();
    }
    box->updateRenderItems();
    // The raised arm puts the elbow 0.4 above the shoulder, which sits at the container's height:
    // 2 + 0.4 = 2.4.
    EXPECT_NEAR(box->pickup(0)->position().y, 2.4f, 1e-3f);
    EXPECT_FLOAT_EQ(box->transform()->position.y, 2.0f);
}

TEST_F(PickupContainerTest, RenderShowsAndHidesPickupsByNumber)
{
    PickupContainer* box = container({"Elbow", "Shoulder"});
    struct Step
    {
        std::vector<const char*> args;
        int32_t first;
        int32_t second;
    };
    // Pickup numbers count from 1 and lose their fraction, so 1.7 means the first. Numbers 0 and 3
    // name no pickup and change nothing. Visibility carries over from step to step.
    const Step steps[] = {
        {{"2", "false"}, 1, 0}, {{"1.7", "0"}, 0, 0}, {{"0", "true"}, 0, 0},
        {{"3", "true"}, 0, 0},  {{"2", "on"}, 0, 1},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(testing::Message() << s.args[0] << " " << s.args[1]);
        EXPECT_EQ(send(box, "render", s.args), 0);
        EXPECT_EQ(box->pickupVisible(0), s.first);
        EXPECT_EQ(box->pickupVisible(1), s.second);
        box->frameUpdate();
        // Hidden pickups give no item, and the list is made up afresh for each update: the counts
        // run 2, 1, 1, 1, 2.
        EXPECT_EQ(box->items.size(), 1u + static_cast<size_t>(s.first + s.second));
    }
    // "pose" truncates; an index outside the list is ignored.
    send(box, "pose", {"2.9"});
    EXPECT_EQ(box->player().currentState()->index(), 1);
    send(box, "playanim", {"7"});
    EXPECT_EQ(box->player().currentState()->index(), 1);

    // The container deletes its own instance and the pickups'.
    const int32_t members = GsProximitySet::instance()->memberCount();
    GsObjectRegistry::instance()->releaseObjects();
    // The three are the container and both pickups. The first pickup is hidden at this point and
    // still counts as a member until the release.
    EXPECT_EQ(GsProximitySet::instance()->memberCount(), members - 3);
}

} // namespace

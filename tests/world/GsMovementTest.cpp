/*
 * Sends movement words to model objects through their message queues and checks the position,
 * path, rotation target and reference counts that result. The fixture posts one word and works the
 * queue once, so the returned count tells a finished word (0) from a waiting one (1). Timed words
 * read the object's own script timer, whose value the tests write by hand, so motion advances
 * without a running clock. Objects find each other by name, which is why some are created and then
 * used only through their name in a word's arguments.
 */
#include "tests/world/WorldTestSupport.h"

#include "objects/Path.h"
#include "world/GsModelObject.h"
#include "world/GsScriptTimer.h"
#include "world/GsTransform.h"

#include <cmath>

namespace
{

class MovementTest : public WorldTest
{
protected:
    MovementTest() { makeLevel(1); }

    // Posts one word and works the queue; returns the messages left.
    int32_t send(GsWorldObject* object, const char* word, std::vector<const char*> args = {})
    {
        object->postMessage(message(definition(word, std::move(args))));
        object->processMessages();
        // A word that waits stays queued and is counted again by the next call, so tests clear the
        // queue before they send another waiting word.
        return object->queue()->count();
    }
    // Compares each axis with an absolute tolerance, since interpolated positions need not match
    // bit for bit.
    static void expectAt(const BcVector3& v, float x, float y, float z)
    {
        EXPECT_NEAR(v.x, x, 1e-4f);
        EXPECT_NEAR(v.y, y, 1e-4f);
        EXPECT_NEAR(v.z, z, 1e-4f);
    }
};

TEST_F(MovementTest, ConstructorStartsMotionFieldsAtZero)
{
    GsModelObject* object = new GsModelObject("m", 0, 0);
    EXPECT_EQ(object->motionStartTime, 0.0f);
    EXPECT_EQ(object->motionDuration, 0.0f);
    // The path parameter starts at 1, the value at which "waitonmove" counts a move as finished,
    // so an object that never moved is not seen as moving.
    EXPECT_EQ(object->pathParameter.value(), 1.0f);
}

TEST_F(MovementTest, SnapToAgainstSnapToRepeatOnAMovingTarget)
{
    GsModelObject* mover = new GsModelObject("mover", 0, 0);
    GsModelObject* snapper = new GsModelObject("snapper", 0, 0);
    GsModelObject* target = new GsModelObject("target", 0, 0);
    target->transform()->position.set(10.0f, 0.0f, 0.0f);

    EXPECT_EQ(send(mover, "snapto", {"target", "1", "2", "3"}), 0);
    // The mixed case is deliberate coverage: the same word appears as "snaptorepeat" in another
    // test, so words are matched without regard to case.
    EXPECT_EQ(send(snapper, "SnapToRepeat", {"target", "1", "2", "3"}), 0);
    // The offset is added to the target's position: 10 + 1, 0 + 2, 0 + 3.
    expectAt(mover->position(), 11.0f, 2.0f, 3.0f);
    expectAt(snapper->position(), 11.0f, 2.0f, 3.0f);

    // Moving the target separates the two words: "snapto" keeps the point it worked out when it
    // ran, while "SnapToRepeat" follows, giving 50 + 1, 5 + 2, 0 + 3.
    target->transform()->position.set(50.0f, 5.0f, 0.0f);
    expectAt(mover->position(), 11.0f, 2.0f, 3.0f);
    expectAt(snapper->position(), 51.0f, 7.0f, 3.0f);

    // An offset of two numbers keeps z at 0.
    EXPECT_EQ(send(mover, "snapto", {"target", "1", "2"}), 0);
    expectAt(mover->position(), 51.0f, 7.0f, 0.0f);

    // "simplemove" runs from where the mover was to the target under "movecontrol".
    mover->transform()->position.set(0.0f, 0.0f, 0.0f);
    // Dropping the path makes the mover stand at its transform position again, the origin set just
    // above, and "simplemove" starts from there.
    send(mover, "stopmove");
    EXPECT_EQ(mover->path(), nullptr);
    send(mover, "simplemove", {"target"});
    send(mover, "movecontrol", {"0.5"});
    // Halfway from (0, 0, 0) to (50, 5, 0).
    expectAt(mover->position(), 25.0f, 2.5f, 0.0f);
}

TEST_F(MovementTest, MissingOrWrongObjectsLeaveTheWordWithoutEffect)
{
    GsModelObject* mover = new GsModelObject("mover", 0, 0);
    GsModelObject* target = new GsModelObject("target", 0, 0);
    // Has a name that can be looked up but is no world object, so it has no position to snap to.
    GsMessageTarget* plain = new GsMessageTarget("plain");
    target->transform()->position.set(10.0f, 0.0f, 0.0f);
    // The mover gets a path first; otherwise a null path after the failing words could not be told
    // from one they had dropped.
    send(mover, "snapto", {"target"});
    Path* held = mover->path();
    ASSERT_NE(held, nullptr);

    struct Case
    {
        const char* word;
        std::vector<const char*> args;
    };
    // Three kinds of failure are mixed here: names that belong to nothing, an object name where
    // "move" needs a path, and a message target where "snapto" needs a world object.
    const Case cases[] = {
        {"move", {"nopath"}},      {"move", {"target"}},         {"simplemove", {"nobody"}},
        {"snapto", {"plain"}},     {"snaptorepeat", {"nobody"}}, {"moveto", {"nobody", "2"}},
        {"rotateto", {"nobody"}},  {"activatedby", {"nobody", "5"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word);
        // A word whose lookup fails still finishes, so it does not stay in the queue.
        EXPECT_EQ(send(mover, c.word, c.args), 0);
        EXPECT_EQ(mover->path(), held);
        EXPECT_EQ(mover->rotateTarget, nullptr);
        EXPECT_EQ(mover->activator, nullptr);
        // The "moveto" case passes a duration of 2, so a 0 here shows that the failed lookup left
        // the motion fields unwritten.
        EXPECT_EQ(mover->motionDuration, 0.0f);
    }
    // Without a target "waitonrotateto" completes at once.
    EXPECT_EQ(send(mover, "waitonrotateto"), 0);
    (void)plain;
}

TEST_F(MovementTest, MoveFollowsANamedPath)
{
    GsModelObject* mover = new GsModelObject("mover", 0, 0);
    GsModelObject* anchor = new GsModelObject("anchor", 0, 0);
    anchor->transform()->position.set(4.0f, 0.0f, 0.0f);
    Path* path = new Path("track");
    // This reference belongs to the test; the count of 2 below is this one plus the mover's.
    path->addRef();
    // The point is tied to the anchor with no offset, so the mover ends up at the anchor's own
    // position.
    path->addObjectPoint(anchor, BcVector3(0.0f, 0.0f, 0.0f));
    send(mover, "move", {"track"});
    EXPECT_EQ(mover->path(), path);
    EXPECT_EQ(path->references(), 2);
    expectAt(mover->position(), 4.0f, 0.0f, 0.0f);
    // Naming the path already held must leave the count at 2; a third reference would be one that
    // nobody releases.
    send(mover, "move", {"track"});
    EXPECT_EQ(path->references(), 2);
}

TEST_F(MovementTest, ActivatedByClampAndRotate)
{
    GsModelObject* door = new GsModelObject("door", 0, 0);
    GsModelObject* player = new GsModelObject("player", 0, 0);
    player->transform()->position.set(3.0f, 0.0f, 0.0f);
    // The player is 3 away from the door at the origin, inside the distance of 5, so "active"
    // reads 1.
    send(door, "activatedby", {"player", "5"});
    EXPECT_EQ(door->activator, player);
    EXPECT_EQ(GsScriptValue(BcString("door active")).value(), 1.0f);
    // "NOTHING" clears the activator, and without one "active" reads 0.
    send(door, "activatedby", {"NOTHING"});
    EXPECT_EQ(door->activator, nullptr);
    EXPECT_EQ(GsScriptValue(BcString("door active")).value(), 0.0f);

    struct Clamp
    {
        const char* axis;
        BcVector3 expected;
    };
    // "x" and "y" pick their axis in either case, and the other texts tried here, "q" and "width",
    // fall through to z. The chosen axis goes from 20 to the upper limit 1.
    for (const Clamp& c : {Clamp{"x", {1, 20, 20}}, Clamp{"Y", {20, 1, 20}},
                           Clamp{"q", {20, 20, 1}}, Clamp{"width", {20, 20, 1}}})
    {
        door->transform()->position.set(20.0f, 20.0f, 20.0f);
        send(door, "clamp", {c.axis, "-1", "1"});
        expectAt(door->transform()->position, c.expected.x, c.expected.y, c.expected.z);
    }

    door->transform()->rotation.set(0.0f, 0.25f, 0.0f);
    // The word takes degrees while the transform holds radians: 90 becomes 1.5707963. It replaces
    // the transform's 0.25 when read and is not added to it.
    send(door, "rotate", {"y", "90"});
    EXPECT_NEAR(door->rotationRadians().y, 1.5707963f, 1e-5f);
    send(door, "rotate", {"w", "45"});
    EXPECT_EQ(door->rotationX, nullptr);
    // Stopping removes the scripted angle, and the reading falls back to the transform's 0.25,
    // which "rotate" never overwrote.
    send(door, "stoprotate", {"y"});
    EXPECT_EQ(door->rotationRadians().y, 0.25f);
}

TEST_F(MovementTest, MoveToWaitsOnTheTimer)
{
    GsModelObject* mover = new GsModelObject("mover", 0, 0);
    GsModelObject* goal = new GsModelObject("goal", 0, 0);
    goal->transform()->position.set(10.0f, 0.0f, 0.0f);

    // No running timer: the wait never completes.
    send(mover, "moveto", {"goal", "2"});
    EXPECT_EQ(send(mover, "waitonmoveto"), 1);
    EXPECT_EQ(mover->pathParameter.value(), 0.0f);
    // Without this the unfinished wait would still be queued and would raise the counts checked
    // below.
    mover->queue()->clear();

    mover->timer().value = 5.0f;
    // Duration 2, then an offset of 0 in x and 4 in y, so the move ends at (10, 4, 0).
    send(mover, "moveto", {"goal", "2", "0", "4"});
    EXPECT_EQ(mover->motionStartTime, 5.0f);
    mover->timer().value = 6.0f;
    EXPECT_EQ(send(mover, "waitonmoveto"), 1);
    // The motion began at 5 and lasts 2, so at 6 the parameter is (6 - 5) / 2 = 0.5.
    expectAt(mover->position(), 5.0f, 2.0f, 0.0f);
    mover->timer().value = 7.5f;
    // The waiting word is still queued, so the queue is only worked again. At 7.5 the raw
    // parameter would be 1.25, and the mover stops at the goal instead of passing it.
    mover->processMessages();
    EXPECT_EQ(mover->queue()->count(), 0);
    expectAt(mover->position(), 10.0f, 4.0f, 0.0f);

    // "waitonmove" is complete at once with a parameter of at least 1.
    send(mover, "movecontrol", {"1"});
    EXPECT_EQ(send(mover, "waitonmove"), 0);
    send(mover, "movecontrol", {"0.5"});
    EXPECT_EQ(send(mover, "waitonmove"), 1);
}

TEST_F(MovementTest, RotateToTurnsTheShorterWay)
{
    struct Case
    {
        float from;
        float to;
        float half; // degrees at p = 0.5
    };
    // When the angles differ by more than 180 degrees the turn crosses zero: 350 to 10 runs as -10
    // to 10, with 0 at the half. 200 to 100 differs by only 100 and goes straight, with 150 at the
    // half.
    const Case cases[] = {{350, 10, 0}, {10, 350, 0}, {90, 180, -(-135)}, {200, 100, 150},
                          {0, 0, 0}};
    // The inputs are converted to radians, but the result comes back in degrees.
    for (const Case& c : cases)
        EXPECT_NEAR(GsWorldObject::turnAngle(c.from * 0.017453292f, c.to * 0.017453292f, 0.5f),
                    c.half, 1e-3f)
            << c.from << " to " << c.to;

    GsModelObject* turner = new GsModelObject("turner", 0, 0);
    GsModelObject* facing = new GsModelObject("facing", 0, 0);
    turner->transform()->rotation.set(0.0f, 350.0f * 0.017453292f, 0.0f);
    facing->transform()->rotation.set(0.0f, 10.0f * 0.017453292f, 0.0f);
    // With both rates at 0 the timer does not advance by itself, so the turn sees exactly the
    // values written below.
    turner->timer().rampStartRate = turner->timer().rampEndRate = 0.0f;
    send(turner, "rotateto", {"facing", "4", "y"});
    EXPECT_EQ(turner->rotateTarget, facing);
    ASSERT_NE(turner->rotationY, nullptr);
    // Right after the word the angle is still the plain 350; it becomes -10 based once the wait
    // starts to interpolate.
    EXPECT_NEAR(turner->rotationY->value(), 350.0f, 1e-3f);
    EXPECT_EQ(turner->rotationX, nullptr);

    const float steps[] = {1.0f, 2.0f, 3.0f};
    // From -10 to 10 over 4: a quarter gives -5, a half 0, three quarters 5.
    const float expected[] = {-5.0f, 0.0f, 5.0f};
    for (int i = 0; i < 3; ++i)
    {
        turner->timer().value = steps[i];
        EXPECT_EQ(send(turner, "waitonrotateto"), 1);
        EXPECT_NEAR(turner->rotationY->value(), expected[i], 1e-3f);
        turner->queue()->clear();
    }
    // The turn began at 0 and lasts 4, so at 5 it is over: the word finishes and releases its
    // target.
    turner->timer().value = 5.0f;
    EXPECT_EQ(send(turner, "waitonrotateto"), 0);
    EXPECT_EQ(turner->rotateTarget, nullptr);
    // The last interpolated angle stays.
    EXPECT_NEAR(turner->rotationY->value(), 5.0f, 1e-3f);
}

} // namespace

/*
 * Drives the anim player through hold, loop and advance, and checks its time, status, semaphores,
 * root motion and the posed skeleton after each step. The fixture gives the player a state list
 * and a skeleton; a test adds states over the anims X and Y, plays one, then calls update or
 * setTime. Where the skeleton matters, poseSkeleton and updateSkeleton follow. The anims move
 * linearly with round numbers, so the expected values can be worked out by hand.
 */
#include "models/GsAnimPlayer.h"
#include "models/GsAnimState.h"
#include "models/GsAnimStateList.h"
#include "models/GsSkeleton.h"

#include "tests/models/AnimTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using animtest::AnimFolder;
using animtest::memoryKey;
using animtest::track;

constexpr float kTolerance = 1e-3f;

void expectNear(const BcVector3& actual, const BcVector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// X lasts 1000 ms, its root moving from (0, 0, 0) to (1000, 50, 2000); Y lasts 500 ms, its
// root moving from (5, 0, 5) to (505, 0, 1005). Both lock x and z. X's semaphores: 1 at
// 100, 2 at 400, 3 at 950, 4 at 1000; Y's: 5 at 0, 6 at 300.
class GsAnimPlayerTest : public AnimFolder
{
protected:
    GsAnimPlayerTest() : m_skeleton(2), m_states(4)
    {
        // X has a track for each of the skeleton's two bones, the second one at rest; Y has a
        // track for the root alone.
        m_x.setTracks(0.0f, 1000.0f,
                      {track({memoryKey(0, 0.0f), memoryKey(1000, 1000.0f, 50.0f, 2000.0f)}),
                       track({memoryKey(0, 1.0f), memoryKey(1000, 1.0f)})});
        m_y.setTracks(0.0f, 500.0f,
                      {track({memoryKey(0, 5.0f, 0.0f, 5.0f), memoryKey(500, 505.0f, 0.0f, 1005.0f)})});
        m_x.setLockedAxes(GsAnim::lockX | GsAnim::lockZ);
        m_y.setLockedAxes(GsAnim::lockX | GsAnim::lockZ);
        EXPECT_TRUE(m_x.readSemaphores(
            writeSema("x.sema", {{{1, {100.0f}}, {2, {400.0f}}, {3, {950.0f}}, {4, {1000.0f}}}})
                .c_str()));
        EXPECT_TRUE(m_y.readSemaphores(writeSema("y.sema", {{{5, {0.0f}}, {6, {300.0f}}}}).c_str()));
        m_player.setStateList(&m_states);
        m_player.setSkeleton(&m_skeleton);
    }

    // Semaphore n stands in bit n - 1, so bits({1, 2}) is 3. The mask by 31 keeps the shift within
    // the 32-bit word.
    static uint32_t bits(std::initializer_list<int> numbers)
    {
        uint32_t mask = 0;
        for (int n : numbers)
            mask |= 1u << ((n - 1) & 31);
        return mask;
    }

    GsAnim m_x;
    GsAnim m_y;
    GsSkeleton m_skeleton;
    GsAnimStateList m_states;
    // Declared last and so destroyed first, before the states, skeleton and anims it has been
    // given.
    GsAnimPlayer m_player;
};

TEST_F(GsAnimPlayerTest, AHoldStateStopsAtTheEnd)
{
    m_player.play(m_states.addState(&m_x, GsAnimState::hold()));
    // Each row is one update of 400. The third would reach 1200 and is held at 1000, where update
    // starts to return 1. Semaphore 4 lies exactly on the end, so it fires again on each further
    // update while the state holds.
    const struct
    {
        float time;
        int result;
        uint32_t status;
        uint32_t mask;
    } steps[] = {{400.0f, 0, 0, bits({1, 2})},
                 {800.0f, 0, 0, bits({2})},
                 {1000.0f, 1, GsAnimPlayer::statusHolding, bits({3, 4})},
                 {1000.0f, 1, GsAnimPlayer::statusHolding, bits({4})},
                 {1000.0f, 1, GsAnimPlayer::statusHolding, bits({4})}};
    for (const auto& step : steps)
    {
        EXPECT_EQ(m_player.update(400.0f), step.result) << step.time;
        EXPECT_EQ(m_player.time(), step.time);
        EXPECT_EQ(m_player.status(), step.status) << step.time;
        EXPECT_EQ(m_player.semaphoreMask(), step.mask) << step.time;
    }
}

TEST_F(GsAnimPlayerTest, ALoopStateWrapsAndFiresBothSides)
{
    m_player.play(m_states.addState(&m_x, GsAnimState::loop()));
    m_player.setTime(900.0f);
    // 900 + 300 is 1200, which wraps to 200. The update covers 900 to 1000 and then 0 to 200, so
    // semaphores 3 and 4 fire from the end and 1 from the start.
    EXPECT_EQ(m_player.update(300.0f), 0);
    EXPECT_EQ(m_player.time(), 200.0f);
    EXPECT_EQ(m_player.status(), 5u);
    EXPECT_EQ(m_player.semaphoreMask(), bits({3, 4, 1}));
    // An override of the hold marker holds the looping state at its end.
    EXPECT_EQ(m_player.update(900.0f, GsAnimState::hold()), 1);
    EXPECT_EQ(m_player.time(), 1000.0f);
}

TEST_F(GsAnimPlayerTest, AStateThatFollowsItselfLoopsThroughTheAdvance)
{
    GsAnimState* state = m_states.addState(&m_x, nullptr);
    state->setNextState(state);
    m_player.play(state);
    m_player.setTime(900.0f);
    m_player.update(300.0f);
    EXPECT_EQ(m_player.currentState(), state);
    EXPECT_EQ(m_player.time(), 200.0f);
    // The time wraps as with the loop marker, but the status is 9 rather than 5: going through the
    // next state sets bit 8 in place of bit 4.
    EXPECT_EQ(m_player.status(), 9u);
}

TEST_F(GsAnimPlayerTest, AdvancingCarriesTheRootMotionIntoTheNextState)
{
    // Y has to exist first, as X takes it as its next state.
    GsAnimState* y = m_states.addState(&m_y, GsAnimState::hold());
    GsAnimState* x = m_states.addState(&m_x, y);
    m_player.setRootBone(0);
    m_player.play(x);
    m_player.setTime(900.0f);
    EXPECT_EQ(m_player.update(300.0f), 0);
    EXPECT_EQ(m_player.currentState(), y);
    EXPECT_EQ(m_player.time(), 200.0f);
    EXPECT_EQ(m_player.status(), GsAnimPlayer::statusPassedEnd | GsAnimPlayer::statusAdvanced);
    // X's remaining 100 ms (100, _, 200) plus Y's first 200 ms (200, _, 400).
    expectNear(m_player.rootMotion(), {300.0f, 0.0f, 600.0f});
    // X's 950 and 1000 fire on the way out and Y's semaphore at 0 on entry; the one at 300 lies
    // beyond the 200 reached.
    EXPECT_EQ(m_player.semaphoreMask(), bits({3, 4, 5}));
}

TEST_F(GsAnimPlayerTest, TheRootBoneIsHeldOnTheLockedAxes)
{
    m_skeleton.bone(0).position() = {7.0f, 8.0f, 9.0f};
    m_player.setRootBone(0);
    // No old state: the new anim's free axis (y) takes the bone's position.
    m_player.play(m_states.addState(&m_x, GsAnimState::loop()));
    expectNear(m_player.heldRootPosition(), {0.0f, 8.0f, 0.0f});
    m_player.update(400.0f);
    // The locked axes hand their movement over as root motion, 400 and 800 after 400 of 1000 ms.
    // The free y axis gives none and stays in the pose, where it reaches 20.
    expectNear(m_player.rootMotion(), {400.0f, 0.0f, 800.0f});
    m_player.poseSkeleton();
    m_player.updateSkeleton();
    // Sampled (400, 20, 800); pinned on x and z.
    expectNear(m_skeleton.bone(0).position(), {0.0f, 20.0f, 0.0f});
    BcVector3 world;
    m_skeleton.bone(0).worldMatrix().translation(world);
    expectNear(world, {0.0f, 20.0f, 0.0f});
}

TEST_F(GsAnimPlayerTest, WithoutARootBoneThereIsNoRootMotion)
{
    m_player.play(m_states.addState(&m_x, GsAnimState::loop()));
    m_player.update(400.0f);
    expectNear(m_player.rootMotion(), {0.0f, 0.0f, 0.0f});
    m_player.poseSkeleton();
    m_player.updateSkeleton();
    // With no root bone set, the locked axes have no effect on the pose: the bone takes the whole
    // sampled position.
    expectNear(m_skeleton.bone(0).position(), {400.0f, 20.0f, 800.0f});
}

TEST_F(GsAnimPlayerTest, SetTimeJumpsWithoutFiring)
{
    m_player.play(m_states.addState(&m_x, GsAnimState::hold()));
    // A negative time means the end of the anim, so the next update on this hold state returns 1
    // at once.
    m_player.setTime(-1.0f);
    EXPECT_EQ(m_player.time(), 1000.0f);
    EXPECT_EQ(m_player.semaphoreMask(), 0u);
    EXPECT_EQ(m_player.update(16.0f), 1);
    // Times past the end wrap even on a hold state: 2300 less two lengths of 1000 leaves 300. The
    // previous time moves along, so the jump leaves no stretch behind it to fire semaphores.
    m_player.setTime(2300.0f);
    EXPECT_EQ(m_player.time(), 300.0f);
    EXPECT_EQ(m_player.previousTime(), 300.0f);

    GsAnim empty;
    m_player.play(m_states.addState(&empty, GsAnimState::loop()));
    // An anim that was given no tracks has no length to wrap by, and the time stays at 0.
    m_player.setTime(250.0f);
    EXPECT_EQ(m_player.time(), 0.0f);
}

TEST_F(GsAnimPlayerTest, ANodeOnTheBoundaryFiresInBothUpdates)
{
    m_player.play(m_states.addState(&m_x, GsAnimState::loop()));
    // Semaphore 2 sits at 400, the end of the first update and the start of the second. Both ends
    // of the stretch count, so code that reacts to the mask must expect it twice.
    m_player.update(400.0f);
    EXPECT_TRUE(m_player.semaphoreMask() & bits({2}));
    m_player.update(400.0f);
    EXPECT_TRUE(m_player.semaphoreMask() & bits({2}));
}

TEST_F(GsAnimPlayerTest, WithoutAStateOrASkeletonNothingHappens)
{
    // A position no anim here would produce, so the last check shows whether any of the three
    // players wrote to the bone.
    m_skeleton.bone(0).position() = {7.0f, 8.0f, 9.0f};
    GsAnimPlayer noState;
    noState.setSkeleton(&m_skeleton);
    GsAnimPlayer noSkeleton;
    noSkeleton.play(m_states.addState(&m_x, GsAnimState::loop()));
    GsAnimPlayer noAnim;
    noAnim.setSkeleton(&m_skeleton);
    noAnim.play(m_states.addState(nullptr, GsAnimState::loop()));
    for (GsAnimPlayer* player : {&noState, &noSkeleton, &noAnim})
    {
        EXPECT_EQ(player->update(400.0f), 0);
        player->setTime(300.0f);
        player->poseSkeleton();
        player->updateSkeleton();
        EXPECT_EQ(player->time(), 0.0f);
        EXPECT_EQ(player->status(), 0u);
    }
    EXPECT_EQ(noState.duration(), 0.0f);
    // The duration comes from the state's anim and is known without a skeleton, although the time
    // does not advance.
    EXPECT_EQ(noSkeleton.duration(), 1000.0f);
    expectNear(m_skeleton.bone(0).position(), {7.0f, 8.0f, 9.0f});
}

TEST(GsAnimStateList, StatesStayInPlacePastTheCapacity)
{
    GsAnimStateList list(2);
    GsAnimState* first = list.addState(nullptr, GsAnimState::hold());
    std::vector<GsAnimState*> states{first};
    for (int i = 1; i < 100; ++i)
        states.push_back(list.addState(nullptr, states.back()));
    ASSERT_EQ(list.count(), 100);
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_EQ(list.state(i), states[i]);
        EXPECT_EQ(states[i]->index(), i);
    }
    EXPECT_EQ(states[99]->nextState(), states[98]);
    EXPECT_EQ(first->nextState(), GsAnimState::hold());
    // An index equal to the count is already out of range and gives null.
    EXPECT_EQ(list.state(100), nullptr);
    EXPECT_NE(GsAnimState::hold(), GsAnimState::loop());
}

} // namespace

/*
 * Checks the life of a state, from first update through entering, running and leaving to release,
 * and how a parent drives its current, pending and parallel children. Recording states write each
 * hook they receive to a shared journal and answer from scripts. The tests update or draw the
 * root, then compare the journal word for word, so the order of hooks is part of what they fix.
 * States are made with new and handed over to their parent, which deletes them.
 */
#include "base/BcState.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace
{

// The hooks called, in order, as "State.hook" words.
class Journal
{
public:
    // Entries keep the order of the calls; states of the whole tree write to one journal, so the
    // order between parent and child shows as well.
    void add(const std::string& entry) { m_entries.push_back(entry); }
    // Everything since the last take, separated by spaces.
    std::string take()
    {
        std::string joined;
        for (const std::string& entry : m_entries)
            joined += (joined.empty() ? "" : " ") + entry;
        m_entries.clear();
        return joined;
    }

private:
    std::vector<std::string> m_entries;
};

// A state that records every hook and answers enter, run and leaveStep from scripts
// (1, 0 and 1 once a script runs out). `onRun` lets a test act from inside run().
class Recording : public BcState
{
public:
    // The journal is kept by reference and written to even by the destructor, so it must outlive
    // the state.
    Recording(Journal& journal, const char* name) : m_journal(journal) { setName(name); }
    ~Recording() override { m_journal.add(std::string("~") + name().c_str()); }

    std::deque<int32_t> enterResults;
    std::deque<int32_t> runResults;
    std::deque<int32_t> leaveResults;
    std::function<void()> onRun;

    // Lets a test change the name after construction, for the one test that checks the name in the
    // log.
    void rename(const char* name) { setName(name); }

protected:
    void onFirstUpdate() override { note("first"); }
    int32_t enter() override
    {
        note("enter");
        return next(enterResults, 1);
    }
    void onFirstRunningUpdate() override { note("firstRun"); }
    int32_t run() override
    {
        note("run");
        // Called before the script is read, so what onRun does takes effect ahead of this run's
        // result.
        if (onRun)
            onRun();
        return next(runResults, 0);
    }
    void onLeaveStart() override { note("leaveStart"); }
    int32_t leaveStep() override
    {
        note("leaveStep");
        return next(leaveResults, 1);
    }
    void onRelease() override { note("release"); }
    void preUpdate() override { note("pre"); }
    void renderStarting() override { note("drawStarting"); }
    void render() override { note("draw"); }
    void renderLeaving() override { note("drawLeaving"); }
    void onChildFirstUpdate() override { note("childFirst"); }
    void onChildLeft() override { note("childLeft"); }
    // The child's name is read here, so the child must still exist when its parent is told. The
    // slot kind is 0 for the current child and 1 for a parallel one.
    void onChildFinished(BcState* child, int32_t slotKind) override
    {
        note("finished(" + std::string(child->name().c_str()) + "," + std::to_string(slotKind) +
             ")");
    }

private:
    void note(const std::string& hook) { m_journal.add(std::string(name().c_str()) + "." + hook); }
    // Takes one answer per call, so {0, 1} answers 0, then 1, then the default from there on.
    static int32_t next(std::deque<int32_t>& script, int32_t otherwise)
    {
        if (script.empty())
            return otherwise;
        const int32_t value = script.front();
        script.pop_front();
        return value;
    }

    Journal& m_journal;
};

// One update of the root: the result it must return and the hooks it must call, in order.
struct Frame
{
    int32_t result;
    const char* hooks;
};

// Updates the root once per row and compares the result and the hooks called.
void expectFrames(Recording* root, Journal& journal, const std::vector<Frame>& frames)
{
    int number = 1;
    for (const Frame& frame : frames)
    {
        EXPECT_EQ(root->update(), frame.result) << "frame " << number;
        // take empties the journal, so each row lists only the hooks of its own update.
        EXPECT_EQ(journal.take(), frame.hooks) << "frame " << number;
        ++number;
    }
}

class BcStateTest : public testing::Test
{
protected:
    // The journal is still alive here, because members go after this body has run. root may be
    // null when a test has already deleted it.
    ~BcStateTest() override { BcState::destroy(root); }

    Recording* make(const char* name) { return new Recording(journal, name); }
    // Makes the root and brings it to running, with a fresh journal.
    void startRoot()
    {
        root = make("R");
        // With empty scripts enter answers 1 and run answers 0, so one update brings the root all
        // the way to running.
        root->update();
        journal.take();
    }

    Journal journal;
    Recording* root = nullptr;
};

TEST_F(BcStateTest, EnterRepeatsUntilItReturnsOne)
{
    root = make("R");
    // Three zeros hold the state in its starting stage for three updates. The fourth finds the
    // script empty, gets 1, and runs in that same update. The pre hook is not called in the first
    // one.
    root->enterResults = {0, 0, 0};
    expectFrames(root, journal,
                 {
                     {0, "R.first R.enter"},
                     {0, "R.pre R.enter"},
                     {0, "R.pre R.enter"},
                     {0, "R.pre R.enter R.firstRun R.run"},
                     {0, "R.pre R.run"},
                 });
    root->enterResults = {};
    EXPECT_EQ(root->stage(), BcState::kRunning);
}

TEST_F(BcStateTest, EnterResultIsPassedOn)
{
    root = make("R");
    // A result other than 0 or 1 becomes the result of update and does not end the starting stage,
    // so enter is called again in the next frame.
    root->enterResults = {7};
    expectFrames(root, journal, {{7, "R.first R.enter"}, {0, "R.pre R.enter R.firstRun R.run"}});
}

TEST_F(BcStateTest, ChildRunsThenLeavesAndIsDeleted)
{
    startRoot();
    Recording* a = make("A");
    // The second run answers 1, which makes A leave within that same update.
    a->runResults = {0, 1};
    root->onRun = [&]
    {
        // exchange hands A over once and sets the local pointer to null. Later runs of R,
        // including the one after A is deleted, then do nothing.
        if (a)
            root->changeState(std::exchange(a, nullptr), 0);
    };
    // R.run is missing from the second row because a current child holds it back, and returns in
    // the third once A has gone.
    expectFrames(root, journal,
                 {
                     {0, "R.pre R.run"}, // adopted as current at once, updated next frame
                     {0, "R.pre A.first R.childFirst A.enter A.firstRun A.run"},
                     {0, "R.pre A.pre A.run A.leaveStart A.leaveStep R.childLeft A.release "
                         "R.finished(A,0) ~A R.run"},
                 });
    EXPECT_EQ(root->currentChild(), nullptr);
}

TEST_F(BcStateTest, PendingChildWaitsForTheCurrentOneToLeave)
{
    startRoot();
    Recording* a = make("A");
    // One 0 makes A need two leave steps, so it still occupies the slot for a frame after B is
    // handed over.
    a->leaveResults = {0};
    root->changeState(a, 0);
    root->update();
    journal.take();

    Recording* b = make("B");
    root->changeState(b, 0);
    EXPECT_EQ(root->pendingChild(), b);
    // The hand-over itself moves A to leaving; its hooks follow in the next update.
    EXPECT_EQ(a->stage(), BcState::kLeaving);
    expectFrames(root, journal,
                 {
                     {0, "R.pre A.pre A.leaveStart A.leaveStep"},
                     {0, "R.pre A.pre A.leaveStep R.childLeft A.release R.finished(A,0) ~A "
                         "B.first R.childFirst B.enter B.firstRun B.run"},
                     {0, "R.pre B.pre B.run"},
                 });
    EXPECT_EQ(root->currentChild(), b);
}

TEST_F(BcStateTest, StageZeroKeepsTheFirstQueuedChildStageOneTheLatest)
{
    root = make("R");
    root->changeState(make("A"), 0);
    root->changeState(make("B"), 0);
    // Before the first update the queue has room for one child: A keeps the place and B is deleted
    // at once.
    EXPECT_EQ(journal.take(), "~B");
    EXPECT_STREQ(root->queuedChild()->name().c_str(), "A");
    // The queued child becomes current at the start and runs in the same frame.
    expectFrames(root, journal,
                 {{0, "R.first R.enter A.first R.childFirst A.enter A.firstRun A.run"}});

    root->changeState(make("C"), 0);
    root->changeState(make("D"), 0);
    // Once running, a later hand-over replaces the pending child instead. A is still current and
    // has only been asked to leave.
    EXPECT_EQ(journal.take(), "~C");
    EXPECT_STREQ(root->pendingChild()->name().c_str(), "D");
}

TEST_F(BcStateTest, LeaveRequestedBeforeTheStart)
{
    root = make("R");
    root->changeState(make("A"), 0);
    testing::internal::CaptureStdout();
    root->requestLeave();
    EXPECT_EQ(journal.take(), "~A"); // the queued child goes with the request
    // The state still gets its first update and enter, then leaves within the same call without
    // running, and update returns 1 to say it has finished.
    expectFrames(root, journal, {{1, "R.first R.enter R.leaveStart R.leaveStep R.release"}});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(root->isFinished());
    EXPECT_EQ(root->stage(), BcState::kLeft);
}

TEST_F(BcStateTest, OnlyARunningRootLogsItsLeave)
{
    startRoot();
    root->rename("OsTopState");
    Recording* a = make("A");
    root->changeState(a, 0);
    root->update();
    testing::internal::CaptureStdout();
    // A is running too, but it has a parent, so nothing is logged.
    a->requestLeave();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    root->requestLeave();
    root->requestLeave(); // leaving already: nothing more
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "outputDebugString: Leaving root state (OsTopState)\n\n");
}

TEST_F(BcStateTest, CurrentChildHoldsBackRunAndParallelsButNotTheirDrawing)
{
    startRoot();
    // P takes its slot now but gets no update while C is current, which is why no P hook appears
    // in the next two frames.
    root->changeParallelState(0, make("P"), 0);
    root->changeState(make("C"), 0);
    expectFrames(
        root, journal,
        {{0, "R.pre C.first R.childFirst C.enter C.firstRun C.run"}, {0, "R.pre C.pre C.run"}});
    root->renderPass();
    EXPECT_EQ(journal.take(), "R.draw C.draw"); // P has not had its first update

    root->currentChild()->requestLeave();
    // C's departure frees the rest of the same update: P starts and R runs again, without a frame
    // in between.
    expectFrames(root, journal,
                 {{0, "R.pre C.pre C.leaveStart C.leaveStep R.childLeft C.release "
                      "R.finished(C,0) ~C P.first R.childFirst P.enter P.firstRun P.run R.run"}});
    root->renderPass();
    EXPECT_EQ(journal.take(), "R.draw P.draw");
}

TEST_F(BcStateTest, ParallelChildrenStartFromTheQueueAndAreReplaced)
{
    root = make("R");
    root->changeParallelState(2, make("P"), 0);
    root->changeParallelState(2, make("Q"), 0);
    // A parallel slot follows the rule of the queued child before the start: the first one stays.
    EXPECT_EQ(journal.take(), "~Q");
    expectFrames(root, journal,
                 {{0, "R.first R.enter P.first R.childFirst P.enter P.firstRun P.run R.firstRun "
                      "R.run"}});

    // A new child for an occupied slot waits until the occupant has gone.
    root->changeParallelState(2, make("S"), 0);
    EXPECT_STREQ(root->pendingParallelChild(2)->name().c_str(), "S");
    expectFrames(root, journal,
                 {{0, "R.pre P.pre P.leaveStart P.leaveStep R.childLeft P.release "
                      "R.finished(P,1) ~P S.first R.childFirst S.enter S.firstRun S.run R.run"}});
    EXPECT_STREQ(root->parallelChild(2)->name().c_str(), "S");
}

TEST_F(BcStateTest, LeavingWaitsForEveryChild)
{
    startRoot();
    Recording* p = make("P");
    // Makes P take two leave steps, so that R can be seen waiting for it.
    p->leaveResults = {0};
    root->changeParallelState(5, p, 0);
    root->update();
    journal.take();

    root->runResults = {1};
    // R stops running as soon as its run answers 1, but its own leave hooks wait until P is gone.
    // The result stays 0 until the last row, where R finishes.
    expectFrames(root, journal,
                 {
                     {0, "R.pre P.pre P.run R.run"}, // leaving: the leave step's result
                     {0, "R.pre P.pre P.leaveStart P.leaveStep"},
                     {1, "R.pre P.pre P.leaveStep R.childLeft P.release R.finished(P,1) ~P "
                         "R.leaveStart R.leaveStep R.release"},
                 });
    EXPECT_TRUE(root->isFinished());
}

TEST_F(BcStateTest, DrawingFollowsTheStage)
{
    root = make("R");
    root->renderPass();
    EXPECT_EQ(journal.take(), ""); // nothing before the first update
    root->enterResults = {0};
    root->update();
    journal.take();
    root->renderPass();
    EXPECT_EQ(journal.take(), "R.drawStarting");

    root->update();
    Recording* c = make("C");
    // Two zeros let C survive the next two updates after the leave request, so both states can be
    // drawn while leaving. The third update removes C and finishes R.
    c->leaveResults = {0, 0};
    root->changeState(c, 0);
    root->update();
    root->requestLeave();
    root->update();
    journal.take();
    root->renderPass();
    EXPECT_EQ(journal.take(), "R.drawLeaving C.drawLeaving");

    root->update();
    root->update();
    EXPECT_EQ(root->stage(), BcState::kLeft);
    journal.take();
    root->renderPass();
    EXPECT_EQ(journal.take(), "");
}

TEST_F(BcStateTest, ReleasingAStateWithARunningChild)
{
    startRoot();
    Recording* t = make("T");
    root->changeState(t, 0);
    root->update();
    t->changeState(make("U"), 0);
    root->update();
    journal.take();
    // Release goes down the tree and deletion comes back up. Unlike a normal leave, the parent
    // hears that the child has finished before the child is released. exchange clears root so the
    // fixture does not destroy it twice.
    BcState::destroy(std::exchange(root, nullptr));
    EXPECT_EQ(journal.take(), "R.release R.finished(T,0) R.childLeft T.release T.finished(U,0) "
                              "T.childLeft U.release ~U ~T ~R");
}

TEST_F(BcStateTest, ChildrenHandedToALeavingStateOrABadSlotAreDeleted)
{
    startRoot();
    testing::internal::CaptureStdout();
    // Both 8 and -1 lie outside the slots. The parent has already been given the child, so it
    // deletes it rather than leave it without an owner.
    root->changeParallelState(8, make("X"), 0);
    root->changeParallelState(-1, make("Y"), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(journal.take(), "~X ~Y");
    Recording* c = make("C");
    // Keeps C for one more update, which holds the root in its leaving stage for the hand-overs
    // below.
    c->leaveResults = {0};
    root->changeState(c, 0);
    root->update();
    testing::internal::CaptureStdout();
    root->requestLeave();
    root->update();
    testing::internal::GetCapturedStdout();
    journal.take();
    ASSERT_EQ(root->stage(), BcState::kLeaving);
    root->changeState(make("Z"), 0);
    root->changeParallelState(0, make("W"), 0);
    // A leaving state takes on no new children and deletes them at once, for the current place as
    // well as for a parallel slot.
    EXPECT_EQ(journal.take(), "~Z ~W");
    EXPECT_EQ(root->parallelChild(0), nullptr);
}

TEST_F(BcStateTest, NullChildOnlyAsksTheOccupantToLeave)
{
    startRoot();
    Recording* c = make("C");
    Recording* p = make("P");
    root->changeState(c, 0);
    root->changeParallelState(1, p, 0);
    root->update();
    root->changeState(nullptr, 0);
    root->changeParallelState(1, nullptr, 0);
    EXPECT_EQ(c->stage(), BcState::kLeaving);
    // C, as current child, kept P from being updated, so the request is only noted for now.
    EXPECT_TRUE(p->isLeaveRequested()); // not started yet: it leaves right after its start
    EXPECT_EQ(root->pendingChild(), nullptr);
    EXPECT_EQ(root->stage(), BcState::kRunning);
}

TEST_F(BcStateTest, HoldFreezesTheChildLoopWhileThereIsACurrentChild)
{
    startRoot();
    // The second argument of 1 asks for the hold: C becomes current but is not updated, and as it
    // is current R does not run either.
    root->changeState(make("C"), 1);
    EXPECT_TRUE(root->isHeld());
    expectFrames(root, journal, {{0, "R.pre"}, {0, "R.pre"}});
    root->changeState(make("D"), 0); // the hold goes with the next hand-over
    EXPECT_FALSE(root->isHeld());
    // C was asked to leave before it started: it starts and leaves at once, and D follows.
    expectFrames(root, journal,
                 {{0, "R.pre C.first R.childFirst C.enter C.leaveStart C.leaveStep R.childLeft "
                      "C.release R.finished(C,0) ~C D.first R.childFirst D.enter D.firstRun "
                      "D.run"}});
}

TEST_F(BcStateTest, DeletingATreeWithoutReleaseFreesItsChildren)
{
    startRoot();
    root->changeState(make("C"), 0);
    root->update();
    root->changeState(make("D"), 0);
    root->changeParallelState(3, make("P"), 0);
    journal.take();
    // Plain delete instead of destroy: no release, finished or left hooks are called. ~R comes
    // first because the derived destructor logs before the base class frees the current child, the
    // pending one and the parallel one.
    delete std::exchange(root, nullptr);
    EXPECT_EQ(journal.take(), "~R ~C ~D ~P");
}

} // namespace

namespace
{

// Declares no class identity of its own, so it answers with the one it inherits.
class PlainState : public BcState
{
protected:
    int32_t run() override { return 0; }
};

class GameState : public BcState
{
    BC_DECLARE_CLASS(GameState, BcState)

protected:
    int32_t run() override { return 0; }
};

TEST(BcStateIdentity, StatesAnswerForTheirOwnChain)
{
    PlainState plain; // takes BcState's identity unchanged, as the root state does
    EXPECT_TRUE(plain.isExactly(BcState::staticClassId()));
    // BcState is the root of its own chain, so there is no parent to name and BcObject is not part
    // of it.
    EXPECT_EQ(plain.parentClassId(), nullptr);
    EXPECT_FALSE(plain.isKindOf(BcObject::staticClassId()));
    GameState game;
    EXPECT_EQ(game.parentClassId(), BcState::staticClassId());
    EXPECT_TRUE(game.isKindOf(BcState::staticClassId()));
    EXPECT_EQ(bcCast<GameState>(static_cast<BcState*>(&game)), &game);
    // plain is a BcState but not a GameState, so the downcast gives null instead of a wrongly
    // typed pointer.
    EXPECT_EQ(bcCast<GameState>(static_cast<BcState*>(&plain)), nullptr);
}

} // namespace

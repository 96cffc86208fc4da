#pragma once

#include "base/BcObject.h"
#include "base/BcString.h"

#include <cstdint>

// A state of the hierarchical state machine: the base of every screen and phase of the game.
//
// States form a tree. A state runs one current child (sequential sub-states) and up to eight
// parallel children beside it; children handed over early wait as queued (before the state
// starts) or pending (until the place is free). A state goes through four stages: not
// started, running, leaving and left. A leaving state waits until its children have left,
// then runs its own leaving steps. A parent owns its children and deletes each one right
// after the update in which it finished.
//
// While a state has a current child, its own run and its parallel children's updates wait;
// everything is still drawn, parents before children and parallel children before the
// current one. Main thread only.
class BcState : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(BcState)

public:
    enum Stage : int32_t
    {
        kNotStarted = 0,
        kRunning = 1,
        kLeaving = 2,
        kLeft = 3,
    };
    // The slot kind that onChildFinished reports.
    enum ChildSlot : int32_t
    {
        kCurrentSlot = 0,
        kParallelSlot = 1,
    };
    static constexpr int kParallelSlotCount = 8;

    BcState();
    // Frees what the state still owns. A state is normally deleted by its parent after its
    // release, when it owns nothing any more; the children of a tree torn down otherwise are
    // deleted here without their hooks.
    virtual ~BcState();
    BcState(const BcState&) = delete;
    BcState& operator=(const BcState&) = delete;

    // Hands a new current child to this state, which takes ownership. Before the start it is
    // queued (a second one is deleted, the first kept); while running it replaces the current
    // child once that one has left (the latest one wins); a leaving or left state deletes it.
    // A null child only asks the current child to leave. `hold` is kept as the hold flag.
    void changeState(BcState* child, int32_t hold);
    // The same for parallel slot 0 to 7. A slot out of range deletes the child.
    void changeParallelState(int32_t slot, BcState* child, int32_t hold);

    // The per-frame tick of the subtree: 0 while the state carries on, 1 once it has left;
    // before the start, what enter() returned.
    int32_t update();
    // The per-frame drawing of the subtree, after the updates.
    void renderPass();
    // Asks the state to leave (no effect once leaving). The running root logs it.
    void requestLeave();

    // Releases and deletes a state that has no parent: the engine core's root, and trees
    // that tests or tools build. Null is ignored.
    static void destroy(BcState* state);

    const BcString& name() const { return m_name; }
    int32_t stage() const { return m_stage; }
    BcState* parent() const { return m_parent; }
    BcState* currentChild() const { return m_current; }
    BcState* pendingChild() const { return m_pending; }
    BcState* queuedChild() const { return m_queued; }
    // Null for an empty or out-of-range slot.
    BcState* parallelChild(int32_t slot) const;
    BcState* pendingParallelChild(int32_t slot) const;
    BcState* queuedParallelChild(int32_t slot) const;
    bool isFinished() const { return hasFlag(kFinished); }
    bool isLeaveRequested() const { return hasFlag(kLeaveRequested); }
    bool isHeld() const { return hasFlag(kHold); }

protected:
    // The derived constructor names the state after its class.
    void setName(const char* name) { m_name.assign(name); }

    // Once, at the first update, before enter().
    virtual void onFirstUpdate() {}
    // Every update until it returns 1, which starts the state; any other value is what
    // update() returns, and the state tries again next frame.
    virtual int32_t enter() { return 1; }
    // Once, just before the first run().
    virtual void onFirstRunningUpdate() {}
    // The work of a frame while running; 1 means done and starts the leave.
    virtual int32_t run() = 0;
    // Once, when the children are gone and the state's own leaving begins.
    virtual void onLeaveStart() {}
    // Every update while leaving, once the children are gone; non-zero completes the leave.
    virtual int32_t leaveStep() { return 1; }
    // Once, when the leave completes or the state is released without completing it.
    virtual void onRelease() {}
    // At the start of every update from the second on, until release.
    virtual void preUpdate() {}
    // Drawing while not started (after the first update), while running and while leaving.
    virtual void renderStarting() {}
    virtual void render() {}
    virtual void renderLeaving() {}
    // Parent notifications: a child had its first update; a child completed its leave or was
    // released; a finished child is about to be deleted (slot kind kCurrentSlot or
    // kParallelSlot).
    virtual void onChildFirstUpdate() {}
    virtual void onChildLeft() {}
    virtual void onChildFinished(BcState* /*child*/, int32_t /*slotKind*/) {}

private:
    enum Flag : uint32_t
    {
        kFirstUpdatePending = 1u << 0,
        kFirstRunPending = 1u << 1,
        kLeaveHookPending = 1u << 2,
        kReleasePending = 1u << 3,
        kHold = 1u << 4,
        kLeaveRequested = 1u << 5,
        kFinished = 1u << 6,
    };

    bool hasFlag(uint32_t flag) const { return (m_flags & flag) != 0; }
    void setFlag(uint32_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    bool hasHadFirstUpdate() const { return !hasFlag(kFirstUpdatePending); }

    int32_t start();
    int32_t runChildLoop();
    bool stepCurrentChild();
    int32_t runOwnFrame();
    void updateParallelChildren();
    int32_t updateLeaving();
    bool childrenLeft();
    bool isChildless() const;
    void raiseStage(int32_t stage);
    void askChildrenToLeave();
    void clearPending();
    void release();
    void deleteChild(BcState* child);
    void adopt(BcState* child);
    void queueChild(BcState* child);
    void queueParallelChild(int32_t slot, BcState* child);
    void renderChildren();

    BcString m_name;
    int32_t m_stage = kNotStarted;
    BcState* m_parent = nullptr;
    BcState* m_current = nullptr;
    BcState* m_parallel[kParallelSlotCount] = {};
    BcState* m_pending = nullptr;
    BcState* m_pendingParallel[kParallelSlotCount] = {};
    BcState* m_queued = nullptr;
    BcState* m_queuedParallel[kParallelSlotCount] = {};
    uint32_t m_flags = 0;
};

/*
 * Drives a tree of states one frame at a time. update() first tries to start the state, then runs
 * the children and, with no current child, the state's own run(), and last does the leaving steps,
 * so one call can pass through several stages. Children move from a queued or pending place to the
 * active one, and takeFrom empties a place before the state in it is released or deleted. A
 * request to leave spreads from parent to children, and the parent then keeps updating them until
 * they have finished.
 */
#include "base/BcState.h"

#include "base/BcLog.h"

#include <utility>

namespace
{

bool isValidSlot(int32_t slot)
{
    return slot >= 0 && slot < BcState::kParallelSlotCount;
}

// Takes the state out of its place, so that hooks run during its deletion never see it.
BcState* takeFrom(BcState*& place)
{
    return std::exchange(place, nullptr);
}

} // namespace

// The four flags mark one-time hooks that are still due; the code that calls a hook clears its
// flag afterwards.
BcState::BcState()
    : m_flags(kFirstUpdatePending | kFirstRunPending | kLeaveHookPending | kReleasePending)
{
}

BcState::~BcState()
{
    delete takeFrom(m_current);
    delete takeFrom(m_pending);
    delete takeFrom(m_queued);
    for (int slot = 0; slot < kParallelSlotCount; ++slot)
    {
        delete takeFrom(m_parallel[slot]);
        delete takeFrom(m_pendingParallel[slot]);
        delete takeFrom(m_queuedParallel[slot]);
    }
}

void BcState::destroy(BcState* state)
{
    if (!state)
        return;
    // Release must come first: it runs the hooks down the tree, while the destructor here calls
    // none.
    state->release();
    delete state;
}

BcState* BcState::parallelChild(int32_t slot) const
{
    return isValidSlot(slot) ? m_parallel[slot] : nullptr;
}

BcState* BcState::pendingParallelChild(int32_t slot) const
{
    return isValidSlot(slot) ? m_pendingParallel[slot] : nullptr;
}

BcState* BcState::queuedParallelChild(int32_t slot) const
{
    return isValidSlot(slot) ? m_queuedParallel[slot] : nullptr;
}

// ---- Adoption

void BcState::adopt(BcState* child)
{
    child->m_parent = this;
}

void BcState::queueChild(BcState* child)
{
    if (m_queued)
    {
        // It never ran: no release.
        delete child;
        return;
    }
    adopt(child);
    m_queued = child;
}

void BcState::queueParallelChild(int32_t slot, BcState* child)
{
    if (m_queuedParallel[slot])
    {
        delete child;
        return;
    }
    adopt(child);
    m_queuedParallel[slot] = child;
}

void BcState::changeState(BcState* child, int32_t hold)
{
    if (!child)
    {
        if (m_current)
            m_current->requestLeave();
        // The return skips setFlag() below, so a null child leaves the hold flag as it was.
        return;
    }
    if (m_stage == kNotStarted)
        queueChild(child);
    else if (m_stage == kRunning && m_current)
    {
        // The current child keeps its place until stepCurrentChild() finds it finished, since it
        // still needs updates to get through its leaving steps.
        m_current->requestLeave();
        deleteChild(takeFrom(m_pending));
        adopt(child);
        m_pending = child;
    }
    else if (m_stage == kRunning)
    {
        adopt(child);
        m_current = child;
    }
    else
    {
        // A leaving or left state adopts nothing; the child was handed over, so it goes.
        delete child;
        return;
    }
    setFlag(kHold, hold != 0);
}

void BcState::changeParallelState(int32_t slot, BcState* child, int32_t hold)
{
    if (!isValidSlot(slot))
    {
        logMessage("State %s: parallel slot %d does not exist", m_name.c_str(), slot);
        delete child;
        return;
    }
    if (!child)
    {
        if (m_parallel[slot])
            m_parallel[slot]->requestLeave();
        return;
    }
    if (m_stage == kNotStarted)
        queueParallelChild(slot, child);
    else if (m_stage == kRunning && m_parallel[slot])
    {
        m_parallel[slot]->requestLeave();
        deleteChild(takeFrom(m_pendingParallel[slot]));
        adopt(child);
        m_pendingParallel[slot] = child;
    }
    else if (m_stage == kRunning)
    {
        adopt(child);
        m_parallel[slot] = child;
    }
    else
    {
        delete child;
        return;
    }
    setFlag(kHold, hold != 0);
}

// ---- The update

int32_t BcState::update()
{
    // kFirstUpdatePending is still set in the first update, so preUpdate() begins with the second,
    // even if enter() has not yet returned 1.
    if (hasFlag(kReleasePending) && hasHadFirstUpdate())
        preUpdate();
    int32_t startResult = 0;
    if (m_stage == kNotStarted)
        startResult = start();
    // This also runs for a leaving state, because its children need updates to finish their own
    // leaving.
    const int32_t runResult = runChildLoop();
    int32_t leaveResult = 0;
    // Tested after the child loop, so a state whose run() just returned 1 begins to leave in the
    // same update. Without children and with the default leaveStep() it passes from kRunning
    // through kLeaving to kLeft here, and update() returns 1.
    if (m_stage == kLeaving)
        leaveResult = updateLeaving();
    if (m_stage == kLeft && isChildless())
        setFlag(kFinished, true);

    // The result belongs to the stage reached by now: if run() returned 1 but leaveStep() returned
    // 0, the caller gets 0.
    switch (m_stage)
    {
    case kNotStarted:
        return startResult;
    case kRunning:
        return runResult;
    case kLeaving:
        return leaveResult;
    default:
        return 1;
    }
}

int32_t BcState::start()
{
    if (hasFlag(kFirstUpdatePending))
    {
        onFirstUpdate();
        if (m_parent)
            m_parent->onChildFirstUpdate();
        setFlag(kFirstUpdatePending, false);
    }
    const int32_t result = enter();
    if (result != 1)
        return result;
    // A leave requested before the start takes effect only here, so enter() still has to return 1
    // first. The queued children are then dropped without having run.
    if (hasFlag(kLeaveRequested))
    {
        clearPending();
        raiseStage(kLeaving);
        return 1;
    }
    // The stage must change before the queued children move in: changeParallelState() would queue
    // them again for a state not started.
    m_stage = kRunning;
    m_current = takeFrom(m_queued);
    for (int32_t slot = 0; slot < kParallelSlotCount; ++slot)
        if (BcState* child = takeFrom(m_queuedParallel[slot]))
            changeParallelState(slot, child, 0);
    return 1;
}

int32_t BcState::runChildLoop()
{
    // With the hold flag a current child freezes this state's whole child loop.
    if (hasFlag(kHold) && m_current)
        return 0;
    int32_t runResult = 0;
    // If this step moves a pending child in, m_current is set again, so the parallel updates and
    // the state's own run() wait in this frame too.
    bool repeat = stepCurrentChild();
    updateParallelChildren();
    if (m_stage == kRunning && !m_current)
        runResult = runOwnFrame();
    // A pending child that moved in gets its first update in this same frame.
    while (repeat)
        repeat = stepCurrentChild();
    return runResult;
}

// Updates the current child, deletes it once finished and moves a pending child in.
// True when a child moved in and should be updated in this frame.
bool BcState::stepCurrentChild()
{
    if (m_current)
    {
        m_current->update();
        if (!m_current->isFinished())
            return false;
        // The hook runs while the finished child still holds the place. A changeState() call from
        // it therefore fills m_pending, and the successor moves in just below.
        onChildFinished(m_current, kCurrentSlot);
        deleteChild(takeFrom(m_current));
    }
    if (!m_pending)
        return false;
    m_current = takeFrom(m_pending);
    return !hasFlag(kHold);
}

int32_t BcState::runOwnFrame()
{
    if (hasFlag(kFirstRunPending))
    {
        onFirstRunningUpdate();
        setFlag(kFirstRunPending, false);
    }
    const int32_t result = run();
    // run() may have called requestLeave() itself, and then the stage is already kLeaving.
    if (result == 1 && m_stage < kLeaving)
        raiseStage(kLeaving);
    return result;
}

// Goes over the slots until a pass moves no pending child in. `updated` limits a child to one
// update per frame; a child that moves in clears the mark of its slot, so the next pass updates
// it. While a current child runs, updates are skipped, but finished children are still deleted and
// pending ones still take their places.
void BcState::updateParallelChildren()
{
    // Parallel children wait while a current child runs.
    const bool mayUpdate = m_current == nullptr;
    bool updated[kParallelSlotCount] = {};
    bool repeat = true;
    while (repeat)
    {
        repeat = false;
        for (int32_t slot = 0; slot < kParallelSlotCount; ++slot)
        {
            if (m_parallel[slot] && !updated[slot])
            {
                if (mayUpdate)
                    m_parallel[slot]->update();
                updated[slot] = true;
            }
            if (m_parallel[slot] && m_parallel[slot]->isFinished())
            {
                // The hook gets the slot kind and not the slot number, so it has to tell parallel
                // children apart by the pointer.
                onChildFinished(m_parallel[slot], kParallelSlot);
                deleteChild(takeFrom(m_parallel[slot]));
            }
            if (m_pendingParallel[slot] && !m_parallel[slot])
            {
                m_parallel[slot] = takeFrom(m_pendingParallel[slot]);
                updated[slot] = false;
                repeat = true;
            }
        }
    }
}

// ---- Leaving

int32_t BcState::updateLeaving()
{
    // A run() that returns 1 raises the stage without clearing the waiting places, so that is done
    // here.
    clearPending();
    if (!childrenLeft())
        return 0;
    int32_t result = 0;
    if (hasHadFirstUpdate())
    {
        if (hasFlag(kLeaveHookPending))
        {
            onLeaveStart();
            setFlag(kLeaveHookPending, false);
        }
        result = leaveStep();
        if (result == 0)
            return 0;
    }
    // The stage is kLeft before the hooks below run, so a child they hand over is deleted by
    // changeState().
    m_stage = kLeft;
    if (m_parent)
        m_parent->onChildLeft();
    if (!hasHadFirstUpdate())
        setFlag(kReleasePending, false);
    else if (hasFlag(kReleasePending))
    {
        onRelease();
        // With the flag cleared, the release() that precedes deletion does not repeat
        // onChildLeft() and onRelease().
        setFlag(kReleasePending, false);
    }
    return result;
}

// A current child is asked again in each update; parallel children are only waited for, as they
// were asked when the leave began.
bool BcState::childrenLeft()
{
    if (m_current)
    {
        m_current->requestLeave();
        return false;
    }
    for (BcState* child : m_parallel)
        if (child)
            return false;
    return true;
}

bool BcState::isChildless() const
{
    if (m_current)
        return false;
    for (BcState* child : m_parallel)
        if (child)
            return false;
    return true;
}

// The stage only moves up here, and a repeated kLeaving does not ask the children again.
void BcState::raiseStage(int32_t stage)
{
    if (stage <= m_stage)
        return;
    m_stage = stage;
    if (stage == kLeaving)
        askChildrenToLeave();
}

void BcState::askChildrenToLeave()
{
    if (m_current)
        m_current->requestLeave();
    for (BcState* child : m_parallel)
        if (child)
            child->requestLeave();
}

void BcState::requestLeave()
{
    if (m_stage >= kLeaving)
        return;
    clearPending();
    if (m_stage == kRunning)
    {
        askChildrenToLeave();
        if (!m_parent)
        {
            BcString line;
            line.format("Leaving root state (%s)\n", m_name.c_str());
            outputDebugString(line.c_str());
        }
        m_stage = kLeaving;
    }
    setFlag(kLeaveRequested, true);
}

// ---- Release and deletion

void BcState::clearPending()
{
    deleteChild(takeFrom(m_pending));
    deleteChild(takeFrom(m_queued));
    for (int32_t slot = 0; slot < kParallelSlotCount; ++slot)
    {
        deleteChild(takeFrom(m_pendingParallel[slot]));
        deleteChild(takeFrom(m_queuedParallel[slot]));
    }
}

// Tears the subtree down from the top: this state's own hooks run before its children are
// released.
void BcState::release()
{
    if (hasHadFirstUpdate() && hasFlag(kReleasePending))
    {
        if (m_parent)
            m_parent->onChildLeft();
        onRelease();
        setFlag(kReleasePending, false);
    }
    if (m_current)
        onChildFinished(m_current, kCurrentSlot);
    // Cleared after the hooks above, because they may still hand over children, and those must go
    // as well.
    clearPending();
    deleteChild(takeFrom(m_current));
    for (BcState*& child : m_parallel)
        deleteChild(takeFrom(child));
}

void BcState::deleteChild(BcState* child)
{
    // A state never deletes itself.
    if (!child || child == this)
        return;
    // release() calls back through the child's parent pointer, so this state must still be alive
    // here.
    child->release();
    delete child;
}

// ---- Drawing

void BcState::renderPass()
{
    switch (m_stage)
    {
    case kNotStarted:
        if (hasHadFirstUpdate())
            renderStarting();
        break;
    case kRunning:
        render();
        renderChildren();
        break;
    case kLeaving:
        renderLeaving();
        renderChildren();
        break;
    default:
        break;
    }
}

// Only children that hold an active place are drawn; queued and pending ones are skipped.
void BcState::renderChildren()
{
    for (BcState* child : m_parallel)
        if (child)
            child->renderPass();
    if (m_current)
        m_current->renderPass();
}

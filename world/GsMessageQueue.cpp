/*
 * Keeps a target's waiting messages in order, with a second list for repeat messages that have had
 * their turn. Repeats move to that list when popped and return to the front on request. Messages
 * are bare pointers owned elsewhere, so an owner must take them out before deleting them; the
 * poster list covers the reverse case, when the target goes first.
 */
#include "world/GsMessageQueue.h"

#include "world/GsMessage.h"
#include "world/GsMessageBatchRunner.h"
#include "world/GsMessageRegistry.h"

#include <algorithm>

void GsMessageQueue::popFront()
{
    typename BcList<GsMessage*>::Node* node = m_queue.head();
    if (!node)
        return;
    GsMessage* message = node->value;
    if (message && message->isRepeat())
        m_repeats.append(message);
    BcList<GsMessage*>::Iterator it(node);
    m_queue.erase(it);
}

void GsMessageQueue::cancelRepeat()
{
    // The cancel message itself stays at the head; taking it off is left to the caller.
    GsMessage* cancel = head();
    if (!cancel)
        return;
    for (BcList<GsMessage*>::Iterator it = m_repeats.begin(); !it.atEnd(); ++it)
    {
        if (cancel->matches(**it))
        {
            // The iterator is not used after the erase, and a second equal repeat stays listed.
            m_repeats.erase(it);
            return;
        }
    }
}

void GsMessageQueue::requeueRepeats()
{
    // Tail first keeps the order: repeats A, B before a queue holding C give B C, then A B C.
    while (BcList<GsMessage*>::Node* tail = m_repeats.tail())
    {
        m_queue.prepend(tail->value);
        BcList<GsMessage*>::Iterator it(tail);
        m_repeats.erase(it);
    }
}

void GsMessageQueue::removeMessage(GsMessage* message)
{
    m_queue.remove(message);
    m_repeats.remove(message);
}

void GsMessageQueue::clear()
{
    m_queue.clear();
    m_repeats.clear();
}

// The target must already report that it is being destroyed; otherwise releasePayload would clear
// these lists during the walk and delete an owned target again.
void GsMessageQueue::destroy()
{
    // Every runner with a message here still names the dying target, not only the head's.
    for (BcList<GsMessage*>* list : {&m_queue, &m_repeats})
        for (BcList<GsMessage*>::Iterator it = list->begin(); !it.atEnd(); ++it)
            if (*it)
                (*it)->releasePayload();
    clear();
    // Runners whose messages had already left the queue (another runner's release empties
    // it) still name the target.
    std::vector<GsMessageBatchRunner*> posters;
    posters.swap(m_posters);
    for (GsMessageBatchRunner* runner : posters)
        runner->target = nullptr;
}

void GsMessageQueue::addPoster(GsMessageBatchRunner* runner)
{
    if (std::find(m_posters.begin(), m_posters.end(), runner) == m_posters.end())
        m_posters.push_back(runner);
}

void GsMessageQueue::removePoster(GsMessageBatchRunner* runner)
{
    m_posters.erase(std::remove(m_posters.begin(), m_posters.end(), runner), m_posters.end());
}

int batchSyncCondition(const GsMessageQueue& queue)
{
    // From two messages on there is a head, so it can be used below without a null test.
    if (queue.count() < 2)
        return 1;
    return queue.head()->name() == GsMessageRegistry::instance()->messageName("batchsync") ? 1 : 0;
}

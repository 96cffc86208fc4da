#pragma once

#include "base/BcList.h"

#include <cstdint>
#include <vector>

class GsMessage;
class GsMessageBatchRunner;

// A message target's queue and its repeat list. Neither owns the messages.
class GsMessageQueue
{
public:
    GsMessageQueue() = default;
    ~GsMessageQueue() = default;
    GsMessageQueue(const GsMessageQueue&) = delete;
    GsMessageQueue& operator=(const GsMessageQueue&) = delete;

    // The runners that posted here and still name this queue's target: the target's death
    // detaches every one of them, also when their messages left the queue meanwhile.
    void addPoster(GsMessageBatchRunner* runner);
    void removePoster(GsMessageBatchRunner* runner);
    const std::vector<GsMessageBatchRunner*>& posters() const { return m_posters; }

    int32_t count() const { return m_queue.count(); }
    GsMessage* head() const { return m_queue.head() ? m_queue.head()->value : nullptr; }
    const BcList<GsMessage*>& messages() const { return m_queue; }
    const BcList<GsMessage*>& repeats() const { return m_repeats; }

    void append(GsMessage* message) { m_queue.append(message); }
    void prepend(GsMessage* message) { m_queue.prepend(message); }
    // Takes the head off; a repeat message moves to the tail of the repeat list.
    void popFront();
    // Drops the first repeat that the head message matches.
    void cancelRepeat();
    // Brings the repeat list back to the front of the queue, in its order.
    void requeueRepeats();
    // Takes every entry of the message out of both lists.
    void removeMessage(GsMessage* message);
    // Empties both lists.
    void clear();
    // For the dying owner: detaches the runner of every message still listed (so no
    // runner keeps the dying target), then empties both lists.
    void destroy();

private:
    BcList<GsMessage*> m_queue;
    BcList<GsMessage*> m_repeats;
    std::vector<GsMessageBatchRunner*> m_posters;
};

// 1 when the queue holds fewer than 2 messages or its head is "batchsync".
int batchSyncCondition(const GsMessageQueue& queue);

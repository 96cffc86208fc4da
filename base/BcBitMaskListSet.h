#pragma once

#include "base/BcList.h"

#include <cstdint>
#include <unordered_map>

// Object pointers kept in a few lists, addressed together by a bit mask (bit i selects
// list i; bits at or above the list count are ignored). Members may leave while their owner
// walks the set: during a walk a removal only blanks the entry (null), and the blanks are
// purged when the walk ends. The set does not own the objects. Main thread only.
//
// Each list keeps, beside its nodes, an index from object to its first node and number of
// occurrences, so that removing a member and testing membership cost a lookup, not a walk
// of the list (thousands of dispatch scripts may finish in one frame). The lists are only
// read from outside, so the index cannot go stale.
template <class T> class BcBitMaskListSet
{
public:
    using List = BcList<T*>;

    explicit BcBitMaskListSet(uint32_t listCount);
    ~BcBitMaskListSet();
    BcBitMaskListSet(const BcBitMaskListSet&) = delete;
    BcBitMaskListSet& operator=(const BcBitMaskListSet&) = delete;

    // Appends the object to every selected list (twice added, twice stored). Returns the
    // list count.
    uint32_t add(T* object, uint32_t mask);
    // Takes one occurrence out of every selected list, or blanks it while iterating; a list
    // without the object is skipped. Returns the list count.
    uint32_t remove(T* object, uint32_t mask);
    // Mode 1: in all selected lists; mode 0: in any. Any other mode, and the end of the
    // lists, answer for the last selected list; no list selected gives 0.
    int contains(T* object, uint32_t mask, int mode) const;
    int listContains(T* object, uint32_t list) const;
    // Drops the blanked entries of every list that has some.
    void purgeRemoved();
    void clearAll();

    uint32_t listCount() const { return m_listCount; }
    const List& list(uint32_t index) const { return m_lists[index]; }
    int32_t removedFlag(uint32_t index) const { return m_removedFlags[index]; }

    // The owner's walk over list 0: calls visit(member) for every entry that is not blank,
    // members added meanwhile included; removals made meanwhile are purged at the end.
    template <class Visit> void walk(Visit&& visit);

    // Non-zero while the owner walks the set (set and cleared by the owner, or by walk()).
    int32_t iterating = 0;

private:
    using Node = typename List::Node;
    // The first node holding the object (in list order) and how many nodes hold it.
    struct Entry
    {
        Node* first = nullptr;
        uint32_t count = 0;
    };
    using Index = std::unordered_map<const T*, Entry>;

    // Takes the first occurrence out of the list's index and returns its node (null when the
    // list does not hold the object); a further occurrence becomes the first.
    Node* takeFirst(uint32_t list, T* object);

    List* m_lists;
    Index* m_index;
    int32_t* m_removedFlags;
    uint32_t m_listCount;
};

template <class T>
BcBitMaskListSet<T>::BcBitMaskListSet(uint32_t listCount)
    : m_lists(new List[listCount]), m_index(new Index[listCount]),
      m_removedFlags(new int32_t[listCount]()), m_listCount(listCount)
{
}

template <class T> BcBitMaskListSet<T>::~BcBitMaskListSet()
{
    delete[] m_lists;
    delete[] m_index;
    delete[] m_removedFlags;
}

template <class T> uint32_t BcBitMaskListSet<T>::add(T* object, uint32_t mask)
{
    for (uint32_t i = 0; i < m_listCount; ++i, mask >>= 1)
        if (mask & 1)
        {
            Node* node = m_lists[i].append(object).node();
            // A blank is never looked up (purging drops it), so null is not indexed.
            if (!object)
                continue;
            Entry& entry = m_index[i][object];
            if (entry.count++ == 0)
                entry.first = node;
        }
    return m_listCount;
}

template <class T> typename BcBitMaskListSet<T>::Node* BcBitMaskListSet<T>::takeFirst(uint32_t list, T* object)
{
    if (!object)
        return m_lists[list].find(object).node();
    Index& index = m_index[list];
    const auto found = index.find(object);
    if (found == index.end())
        return nullptr;
    Entry& entry = found->second;
    Node* node = entry.first;
    if (--entry.count == 0)
        index.erase(found);
    else
    {
        // Members are only appended, so the next occurrence lies after this one.
        Node* next = node->next;
        while (next->value != object)
            next = next->next;
        entry.first = next;
    }
    return node;
}

template <class T> uint32_t BcBitMaskListSet<T>::remove(T* object, uint32_t mask)
{
    for (uint32_t i = 0; i < m_listCount; ++i, mask >>= 1)
    {
        if (!(mask & 1))
            continue;
        typename List::Iterator found(takeFirst(i, object));
        if (found.atEnd())
            continue;
        if (iterating)
        {
            // The node stays linked so that a walk standing on it can still step on.
            *found = nullptr;
            m_removedFlags[i] = 1;
        }
        else
            m_lists[i].erase(found);
    }
    return m_listCount;
}

template <class T> int BcBitMaskListSet<T>::contains(T* object, uint32_t mask, int mode) const
{
    int result = 0;
    for (uint32_t i = 0; i < m_listCount; ++i, mask >>= 1)
    {
        if (!(mask & 1))
            continue;
        result = listContains(object, i);
        if (mode == 1 && !result)
            return 0;
        if (mode == 0 && result)
            return 1;
    }
    return result;
}

template <class T> int BcBitMaskListSet<T>::listContains(T* object, uint32_t list) const
{
    if (list >= m_listCount)
        return 0;
    if (!object)
        return m_lists[list].find(object).atEnd() ? 0 : 1;
    return m_index[list].count(object) != 0 ? 1 : 0;
}

template <class T> void BcBitMaskListSet<T>::purgeRemoved()
{
    for (uint32_t i = 0; i < m_listCount; ++i)
    {
        if (!m_removedFlags[i])
            continue;
        m_lists[i].remove(nullptr);
        m_removedFlags[i] = 0;
    }
}

template <class T> void BcBitMaskListSet<T>::clearAll()
{
    for (uint32_t i = 0; i < m_listCount; ++i)
    {
        m_lists[i].clear();
        m_index[i].clear();
        m_removedFlags[i] = 0;
    }
}

template <class T> template <class Visit> void BcBitMaskListSet<T>::walk(Visit&& visit)
{
    if (m_listCount == 0)
        return;
    // A walk started from inside another leaves the purge to the outer one, whose
    // position may stand on a blanked node.
    const int32_t outer = iterating;
    iterating = 1;
    for (typename List::Node* node = m_lists[0].head(); node; node = node->next)
        if (node->value)
            visit(node->value);
    iterating = outer;
    if (!outer)
        purgeRemoved();
}

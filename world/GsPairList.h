#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The pairs of a set of members, newest first, as the collision broad phase and the proximity
// set keep them. A pair record (GsPairRecord) is also listed in each of its two members'
// links, and knows its places there. Released records are kept and reused, so that members
// moving each frame do not allocate once warm. Main thread only.
template <class Pair>
class GsPairList
{
public:
    GsPairList() = default;
    GsPairList(const GsPairList&) = delete;
    GsPairList& operator=(const GsPairList&) = delete;

    // A new pair of `first` and `second` at the head of the list, appended to each one's
    // links.
    Pair* link(auto* first, auto* second, std::vector<Pair*>& firstLinks,
               std::vector<Pair*>& secondLinks)
    {
        Pair* pair = allocate();
        pair->first = first;
        pair->second = second;
        pair->previous = nullptr;
        pair->next = m_head;
        if (m_head)
            m_head->previous = pair;
        m_head = pair;
        ++m_count;
        pair->firstSlot = static_cast<uint32_t>(firstLinks.size());
        firstLinks.push_back(pair);
        pair->secondSlot = static_cast<uint32_t>(secondLinks.size());
        secondLinks.push_back(pair);
        return pair;
    }

    // Takes the pair out of the list and keeps its record for reuse; its places in the
    // members' links are the caller's to clear.
    void release(Pair* pair)
    {
        if (pair->previous)
            pair->previous->next = pair->next;
        else
            m_head = pair->next;
        if (pair->next)
            pair->next->previous = pair->previous;
        *pair = Pair();
        --m_count;
        m_free.push_back(pair);
    }

    // Clears the pair's place in `member`'s links. Holes at the end go at once, the others once
    // there are more than eight and they are half of the links: the links keep the order the
    // pairs were made in, at a constant cost per removal.
    static void unlink(const void* member, Pair* pair, std::vector<Pair*>& links, uint32_t& holes)
    {
        links[pair->first == member ? pair->firstSlot : pair->secondSlot] = nullptr;
        ++holes;
        while (!links.empty() && !links.back())
        {
            links.pop_back();
            --holes;
        }
        if (holes > 8 && holes * 2 > links.size())
            compact(member, links, holes);
    }

    // Squeezes the holes out of `member`'s links, telling each pair its new place.
    static void compact(const void* member, std::vector<Pair*>& links, uint32_t& holes)
    {
        if (holes == 0)
            return;
        std::size_t kept = 0;
        for (Pair* pair : links)
        {
            if (!pair)
                continue;
            (pair->first == member ? pair->firstSlot : pair->secondSlot) =
                static_cast<uint32_t>(kept);
            links[kept++] = pair;
        }
        links.resize(kept);
        holes = 0;
    }

    // The newest pair (null when none); Pair::next walks on to older ones.
    Pair* first() const { return m_head; }
    std::size_t count() const { return m_count; }

private:
    Pair* allocate()
    {
        if (m_free.empty())
        {
            m_store.push_back(std::make_unique<Pair>());
            return m_store.back().get();
        }
        Pair* pair = m_free.back();
        m_free.pop_back();
        return pair;
    }

    Pair* m_head = nullptr;
    std::size_t m_count = 0;
    std::vector<std::unique_ptr<Pair>> m_store;
    std::vector<Pair*> m_free;
};

#pragma once

#include "world/GsCollisionBoxTree.h"
#include "world/GsPairList.h"
#include "world/GsPairRecord.h"
#include "world/GsSweepAndPruneMember.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Members and every pair of them whose boxes overlap (bounds included) and that accept each
// other, kept in the pair list newest first. A member added pairs with the members whose
// boxes its box overlaps, met in the order of their boxes' x minimums (of equal ones the later
// added first), as if its box's end points had been swept up each axis from the low end.
//
// The members' boxes are kept in trees of bounding boxes, one tree for each pairing group
// (pairGroup), and a member added asks only the trees of the groups it may pair with
// (groupsPair): adding costs the logarithm of the members and the members it finds there,
// not the whole set, and members that can never pair cost each other nothing. Each member
// knows its slot and each pair its places in its two members' links, so removing a member
// costs its own pairs. Owners that move a member remove and add it again. Main thread only.
class GsSweepAndPrune
{
public:
    // `first` is the member whose adding made the pair.
    using Pair = GsPairRecord<GsSweepAndPruneMember>;

    GsSweepAndPrune() = default;
    // Members still in the set are let go (they may join another set).
    virtual ~GsSweepAndPrune();
    GsSweepAndPrune(const GsSweepAndPrune&) = delete;
    GsSweepAndPrune& operator=(const GsSweepAndPrune&) = delete;

    // A member already in the set is left as it is; one in another set is refused (logged).
    void add(GsSweepAndPruneMember* member);
    // Drops the member and every pair holding it; a stranger is ignored.
    void remove(GsSweepAndPruneMember* member);
    void removeAll();

    bool contains(const GsSweepAndPruneMember* member) const
    {
        return member && member->m_set == this;
    }
    int32_t memberCount() const { return static_cast<int32_t>(m_memberCount); }
    int32_t pairCount() const { return static_cast<int32_t>(m_pairs.count()); }
    // The newest pair (null when none); Pair::next walks on to older ones.
    const Pair* firstPair() const { return m_pairs.first(); }

protected:
    // The pairing group of a member. A member added is offered only the members of the groups
    // that groupsPair accepts for it; it must accept no member of the others (acceptsPair).
    // Here every member is in one group.
    virtual int32_t pairGroup(const GsSweepAndPruneMember& member) const;
    virtual bool groupsPair(const GsSweepAndPruneMember& member, int32_t group) const;

    // Calls visit(other) for every member paired with `member`, newest pair first (the order
    // of the pair list); nothing for a member outside the set.
    template <class Visit> void walkPartners(const GsSweepAndPruneMember* member, Visit&& visit) const
    {
        if (!contains(member))
            return;
        const std::vector<Pair*>& links = m_slots[static_cast<std::size_t>(member->m_slot)].links;
        for (auto it = links.rbegin(); it != links.rend(); ++it)
            if (*it)
                visit((*it)->other(member));
    }

private:
    // A member's record; records of removed members are reused.
    struct Slot
    {
        GsSweepAndPruneMember* member = nullptr;
        // Counts the adds: of members whose boxes start at the same x, the later added is met
        // first.
        uint64_t sequence = 0;
        float minimumX = 0.0f;
        std::size_t group = 0;
        int32_t leaf = GsCollisionBoxTree::kNone;
        // The member's pairs in the order made, with holes where pairs left.
        std::vector<Pair*> links;
        uint32_t holes = 0;
    };
    struct Group
    {
        int32_t id = 0;
        GsCollisionBoxTree tree;
    };

    std::size_t groupIndex(int32_t id);
    // Finds the members the new slot's member pairs with, in the order its sweep would meet
    // them, into m_found.
    void collectPartners(const Slot& slot);
    void linkPair(GsSweepAndPruneMember* first, GsSweepAndPruneMember* second);
    void unlinkFrom(GsSweepAndPruneMember* member, Pair* pair);
    Slot& slotOf(const GsSweepAndPruneMember* member)
    {
        return m_slots[static_cast<std::size_t>(member->m_slot)];
    }

    std::vector<Slot> m_slots;
    std::vector<int32_t> m_freeSlots;
    std::size_t m_memberCount = 0;
    uint64_t m_sequence = 0;
    // Few: the groups members were ever added in.
    std::vector<std::unique_ptr<Group>> m_groups;
    GsPairList<Pair> m_pairs;
    std::vector<GsSweepAndPruneMember*> m_found;
};

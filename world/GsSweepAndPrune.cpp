/*
 * Keeps the overlapping pairs of a changing set of members. Adding takes a slot, queries the box
 * trees of the groups that may pair, filters and sorts the finds in m_found, and links them in
 * that order. Removing undoes the links on the partners' side, then frees the slot for reuse. A
 * member's m_set and m_slot tie it to its slot and must change together with it.
 */
#include "world/GsSweepAndPrune.h"

#include "base/BcBox.h"
#include "base/BcLog.h"

#include <algorithm>
#include <cmath>
#include <limits>

GsSweepAndPrune::~GsSweepAndPrune()
{
    for (Slot& slot : m_slots)
        if (slot.member)
        {
            // Without this the member's destructor would call remove on a set that is gone.
            slot.member->m_set = nullptr;
            slot.member->m_slot = -1;
        }
}

int32_t GsSweepAndPrune::pairGroup(const GsSweepAndPruneMember&) const
{
    return 0;
}

bool GsSweepAndPrune::groupsPair(const GsSweepAndPruneMember&, int32_t) const
{
    return true;
}

std::size_t GsSweepAndPrune::groupIndex(int32_t id)
{
    for (std::size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i]->id == id)
            return i;
    // Groups are created on first use and never erased, so the index kept in a slot stays valid.
    m_groups.push_back(std::make_unique<Group>());
    m_groups.back()->id = id;
    return m_groups.size() - 1;
}

void GsSweepAndPrune::add(GsSweepAndPruneMember* member)
{
    if (!member || member->m_set == this)
        return;
    if (member->m_set)
    {
        logError("GsSweepAndPrune: a member of another set is not added\n");
        return;
    }
    int32_t index;
    if (m_freeSlots.empty())
    {
        index = static_cast<int32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    else
    {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    }
    member->m_set = this;
    member->m_slot = index;
    ++m_memberCount;

    // Taken only now, because growing m_slots above may move the slots.
    Slot& slot = m_slots[static_cast<std::size_t>(index)];
    const BcBox& box = member->box();
    slot.member = member;
    slot.sequence = ++m_sequence;
    // A minimum that is no number sorts after every other (such a box pairs with nothing).
    slot.minimumX = std::isnan(box.minimum().x) ? std::numeric_limits<float>::infinity()
                                                : box.minimum().x;
    slot.group = groupIndex(pairGroup(*member));
    // The partners are found before the box enters its own tree, and linked once the slot is
    // complete.
    collectPartners(slot);
    slot.leaf = m_groups[slot.group]->tree.insert(member, box);
    for (GsSweepAndPruneMember* other : m_found)
        linkPair(member, other);
}

void GsSweepAndPrune::collectPartners(const Slot& slot)
{
    GsSweepAndPruneMember* member = slot.member;
    const BcBox& box = member->box();
    m_found.clear();
    for (const std::unique_ptr<Group>& group : m_groups)
        if (groupsPair(*member, group->id))
            group->tree.query(box, m_found);
    // The trees give candidates only; the exact overlap test and the member's own acceptsPair
    // decide. Only the added member is asked, not the other one.
    const auto rejected = [&](const GsSweepAndPruneMember* other)
    { return other == member || !box.overlaps(other->box()) || !member->acceptsPair(*other); };
    m_found.erase(std::remove_if(m_found.begin(), m_found.end(), rejected), m_found.end());
    // The order in which the member's maximum, swept up the x axis from the low end, would
    // pass their minimums: ascending, and of equal ones the later added first (each end
    // point placed stops before those of its own coordinate and kind).
    std::sort(m_found.begin(), m_found.end(),
              [this](const GsSweepAndPruneMember* a, const GsSweepAndPruneMember* b)
              {
                  // Minimums 2, 1 and 1 with sequences 5, 6 and 7 give the order 7, 6, 5.
                  const Slot& p = slotOf(a);
                  const Slot& q = slotOf(b);
                  if (p.minimumX != q.minimumX)
                      return p.minimumX < q.minimumX;
                  return p.sequence > q.sequence;
              });
}

void GsSweepAndPrune::remove(GsSweepAndPruneMember* member)
{
    if (!contains(member))
        return;
    Slot& slot = slotOf(member);
    for (Pair* pair : slot.links)
    {
        if (!pair)
            continue;
        // Only the partner's links are touched here, so the loop over this slot's links stays
        // valid. The pair must be unlinked before it is released.
        unlinkFrom(pair->other(member), pair);
        m_pairs.release(pair);
    }
    slot.links.clear();
    slot.holes = 0;
    m_groups[slot.group]->tree.remove(slot.leaf);
    slot.leaf = GsCollisionBoxTree::kNone;
    slot.member = nullptr;
    // The slot number has to be saved before m_slot is reset below.
    m_freeSlots.push_back(member->m_slot);
    member->m_set = nullptr;
    member->m_slot = -1;
    --m_memberCount;
}

void GsSweepAndPrune::removeAll()
{
    // Removing keeps the size of m_slots, so this loop may go on while slots are emptied.
    for (Slot& slot : m_slots)
        if (slot.member)
            remove(slot.member);
}

void GsSweepAndPrune::linkPair(GsSweepAndPruneMember* first, GsSweepAndPruneMember* second)
{
    m_pairs.link(first, second, slotOf(first).links, slotOf(second).links);
}

void GsSweepAndPrune::unlinkFrom(GsSweepAndPruneMember* member, Pair* pair)
{
    Slot& slot = slotOf(member);
    GsPairList<Pair>::unlink(member, pair, slot.links, slot.holes);
}

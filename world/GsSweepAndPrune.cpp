#include "world/GsSweepAndPrune.h"

#include "base/BcBox.h"
#include "world/GsSweepAndPruneMember.h"

#include <algorithm>
#include <functional>

namespace
{

float axisOf(const BcVector3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

} // namespace

GsSweepAndPrune::PairKey GsSweepAndPrune::pairKey(const GsSweepAndPruneMember* a,
                                                  const GsSweepAndPruneMember* b)
{
    if (std::less<const GsSweepAndPruneMember*>()(b, a))
        std::swap(a, b);
    return {a, b};
}

std::size_t GsSweepAndPrune::PairKeyHash::operator()(const PairKey& key) const
{
    const size_t low = std::hash<const void*>()(key.first);
    const size_t high = std::hash<const void*>()(key.second);
    return low * 0x9E3779B97F4A7C15ull ^ (high + (low << 6) + (low >> 2));
}

bool GsSweepAndPrune::contains(const GsSweepAndPruneMember* member) const
{
    return std::find(m_members.begin(), m_members.end(), member) != m_members.end();
}

void GsSweepAndPrune::add(GsSweepAndPruneMember* member)
{
    if (!member || contains(member))
        return;
    m_members.push_back(member);
    const BcBox& box = member->box();

    for (int axis = 0; axis < 3; ++axis)
    {
        std::vector<EndPoint>& points = m_axes[axis];
        // Each end point moves up from the low end past every end point that is smaller, or
        // equal with a smaller kind (a minimum stays before a maximum of equal coordinate).
        auto place = [&](float coordinate, int32_t kind) {
            const auto at = std::lower_bound(
                points.begin(), points.end(), EndPoint{coordinate, kind, nullptr},
                [](const EndPoint& a, const EndPoint& b) {
                    return a.coordinate < b.coordinate ||
                           (a.coordinate == b.coordinate && a.kind < b.kind);
                });
            const auto index = at - points.begin();
            points.insert(at, EndPoint{coordinate, kind, member});
            return index;
        };
        place(axisOf(box.minimum(), axis), 0);
        const auto maxIndex = place(axisOf(box.maximum(), axis), 1);

        // The maximum passed the minimum of every end point below it: each such member
        // starts to overlap on this axis and becomes a pair when the whole boxes overlap.
        // (The minimum only passes maxima of members it cannot overlap, and a new member
        // has no pair to lose.) Boxes that overlap do so on every axis, so the other two
        // axes would only queue the pairs of the x axis again.
        if (axis != 0)
            continue;
        for (auto i = decltype(maxIndex){0}; i < maxIndex; ++i)
        {
            const EndPoint& passed = points[i];
            if (passed.kind != 0 || passed.member == member)
                continue;
            if (box.overlaps(passed.member->box()) && member->acceptsPair(*passed.member))
                m_pendingAdditions.push_back(Pair{member, passed.member});
        }
    }

    // One record a pair, though every overlapping axis queued it.
    for (const Pair& pair : m_pendingAdditions)
        if (m_pairKeys.insert(pairKey(pair.first, pair.second)).second)
            m_pairs.push_back(pair);
    m_pendingAdditions.clear();
}

void GsSweepAndPrune::remove(GsSweepAndPruneMember* member)
{
    const auto found = std::find(m_members.begin(), m_members.end(), member);
    if (found == m_members.end())
        return;
    m_members.erase(found);
    for (std::vector<EndPoint>& points : m_axes)
        std::erase_if(points, [member](const EndPoint& p) { return p.member == member; });
    std::erase_if(m_pairs, [&](const Pair& pair) {
        if (pair.first != member && pair.second != member)
            return false;
        m_pairKeys.erase(pairKey(pair.first, pair.second));
        return true;
    });
}

void GsSweepAndPrune::removeAll()
{
    while (!m_members.empty())
        remove(m_members.back());
}

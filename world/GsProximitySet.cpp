#include "world/GsProximitySet.h"

#include "world/GsProximityMember.h"

#include <cstdint>

void GsProximitySet::addItem(GsProximityMember* member)
{
    add(member);
}

void GsProximitySet::removeItem(GsProximityMember* member)
{
    remove(member);
}

namespace
{
// The group of members that are not proximity members; no flag word takes it.
constexpr int32_t kOtherMembers = INT32_MIN;
} // namespace

int32_t GsProximitySet::pairGroup(const GsSweepAndPruneMember& member) const
{
    const auto* proximity = dynamic_cast<const GsProximityMember*>(&member);
    if (!proximity)
        return kOtherMembers;
    // A member whose flag word happens to equal that group shares it: groupsPair reads only
    // flag words, so the groups a member is offered still hold every member it accepts.
    return proximity->flags;
}

bool GsProximitySet::groupsPair(const GsSweepAndPruneMember& member, int32_t group) const
{
    const auto* proximity = dynamic_cast<const GsProximityMember*>(&member);
    if (!proximity)
        return true;
    // As GsProximityMember::acceptsPair reads the other member's flag word.
    return proximity->flags == GsProximityMember::kLit ? group == GsProximityMember::kLight
                                                      : group == GsProximityMember::kLit;
}

void GsProximitySet::findNearest(const GsProximityMember* query, uint32_t mask, int32_t count,
                                 std::vector<void*>& results)
{
    if (count <= 0 || !query)
        return;
    if (count > kMaxNearest)
        count = kMaxNearest;
    results.clear();

    float distances[kMaxNearest];
    const BcSphere querySphere = query->boundingSphere();
    // The query's own pairs, in the order of the pair list.
    walkPartners(query, [&](const GsSweepAndPruneMember* other) {
        const auto* candidate = dynamic_cast<const GsProximityMember*>(other);
        if (!candidate || (candidate->typeBits & mask) == 0)
            return;
        const float distance = querySphere.gapTo(candidate->boundingSphere());

        auto filled = static_cast<int32_t>(results.size());
        if (filled == count)
        {
            // Full: only a nearer candidate replaces the farthest entry.
            if (!(distance < distances[filled - 1]))
                return;
            results.pop_back();
            --filled;
        }
        int32_t at = filled;
        while (at > 0 && distances[at - 1] > distance)
        {
            distances[at] = distances[at - 1];
            --at;
        }
        distances[at] = distance;
        results.insert(results.begin() + at, candidate->owner());
    });
}

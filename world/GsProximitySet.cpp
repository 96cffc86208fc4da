#include "world/GsProximitySet.h"

#include "world/GsProximityMember.h"

void GsProximitySet::addItem(GsProximityMember* member)
{
    add(member);
}

void GsProximitySet::removeItem(GsProximityMember* member)
{
    remove(member);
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
    for (int32_t i = 0; i < pairCount(); ++i)
    {
        const Pair& pair = pairAt(i);
        const GsSweepAndPruneMember* other = nullptr;
        if (pair.first == query)
            other = pair.second;
        else if (pair.second == query)
            other = pair.first;
        else
            continue;
        const auto* candidate = dynamic_cast<const GsProximityMember*>(other);
        if (!candidate || (candidate->typeBits & mask) == 0)
            continue;
        const float distance = querySphere.gapTo(candidate->boundingSphere());

        auto filled = static_cast<int32_t>(results.size());
        if (filled == count)
        {
            // Full: only a nearer candidate replaces the farthest entry.
            if (!(distance < distances[filled - 1]))
                continue;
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
    }
}

#pragma once

#include "base/BcSingletonObject.h"
#include "world/GsSweepAndPrune.h"

#include <cstdint>
#include <vector>

class GsProximityMember;

// The sweep-and-prune set that pairs dynamic lights with the things they may light.
// Lights enter with addItem, lit things with add; moving members are removed and added
// again by their owners. Emptied by every level unload.
class GsProximitySet : public GsSweepAndPrune, public BcSingletonObject<GsProximitySet>
{
    BC_DECLARE_CLASS(GsProximitySet, BcSingletonObject<GsProximitySet>)

public:
    static constexpr int32_t kMaxNearest = 32;

    void addItem(GsProximityMember* member);
    void removeItem(GsProximityMember* member);

    // The owners of at most `count` (up to 32) members paired with `query` whose type bits
    // meet `mask`, nearest first by the gap between their bounding spheres. Count 0 leaves
    // `results` as it was.
    void findNearest(const GsProximityMember* query, uint32_t mask, int32_t count,
                     std::vector<void*>& results);

protected:
    // Lights and lit things are kept apart by their flag words: a lit thing added looks only
    // among the lights, a light only among the lit things. Members of other kinds form a
    // group of their own and may pair with every group.
    int32_t pairGroup(const GsSweepAndPruneMember& member) const override;
    bool groupsPair(const GsSweepAndPruneMember& member, int32_t group) const override;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

class GsSweepAndPruneMember;

// Members sorted by the end points of their boxes along x, y and z. Adding a member walks
// its end points into place; every pair of members whose boxes overlap (bounds included)
// and that accept each other is kept in the pair list, newest first. Main thread only.
class GsSweepAndPrune
{
public:
    struct Pair
    {
        GsSweepAndPruneMember* first;
        GsSweepAndPruneMember* second;
    };

    GsSweepAndPrune() = default;
    virtual ~GsSweepAndPrune() = default;
    GsSweepAndPrune(const GsSweepAndPrune&) = delete;
    GsSweepAndPrune& operator=(const GsSweepAndPrune&) = delete;

    // A member already in the set is left as it is.
    void add(GsSweepAndPruneMember* member);
    // Drops the member's end points and every pair holding it; a stranger is ignored.
    void remove(GsSweepAndPruneMember* member);
    void removeAll();

    bool contains(const GsSweepAndPruneMember* member) const;
    int32_t memberCount() const { return static_cast<int32_t>(m_members.size()); }
    int32_t pairCount() const { return static_cast<int32_t>(m_pairs.size()); }
    // Pair i counted from the newest.
    const Pair& pairAt(int32_t index) const { return m_pairs[m_pairs.size() - 1 - index]; }

protected:
    struct EndPoint
    {
        float coordinate;
        int32_t kind; // 0 minimum, 1 maximum
        GsSweepAndPruneMember* member;
    };

    using PairKey = std::pair<const GsSweepAndPruneMember*, const GsSweepAndPruneMember*>;
    struct PairKeyHash
    {
        std::size_t operator()(const PairKey& key) const;
    };
    // The two members in address order, so that either order names the pair.
    static PairKey pairKey(const GsSweepAndPruneMember* a, const GsSweepAndPruneMember* b);

    // Newest last, so that adding is cheap; members and pairs are walked from the back.
    std::vector<GsSweepAndPruneMember*> m_members;
    std::vector<EndPoint> m_axes[3];
    std::vector<Pair> m_pairs;
    std::unordered_set<PairKey, PairKeyHash> m_pairKeys;
    std::vector<Pair> m_pendingAdditions;
};

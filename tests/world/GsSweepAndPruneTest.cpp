#include "world/GsProximityMember.h"
#include "world/GsProximitySet.h"
#include "world/GsSweepAndPrune.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

BcBox span(float low, float high)
{
    return BcBox(BcVector3(low, -1.0f, -1.0f), BcVector3(high, 1.0f, 1.0f));
}

// A set whose members' partners can be read as the set keeps them.
class OpenSet : public GsSweepAndPrune
{
public:
    std::vector<const GsSweepAndPruneMember*> partners(const GsSweepAndPruneMember* member) const
    {
        std::vector<const GsSweepAndPruneMember*> found;
        walkPartners(member, [&](const GsSweepAndPruneMember* other) { found.push_back(other); });
        return found;
    }
    // The partners read off the pair list, newest pair first.
    std::vector<const GsSweepAndPruneMember*> listed(const GsSweepAndPruneMember* member) const
    {
        std::vector<const GsSweepAndPruneMember*> found;
        for (const Pair* pair = firstPair(); pair; pair = pair->next)
            if (pair->first == member || pair->second == member)
                found.push_back(pair->other(member));
        return found;
    }
};

std::vector<std::unique_ptr<GsSweepAndPruneMember>> members(const std::vector<BcBox>& boxes)
{
    std::vector<std::unique_ptr<GsSweepAndPruneMember>> made;
    for (const BcBox& box : boxes)
    {
        made.push_back(std::make_unique<GsSweepAndPruneMember>());
        made.back()->setBox(box);
    }
    return made;
}

// A member added pairs with those it overlaps in the order its box's maximum, swept up the
// x axis, passes their minimums: ascending x minimum, of equal ones the later added first.
// The pair list holds the newest first.
TEST(GsSweepAndPrune, PairsAreMadeInTheOrderTheSweepMeetsTheMinimums)
{
    OpenSet set;
    // Minimums 5, 1, 3, 3 (the second 3 added later), -0 and +0 (equal coordinates).
    auto held = members({span(5, 6), span(1, 6), span(3, 6), span(3, 6), span(-0.0f, 6),
                         span(0.0f, 6)});
    for (auto& m : held)
        set.add(m.get());
    GsSweepAndPruneMember sweeper;
    sweeper.setBox(span(0, 10));
    set.add(&sweeper);
    // Met in order: +0, -0 (later added first), 1, 3 (later), 3, 5; newest pair first.
    const std::vector<const GsSweepAndPruneMember*> expected = {
        held[0].get(), held[2].get(), held[3].get(), held[1].get(), held[4].get(),
        held[5].get()};
    std::vector<const GsSweepAndPruneMember*> newest;
    for (const GsSweepAndPrune::Pair* pair = set.firstPair(); newest.size() < expected.size();
         pair = pair->next)
    {
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(pair->first, &sweeper);
        newest.push_back(pair->second);
    }
    EXPECT_EQ(newest, expected);
    EXPECT_EQ(set.partners(&sweeper), expected);
}

// Each member keeps its pairs in the order made; removals leave holes that are closed up
// later. However many come and go, a member's partners read in the pair list's order.
TEST(GsSweepAndPrune, AMembersPartnersFollowThePairListThroughRemovals)
{
    OpenSet set;
    GsSweepAndPruneMember hub;
    hub.setBox(span(0, 1000));
    set.add(&hub);
    std::mt19937 random(3);
    std::vector<std::unique_ptr<GsSweepAndPruneMember>> around;
    for (int round = 0; round < 40; ++round)
    {
        for (int i = 0; i < 25; ++i)
        {
            around.push_back(std::make_unique<GsSweepAndPruneMember>());
            const float x = static_cast<float>(random() % 2000);
            around.back()->setBox(span(x, x + 5));
            set.add(around.back().get());
        }
        for (int i = 0; i < 20; ++i)
        {
            const std::size_t gone = random() % around.size();
            set.remove(around[gone].get());
            around.erase(around.begin() + static_cast<std::ptrdiff_t>(gone));
        }
        ASSERT_EQ(set.partners(&hub), set.listed(&hub)) << round;
        for (const auto& m : around)
            ASSERT_EQ(set.partners(m.get()), set.listed(m.get())) << round;
    }
    const int32_t pairs = set.pairCount();
    const auto hubPairs = static_cast<int32_t>(set.partners(&hub).size());
    set.remove(&hub);
    EXPECT_EQ(set.pairCount(), pairs - hubPairs);
    EXPECT_TRUE(set.partners(&hub).empty());
}

// A member knows the set that holds it: it is in one set at a time, a copy is in none, it
// leaves its set when destroyed, and a set destroyed first lets its members go.
TEST(GsSweepAndPrune, AMemberBelongsToOneSetAndLeavesItWhenDestroyed)
{
    auto first = std::make_unique<OpenSet>();
    OpenSet second;
    GsSweepAndPruneMember a;
    a.setBox(span(0, 2));
    first->add(&a);
    second.add(&a);
    EXPECT_TRUE(first->contains(&a));
    EXPECT_FALSE(second.contains(&a));
    EXPECT_EQ(second.memberCount(), 0);

    const GsSweepAndPruneMember copy(a);
    EXPECT_FALSE(first->contains(&copy));
    {
        auto dying = std::make_unique<GsSweepAndPruneMember>(a);
        first->add(dying.get());
        ASSERT_EQ(first->pairCount(), 1);
    }
    EXPECT_EQ(first->memberCount(), 1);
    EXPECT_EQ(first->pairCount(), 0);
    EXPECT_TRUE(first->partners(&a).empty());

    first.reset();
    second.add(&a);
    EXPECT_TRUE(second.contains(&a));
    EXPECT_EQ(second.memberCount(), 1);
}

// Lights and lit things are looked for apart, and a member added is offered only the kinds
// its own pairing test takes: which of two overlapping members came second decides, as
// when the second one's test alone is asked.
TEST(GsProximitySetGroups, TheMemberAddedSecondDecidesThePair)
{
    constexpr int32_t kPlain = -1; // not a proximity member
    constexpr int32_t kOther = 5;  // a flag word that is neither
    const struct
    {
        int32_t first;
        int32_t second;
        int pairs;
    } cases[] = {
        {GsProximityMember::kLit, GsProximityMember::kLight, 1},
        {GsProximityMember::kLight, GsProximityMember::kLit, 1},
        {GsProximityMember::kLit, GsProximityMember::kLit, 0},
        {GsProximityMember::kLight, GsProximityMember::kLight, 0},
        {GsProximityMember::kLit, kPlain, 1},
        {kPlain, GsProximityMember::kLit, 0},
        {kPlain, kPlain, 1},
        {GsProximityMember::kLit, kOther, 1},
        {kOther, GsProximityMember::kLit, 0},
        {GsProximityMember::kLight, kOther, 0},
        {kOther, kOther, 0},
    };
    const auto make = [](int32_t kind) -> std::unique_ptr<GsSweepAndPruneMember>
    {
        if (kind == kPlain)
            return std::make_unique<GsSweepAndPruneMember>();
        return std::make_unique<GsProximityMember>(nullptr, kind);
    };
    GsProximitySet* set = GsProximitySet::instance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        auto first = make(c.first);
        auto second = make(c.second);
        first->setBox(span(0, 2));
        second->setBox(span(1, 3));
        set->add(first.get());
        set->add(second.get());
        EXPECT_EQ(set->pairCount(), c.pairs);
        set->removeAll();
        EXPECT_EQ(set->pairCount(), 0);
    }
    GsProximitySet::destroyInstance();
}

} // namespace

/*
 * Tests BcBitMaskListSet, a group of linked lists of pointers in which bit n of a mask selects
 * list n. While iterating is nonzero, remove only blanks a node and raises its list's removedFlag,
 * so that a walk in progress keeps its place; purgeRemoved takes the blanks out afterwards. A walk
 * ends with iterating back at 0 and the blanks purged. Some tests set iterating by hand to look at
 * the state in between.
 */
#include "base/BcBitMaskListSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// The object stored in the lists. onVisit lets a test change the set in the middle of a walk; it
// may be empty, and calling an empty std::function throws, so a walk over such members has to
// check first.
struct Member
{
    std::string name;
    std::function<void()> onVisit;
};

using Set = BcBitMaskListSet<Member>;

TEST(BcBitMaskListSet, RemoveWhileIdleFreesTheNode)
{
    Set set(1);
    Member a{"a", {}}, b{"b", {}};
    EXPECT_EQ(set.add(&a, 1), 1u);
    set.add(&b, 1);
    EXPECT_EQ(set.remove(&a, 1), 1u);
    EXPECT_EQ(set.list(0).count(), 1);
    EXPECT_EQ(set.list(0).head()->value, &b);
}

TEST(BcBitMaskListSet, RemoveWhileIteratingBlanksThenPurges)
{
    Set set(1);
    Member a{"a", {}}, b{"b", {}};
    set.add(&a, 1);
    set.add(&b, 1);
    set.iterating = 1;
    set.remove(&a, 1);
    // The node is still linked, only its value is gone, so the count stays at 2 until the purge.
    EXPECT_EQ(set.list(0).count(), 2);
    EXPECT_EQ(set.list(0).head()->value, nullptr);
    EXPECT_EQ(set.removedFlag(0), 1);
    set.iterating = 0;
    set.purgeRemoved();
    EXPECT_EQ(set.list(0).count(), 1);
    EXPECT_EQ(set.list(0).head()->value, &b);
    EXPECT_EQ(set.removedFlag(0), 0);
}

TEST(BcBitMaskListSet, RemovingAnAbsentObjectSkipsThatList)
{
    Set set(2);
    Member a{"a", {}}, b{"b", {}};
    set.add(&a, 1);
    set.add(&b, 2);
    set.remove(&a, 3); // a is not in list 1
    EXPECT_EQ(set.list(0).count(), 0);
    EXPECT_EQ(set.list(1).count(), 1);
    // By now a is in neither list, so this remove must raise no flag: a flag stands for blanks
    // waiting to be purged.
    set.iterating = 1;
    set.remove(&a, 3);
    EXPECT_EQ(set.removedFlag(0), 0);
    EXPECT_EQ(set.removedFlag(1), 0);
    EXPECT_EQ(set.list(1).head()->value, &b);
}

TEST(BcBitMaskListSet, WalkSkipsRemovedAndVisitsAdded)
{
    Set set(1);
    std::string visited;
    Member a{"a", {}}, b{"b", {}}, c{"c", {}}, d{"d", {}};
    a.onVisit = [&]
    {
        set.remove(&b, 1);
        set.add(&d, 1);
    };
    c.onVisit = [&] { set.remove(&c, 1); }; // a member leaving during its own call
    for (Member* m : {&a, &b, &c})
        set.add(m, 1);
    set.walk(
        [&](Member* m)
        {
            visited += m->name;
            if (m->onVisit)
                m->onVisit();
        });
    // While a is visited, b is blanked before its turn and d is appended; c blanks itself during
    // its own call; the walk then still reaches d at the end.
    EXPECT_EQ(visited, "acd");
    EXPECT_EQ(set.iterating, 0);
    EXPECT_EQ(set.list(0).count(), 2); // a and d; the blanks are purged
    EXPECT_EQ(set.contains(&b, 1, 0), 0);
}

TEST(BcBitMaskListSet, ContainsModes)
{
    Set set(2);
    Member a{"a", {}};
    set.add(&a, 1);
    // a is in list 0 only. With mask 3, mode 0 is content with one matching list, while modes 1
    // and 2 want it in both. Mask 0 gives 0 in the modes tried.
    const struct
    {
        uint32_t mask;
        int mode;
        int result;
    } cases[] = {{0, 0, 0}, {0, 1, 0}, {3, 1, 0}, {3, 0, 1}, {3, 2, 0}, {1, 2, 1}, {1, 1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(set.contains(&a, c.mask, c.mode), c.result) << c.mask << " " << c.mode;
    EXPECT_EQ(set.listContains(&a, 0), 1);
    EXPECT_EQ(set.listContains(&a, 1), 0);
}

TEST(BcBitMaskListSet, MaskBitsAboveTheListCountAreIgnored)
{
    Set set(1);
    Member a{"a", {}};
    // 6 is binary 110 and selects only lists 1 and 2, which do not exist; 7 adds bit 0 and so
    // reaches list 0.
    set.add(&a, 6);
    EXPECT_EQ(set.list(0).count(), 0);
    set.add(&a, 7);
    EXPECT_EQ(set.list(0).count(), 1);
    set.add(&a, 1); // duplicates are stored; each remove takes one
    set.remove(&a, 1);
    EXPECT_EQ(set.list(0).count(), 1);
    set.clearAll();
    EXPECT_EQ(set.list(0).count(), 0);

    Set none(0);
    EXPECT_EQ(none.add(&a, 0xFFFFFFFFu), 0u);
    EXPECT_EQ(none.remove(&a, 0xFFFFFFFFu), 0u);
    none.walk([](Member*) { FAIL(); });
}

// The names of the list's entries in order, "-" for a blank.
std::string names(const Set& set, uint32_t list)
{
    std::string out;
    for (auto* node = set.list(list).head(); node; node = node->next)
        out += node->value ? node->value->name : "-";
    return out;
}

TEST(BcBitMaskListSet, EachRemoveTakesTheFirstOccurrenceLeftInListOrder)
{
    Set set(2);
    Member a{"a", {}}, b{"b", {}}, c{"c", {}};
    for (Member* m : {&a, &b, &a, &c, &a})
        set.add(m, 3);
    set.remove(&a, 1);
    EXPECT_EQ(names(set, 0), "baca");
    EXPECT_EQ(names(set, 1), "abaca");
    set.iterating = 1;
    // Both lists lose their first remaining a, at different places: "baca" becomes "b-ca" and
    // "abaca" becomes "-baca". The next remove passes over the blank and takes the last a of list
    // 0.
    set.remove(&a, 3);
    EXPECT_EQ(names(set, 0), "b-ca");
    EXPECT_EQ(names(set, 1), "-baca");
    set.remove(&a, 1);
    EXPECT_EQ(names(set, 0), "b-c-");
    EXPECT_EQ(set.contains(&a, 1, 0), 0);
    EXPECT_EQ(set.contains(&a, 2, 0), 1);
    set.remove(&a, 1); // none left in list 0: nothing changes
    EXPECT_EQ(names(set, 0), "b-c-");
    set.iterating = 0;
    set.purgeRemoved();
    EXPECT_EQ(names(set, 0), "bc");
    EXPECT_EQ(names(set, 1), "baca");
    // Added again after the others, it is taken from its new place.
    set.add(&b, 1);
    set.remove(&b, 1);
    EXPECT_EQ(names(set, 0), "cb");
    set.clearAll();
    EXPECT_EQ(set.contains(&c, 3, 0), 0);
    // After clearAll the same object must go in and out again as if new, with no trace of its
    // earlier entry.
    set.add(&c, 1);
    set.remove(&c, 1);
    EXPECT_EQ(set.list(0).count(), 0);
}

TEST(BcBitMaskListSet, ManyMembersLeavingInOneWalkAreAllPurged)
{
    Set set(1);
    // The vector is never resized after this, since the set and the callbacks keep pointers to its
    // elements.
    std::vector<Member> members(5000, Member{"m", {}});
    for (std::size_t i = 0; i < members.size(); ++i)
    {
        Member* self = &members[i];
        // Every member leaves during its own call, as finishing scripts do; every third one
        // also takes the member after it out before it is called.
        self->onVisit = [&set, self, &members, i]
        {
            set.remove(self, 1);
            if (i % 3 == 0 && i + 1 < members.size())
                set.remove(&members[i + 1], 1);
        };
        set.add(self, 1);
    }
    std::size_t visited = 0;
    set.walk(
        [&](Member* m)
        {
            ++visited;
            m->onVisit();
        });
    std::size_t takenEarly = 0; // the members after one whose index is a multiple of 3
    // Member 0 takes out 1, member 3 takes out 4, and so on up to 4998 and 4999. That makes 1667
    // taken early and 3333 visited. The removed indices are never multiples of 3, so each remover
    // does get its call.
    for (std::size_t i = 1; i < members.size(); ++i)
        takenEarly += (i - 1) % 3 == 0 ? 1 : 0;
    EXPECT_EQ(visited, members.size() - takenEarly);
    EXPECT_EQ(set.list(0).count(), 0);
    EXPECT_EQ(set.removedFlag(0), 0);
    for (Member& m : members)
        EXPECT_EQ(set.listContains(&m, 0), 0);
}

} // namespace

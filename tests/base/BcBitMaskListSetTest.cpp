#include "base/BcBitMaskListSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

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

} // namespace

/*
 * Interning gives one entry per text whatever its case, so these tests compare entry addresses
 * instead of characters. A handle made from a pool refers to the entry for its text, so handle
 * equality follows from the same rule.
 */
#include "base/BcStringPool.h"
#include "base/BcPooledString.h"

#include <gtest/gtest.h>

namespace
{

TEST(BcStringPool, InternKeepsTheFirstSpellingAndIgnoresCase)
{
    BcStringPool pool;
    const BcString* fire = pool.intern("Fire");
    EXPECT_EQ(pool.intern("FIRE"), fire);
    EXPECT_STREQ(fire->c_str(), "Fire");
    EXPECT_NE(pool.intern("Fires"), fire);
    EXPECT_EQ(pool.count(), 2u);
    EXPECT_TRUE(pool.contains("fIRE"));
    EXPECT_EQ(pool.find("fire"), fire);
    EXPECT_EQ(pool.find("Water"), nullptr);
    EXPECT_FALSE(pool.contains("Water"));
}

TEST(BcStringPool, EmptyNamesShareOneEntryAndAddNothing)
{
    BcStringPool a;
    BcStringPool b;
    // Both pools return the one static entry, which belongs to neither of them, so it is absent
    // from their counts and their memory.
    EXPECT_EQ(a.intern(""), BcStringPool::emptyEntry());
    EXPECT_EQ(b.intern(BcString()), BcStringPool::emptyEntry());
    EXPECT_EQ(a.count(), 0u);
    EXPECT_EQ(a.memoryUsed(), 0u);
}

TEST(BcStringPool, MemoryUsedCountsLengthPlusThirteen)
{
    BcStringPool pool;
    pool.intern("Fire");
    EXPECT_EQ(pool.memoryUsed(), 17u);
    pool.intern("ab");
    // 17 for "Fire" (4 + 13) plus 15 for "ab" (2 + 13).
    EXPECT_EQ(pool.memoryUsed(), 32u);
    pool.clear();
    EXPECT_EQ(pool.memoryUsed(), 0u);
    EXPECT_FALSE(pool.contains("Fire"));
}

TEST(BcPooledString, HandlesAreEqualExactlyWhenTheyNameTheSameText)
{
    BcStringPool pool;
    const BcPooledString jump(pool, "Jump");
    const BcPooledString jumpAgain(pool, "JUMP");
    const BcPooledString fire(pool, "Fire");
    EXPECT_TRUE(jump.equals(jumpAgain));
    EXPECT_FALSE(jump.equals(fire));
    // The second handle shows the first spelling, because "JUMP" added no entry of its own.
    EXPECT_STREQ(jumpAgain.string().c_str(), "Jump");

    const BcPooledString none;
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none, BcPooledString(pool, ""));
    EXPECT_EQ(none, BcPooledString(nullptr));
    BcPooledString copy = fire;
    EXPECT_EQ(copy, fire);
}

} // namespace

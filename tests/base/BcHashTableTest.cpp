/*
 * Pins down BcHashTable's behaviour: bucket choice, insertion, lookup, removal, iteration order
 * and release of held values. Keys hash to one of 257 buckets, and keys that share a bucket are
 * kept in insertion order, which makes iteration predictable. Lookups leave the table unchanged
 * except for operator[], which creates a missing entry. The last test stores counted references to
 * show when the table lets go of them.
 */
#include "base/BcHashTable.h"
#include "base/BcRefPointer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(BcHashTable, BucketsOfFourByteKeys)
{
    BcHashTable<uint32_t, int> table;
    EXPECT_EQ(table.bucketCount(), 257u);
    const struct
    {
        uint32_t key;
        uint32_t bucket;
    } cases[] = {{1, 8}, {256, 4}, {1000, 69}, {0, 0}, {65535, 0}, {0xFFFFFFFFu, 0}};
    // The bucket is the hash modulo 257: key 1000 hashes to 1868, and 1868 - 7 * 257 = 69. The
    // hash 1285 of an all-ones key is 5 * 257, so it lands in bucket 0.
    for (const auto& c : cases)
        EXPECT_EQ(table.bucketIndex(c.key), c.bucket) << c.key;
    EXPECT_EQ(BcHashKey<uint32_t>::hash(1000), 1868u);
    EXPECT_EQ(BcHashKey<int32_t>::hash(-1), 1285u);
}

TEST(BcHashTable, BucketsOfStringKeys)
{
    BcHashTable<BcString, int> table;
    const struct
    {
        const char* key;
        uint32_t bucket;
    } cases[] = {{"", 0}, {"a", 97}, {"ab", 21}, {"abc", 163}};
    for (const auto& c : cases)
        EXPECT_EQ(table.bucketIndex(BcString(c.key)), c.bucket) << c.key;
}

TEST(BcHashTable, AnUntouchedTableAnswersEveryQueryBeforeItsFirstInsertion)
{
    BcHashTable<uint32_t, int> table;
    int out = 7;
    // A miss returns 0 and leaves the output variable as it was, so a caller can preset a default.
    EXPECT_EQ(table.find(1000, &out), 0);
    EXPECT_EQ(out, 7);
    EXPECT_EQ(table.contains(0), 0);
    EXPECT_EQ(table.at(5), 0);
    EXPECT_EQ(table.findNode(table.bucketIndex(5), 5), nullptr);
    // Removing and clearing must also do nothing harmful while there are no buckets yet.
    table.remove(5);
    EXPECT_TRUE(table.begin() == table.end());
    table.clear();
    EXPECT_EQ(table.count(), 0);
    // The first insertion makes the buckets; the table then works as ever.
    EXPECT_EQ(table.insert(1000, 3, 0), 1);
    EXPECT_EQ(table.insert(256, 4, 0), 1);
    EXPECT_EQ(table.find(1000, &out), 1);
    EXPECT_EQ(out, 3);
    int walked = 0;
    for (auto it = table.begin(); it != table.end(); ++it)
        walked += it.value();
    EXPECT_EQ(walked, 7);
    table[9] = 1;
    EXPECT_EQ(table.count(), 3);
}

TEST(BcHashTable, InsertKeepsOrReplaces)
{
    BcHashTable<uint32_t, int> table;
    // The last argument decides what happens to an existing key: 0 keeps the old value and returns
    // 0, 1 replaces it and returns 1. Replacing does not change the count.
    EXPECT_EQ(table.insert(5, 50, 0), 1);
    EXPECT_EQ(table.insert(5, 51, 0), 0);
    int value = 0;
    EXPECT_EQ(table.find(5, &value), 1);
    EXPECT_EQ(value, 50);
    EXPECT_EQ(table.insert(5, 52, 1), 1);
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(table.at(5), 52);
}

TEST(BcHashTable, MissingKeys)
{
    BcHashTable<BcString, int> table;
    table.insert(BcString("Escape"), 1, 0);
    int value = 77;
    EXPECT_EQ(table.find(BcString("escape"), &value), 0); // keys are case-sensitive
    EXPECT_EQ(value, 77);
    EXPECT_EQ(table.contains(BcString("Tab")), 0);
    // at() of a missing key gives 0 without inserting, even after a caller wrote into it.
    table.at(BcString("Tab")) = 9;
    EXPECT_EQ(table.at(BcString("Tab")), 0);
    EXPECT_EQ(table.count(), 1);
    table.remove(BcString("Tab"));
    EXPECT_EQ(table.count(), 1);
}

TEST(BcHashTable, SubscriptCreatesOnce)
{
    BcHashTable<uint32_t, int> table;
    int& created = table[300];
    // An entry made by operator[] starts with a zero value, which for the pointer table below
    // means nullptr.
    EXPECT_EQ(created, 0);
    EXPECT_EQ(table.count(), 1);
    created = 4;
    // A second access must reach the same stored value, not a copy or a new entry.
    EXPECT_EQ(&table[300], &created);
    EXPECT_EQ(table[300], 4);
    EXPECT_EQ(table.count(), 1);

    BcHashTable<uint32_t, const char*> pointers;
    EXPECT_EQ(pointers[1], nullptr);
}

TEST(BcHashTable, RemoveAndClear)
{
    BcHashTable<BcString, BcString> table;
    table.insert(BcString("a"), BcString("one"), 0);
    table.insert(BcString("b"), BcString("two"), 0);
    table.remove(BcString("a"));
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(table.contains(BcString("a")), 0);
    EXPECT_EQ(table.contains(BcString("b")), 1);
    table.clear();
    EXPECT_EQ(table.count(), 0);
    EXPECT_TRUE(table.begin() == table.end());
    // A cleared table must still take new entries.
    table.insert(BcString("c"), BcString("three"), 0);
    EXPECT_STREQ(table.at(BcString("c")).c_str(), "three");
}

TEST(BcHashTable, IterationRunsByBucketThenInsertion)
{
    BcHashTable<uint32_t, int> table;
    EXPECT_TRUE(table.begin() == table.end());
    // 65535 and 0 share bucket 0 and come out in insertion order.
    for (uint32_t key : {1u, 256u, 65535u, 0u})
        table.insert(key, 0, 0);
    std::vector<uint32_t> order;
    for (auto it = table.begin(); it != table.end(); ++it)
        order.push_back(it.key());
    // Key 256 is in bucket 4 and key 1 in bucket 8, so they follow the two keys of bucket 0
    // although they were inserted first.
    EXPECT_EQ(order, (std::vector<uint32_t>{65535, 0, 256, 1}));
}

TEST(BcHashTable, SameBucketKeysStayApart)
{
    BcHashTable<uint32_t, int> table;
    table[0] = 1;
    table[65535] = 2;
    table[0xFFFFFFFFu] = 3;
    EXPECT_EQ(table.at(0), 1);
    EXPECT_EQ(table.at(65535), 2);
    EXPECT_EQ(table.at(0xFFFFFFFFu), 3);
    // The three keys share bucket 0 and this is the middle one, so removing it must keep the
    // entries before and after it reachable.
    table.remove(65535);
    EXPECT_EQ(table.at(0), 1);
    EXPECT_EQ(table.at(0xFFFFFFFFu), 3);
    EXPECT_EQ(table.count(), 2);
}

} // namespace


namespace
{

// A minimal object for BcRefPointer to hold: it exposes its count by reference for the pointer to
// change, and its destructor reports the deletion to a counter outside.
class Shared
{
public:
    explicit Shared(int* deleted) : m_deleted(deleted) {}
    virtual ~Shared() { ++*m_deleted; }
    int32_t& referenceCount() { return m_references; }

private:
    // Starts at 0 because the creator holds no counted reference; the first BcRefPointer makes it
    // 1.
    int32_t m_references = 0;
    // Belongs to the test and must outlive the object, since the destructor writes through it.
    int* m_deleted;
};

TEST(BcHashTable, HeldReferencesAreGivenBackWithTheirEntries)
{
    int deleted = 0;
    {
        BcHashTable<BcString, BcRefPointer<Shared>> library;
        Shared* first = new Shared(&deleted);
        library.insert(BcString("wave"), BcRefPointer<Shared>(first), 0);
        // The temporary pointer passed to insert() is gone by now, so the one reference left is
        // the table's.
        EXPECT_EQ(first->referenceCount(), 1);
        library.insert(BcString("wave"), BcRefPointer<Shared>(new Shared(&deleted)), 1);
        EXPECT_EQ(deleted, 1); // replacing let go of the first
        library.insert(BcString("ramp"), BcRefPointer<Shared>(new Shared(&deleted)), 0);
        library.remove(BcString("ramp"));
        EXPECT_EQ(deleted, 2);
        // A missing key gives an empty pointer.
        EXPECT_FALSE(library.at(BcString("missing")));
    }
    // Destroying the table released the replacement "wave", the third and last object.
    EXPECT_EQ(deleted, 3);
}

} // namespace

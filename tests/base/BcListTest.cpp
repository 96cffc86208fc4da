/*
 * Exercises the doubly linked BcList through its iterators and its raw nodes. Tests build a short
 * list, change it and compare the values from walk() with the expected order; expectConsistent()
 * then checks the links that a forward walk of values cannot see. Later tests cover what elements
 * need: comparison by value, pointers that the list does not own, and copies that share no nodes.
 */
#include "base/BcList.h"
#include "base/BcString.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

template <class T> std::vector<T> walk(const BcList<T>& list)
{
    std::vector<T> out;
    for (BcListIterator<T> it = list.begin(); !it.atEnd(); ++it)
        out.push_back(*it.value());
    return out;
}

// Walks both ways and checks the links agree with the count.
template <class T> void expectConsistent(const BcList<T>& list)
{
    // An empty list passes only if both ends are null and the count is 0, because last then stays
    // null.
    int32_t forward = 0;
    const BcListNode<T>* last = nullptr;
    for (const BcListNode<T>* node = list.head(); node; node = node->next, ++forward)
    {
        EXPECT_EQ(node->prev, last);
        last = node;
    }
    EXPECT_EQ(last, list.tail());
    EXPECT_EQ(forward, list.count());
}

TEST(BcList, NewListIsEmpty)
{
    BcList<int> list;
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(list.begin().atEnd());
    list.clear();
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);
}

TEST(BcList, AppendPrependAndIndex)
{
    BcList<int> list;
    list.append(1);
    list.append(2);
    list.append(3);
    list.prepend(9);
    EXPECT_EQ(walk(list), (std::vector<int>{9, 1, 2, 3}));
    EXPECT_EQ(list.nodeAt(0)->value, 9);
    EXPECT_EQ(list.nodeAt(3)->value, 3);
    EXPECT_EQ(list.nodeAt(4), nullptr);
    // The index is unsigned, so -1 becomes 4294967295 and is past the end; it does not count from
    // the back.
    EXPECT_EQ(list.nodeAt(static_cast<uint32_t>(-1)), nullptr);
    expectConsistent(list);
}

TEST(BcList, InsertBefore)
{
    BcList<int> list;
    list.insertBefore(list.begin(), 5); // end position of an empty list: prepends
    list.insertBefore(list.begin(), 4); // before the head: prepends
    // The list is 4, 5 at this point, so 7 goes between them.
    list.insertBefore(BcListIterator<int>(list.tail()), 7);
    list.insertBefore(list.end(), 8); // end of a non-empty list: appends
    EXPECT_EQ(walk(list), (std::vector<int>{4, 7, 5, 8}));
    expectConsistent(list);
}

TEST(BcList, EraseMovesTheIteratorOn)
{
    BcList<int> single;
    BcListIterator<int> it = single.append(1);
    // erase changes the iterator it is given: it moves on to the following node, or to the end
    // when the tail was erased.
    single.erase(it);
    EXPECT_TRUE(it.atEnd());
    EXPECT_EQ(single.count(), 0);
    EXPECT_EQ(single.head(), nullptr);
    EXPECT_EQ(single.tail(), nullptr);

    BcList<int> list;
    for (int v : {1, 2, 3, 4})
        list.append(v);
    BcListIterator<int> tail(list.tail());
    list.erase(tail);
    EXPECT_EQ(list.tail()->value, 3);
    // Erase every even value in one walk.
    for (BcListIterator<int> walker = list.begin(); !walker.atEnd();)
    {
        // Step only when nothing was erased. After 2 is erased the walker already stands on 3, and
        // another step would skip it.
        if (*walker % 2 == 0)
            list.erase(walker);
        else
            ++walker;
    }
    EXPECT_EQ(walk(list), (std::vector<int>{1, 3}));
    BcListIterator<int> end = list.end();
    list.erase(end); // ignored
    expectConsistent(list);
}

TEST(BcList, RemoveEveryEqualValue)
{
    BcList<int> list;
    // The matches sit at the head, in the middle and at the tail, so each kind of unlinking is
    // used.
    for (int v : {7, 1, 7, 2, 7})
        list.append(v);
    list.remove(7);
    EXPECT_EQ(walk(list), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.count(), 2);
    list.remove(42);
    EXPECT_EQ(walk(list), (std::vector<int>{1, 2}));
    expectConsistent(list);
}

TEST(BcList, FindWritesTheFirstIndexOnly)
{
    BcList<int> list;
    for (int v : {5, 6, 6})
        list.append(v);
    int32_t index = -7;
    // A miss leaves the caller's index untouched, so the iterator must be tested before the index
    // is used.
    EXPECT_TRUE(list.find(8, &index).atEnd());
    EXPECT_EQ(index, -7);
    BcListIterator<int> found = list.find(6, &index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(found.node(), list.nodeAt(1));
    EXPECT_FALSE(list.find(5).atEnd());
}

TEST(BcList, StringElementsCompareByText)
{
    BcList<BcString> list;
    list.append(BcString("abc"));
    // "ab" is a prefix of "abc", so a comparison that stopped early would find index 0.
    list.append(BcString("ab"));
    int32_t index = -1;
    list.find(BcString("ab"), &index);
    EXPECT_EQ(index, 1);
    list.remove(BcString("ab"));
    EXPECT_EQ(list.count(), 1);
    EXPECT_STREQ(list.head()->value.c_str(), "abc");
}

TEST(BcList, ClearingPointersLeavesThePointeesAlive)
{
    int a = 1, b = 2;
    BcList<int*> list;
    // These are addresses of local variables; a list that deleted its elements would free stack
    // memory.
    list.append(&a);
    list.append(&b);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(a + b, 3);
}

TEST(BcList, CopiesAreDeepAndMovesTakeTheNodes)
{
    BcList<BcString> list;
    list.append(BcString("x"));
    list.append(BcString("y"));
    BcList<BcString> copy(list);
    copy.append(BcString("z"));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(copy.count(), 3);
    BcList<BcString> moved(std::move(copy));
    EXPECT_EQ(moved.count(), 3);
    // Stronger than the usual moved-from state: the source must be an empty list, and it is
    // assigned to again below.
    EXPECT_EQ(copy.count(), 0);
    EXPECT_EQ(copy.head(), nullptr);
    copy = moved;
    EXPECT_EQ(copy.count(), 3);
    expectConsistent(copy);
}

} // namespace

#pragma once

#include "base/BcBox.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Boxes as the leaves of a balanced binary tree of bounding boxes, each leaf standing for
// an item of its owner's (a collision volume, a member of a proximity set), so that the
// items whose boxes overlap a given box are found in time that grows with the logarithm of
// the number of leaves and with the number found, not with the whole world.
// A leaf is named by a handle that stays valid until the leaf is removed, also when it is
// moved to a new box. Leaves and branches live in two arrays and are reused, so that moving
// a leaf does not allocate. Main thread only.
class GsCollisionBoxTree
{
public:
    static constexpr int32_t kNone = -1;

    // Adds a leaf for `item` (not owned) at `box`; returns its handle.
    int32_t insert(void* item, const BcBox& box);
    // Removes the leaf; a handle that names no leaf is ignored.
    void remove(int32_t leaf);
    // The leaf's box becomes `box`.
    void move(int32_t leaf, const BcBox& box);
    // Appends to `out` the item of every leaf whose box overlaps `box` (touching counts), in
    // no particular order, cast to T (the type the items were inserted as). A coordinate that
    // is no number overlaps nothing.
    template <class T> void query(const BcBox& box, std::vector<T*>& out)
    {
        visit(box, [&out](void* item) { out.push_back(static_cast<T*>(item)); });
    }
    std::size_t leafCount() const { return m_leafCount; }
    // The height of the tree: 0 for one leaf, -1 when empty.
    int32_t height() const;

private:
    static bool boxesOverlap(const BcBox& a, const BcBox& b)
    {
        return a.minimum().x <= b.maximum().x && a.maximum().x >= b.minimum().x &&
               a.minimum().y <= b.maximum().y && a.maximum().y >= b.minimum().y &&
               a.minimum().z <= b.maximum().z && a.maximum().z >= b.minimum().z;
    }
    // Calls found(item) for every leaf whose box overlaps `box`.
    template <class Found> void visit(const BcBox& box, Found&& found);

    // A node is named by a reference: a branch by its index (0 and up), a leaf by -2 - its
    // handle, no node by kNone.
    static bool isLeafRef(int32_t ref) { return ref < kNone; }
    static int32_t leafRef(int32_t leaf) { return -2 - leaf; }
    static int32_t leafOf(int32_t ref) { return -2 - ref; }

    // A branch fills one cache line, and the branches lie apart from the leaves, so that a
    // query reads only branches (deciding from each which children to visit) and a leaf's
    // item only when the leaf's box overlaps.
    struct alignas(64) Branch
    {
        BcBox boxes[2] = {};
        int32_t children[2] = {kNone, kNone};
        // The next free branch while the branch is free.
        int32_t parent = kNone;
        // -1 while free.
        int32_t height = 1;
    };
    struct Leaf
    {
        BcBox box{};
        // The next free leaf while the leaf is free.
        int32_t parent = kNone;
        bool used = false;
        void* item = nullptr;
    };
    // A subtree the sibling search has yet to look at: its box, the growth of the boxes
    // above it, and the least a sibling in it can cost.
    struct Candidate
    {
        int32_t node;
        BcBox box;
        float growthAbove;
        float bound;
    };

    int32_t parentOf(int32_t ref) const;
    void setParent(int32_t ref, int32_t parent);
    int32_t heightOf(int32_t ref) const;
    // The node's own box: its parent's record of it, or the root's box.
    BcBox& boxOf(int32_t ref);
    int32_t allocateBranch();
    void releaseBranch(int32_t branch);
    // Hangs a detached leaf into the tree beside the node where it costs least.
    void attach(int32_t leaf);
    // Takes a leaf out of the tree.
    void detach(int32_t leaf);
    // The node beside which a leaf of `box` makes the smallest growth of the boxes of the
    // tree, its new parent's included.
    int32_t bestSibling(const BcBox& box);
    // Rebalances, re-measures and refits every branch from `branch` up to the root.
    void refitUpwards(int32_t branch);
    // Turns a branch whose children's heights differ by more than one about its higher
    // child; returns the branch now in its place.
    int32_t balance(int32_t branch);
    int32_t rotateUp(int32_t branch, int side);
    // Puts `newChild` where `oldChild` hung below `parent` (or at the root).
    void replaceChild(int32_t parent, int32_t oldChild, int32_t newChild);

    std::vector<Branch> m_branches;
    std::vector<Leaf> m_leaves;
    int32_t m_root = kNone;
    BcBox m_rootBox{};
    int32_t m_freeBranch = kNone;
    int32_t m_freeLeaf = kNone;
    std::size_t m_leafCount = 0;
    std::vector<int32_t> m_stack;
    std::vector<Candidate> m_search;
};

template <class Found> void GsCollisionBoxTree::visit(const BcBox& box, Found&& found)
{
    if (m_root == kNone || !boxesOverlap(m_rootBox, box))
        return;
    if (isLeafRef(m_root))
    {
        found(m_leaves[leafOf(m_root)].item);
        return;
    }
    m_stack.clear();
    m_stack.push_back(m_root);
    while (!m_stack.empty())
    {
        const Branch& branch = m_branches[m_stack.back()];
        m_stack.pop_back();
        for (int i = 0; i < 2; ++i)
        {
            if (!boxesOverlap(branch.boxes[i], box))
                continue;
            const int32_t child = branch.children[i];
            if (isLeafRef(child))
            {
                found(m_leaves[leafOf(child)].item);
                continue;
            }
            // Asked for now, so that it is on its way while the other child is looked at.
            __builtin_prefetch(&m_branches[child]);
            m_stack.push_back(child);
        }
    }
}

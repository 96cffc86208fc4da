#include "world/GsCollisionBoxTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

BcBox unite(const BcBox& a, const BcBox& b)
{
    const BcVector3& p = a.minimum();
    const BcVector3& q = b.minimum();
    const BcVector3& r = a.maximum();
    const BcVector3& s = b.maximum();
    return BcBox({std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z)},
                 {std::max(r.x, s.x), std::max(r.y, s.y), std::max(r.z, s.z)});
}

// Half the surface area: what a box costs the queries that reach it. An inside-out side
// counts as none and an endless one as very long, so that every cost is a finite number
// and the sibling search can compare them.
float cost(const BcBox& box)
{
    const auto extent = [](float low, float high)
    {
        const float e = high - low;
        return e > 0.0f ? std::min(e, 1.0e18f) : 0.0f;
    };
    const float x = extent(box.minimum().x, box.maximum().x);
    const float y = extent(box.minimum().y, box.maximum().y);
    const float z = extent(box.minimum().z, box.maximum().z);
    return x * y + y * z + z * x;
}

// A coordinate that is no number would make every box above it one too, and hide the
// leaves below from every query: it becomes a side that overlaps nothing instead (a
// minimum of +infinity, a maximum of -infinity), as the box itself overlaps nothing.
BcBox storable(const BcBox& box)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const auto low = [](float c) { return std::isnan(c) ? kInfinity : c; };
    const auto high = [](float c) { return std::isnan(c) ? -kInfinity : c; };
    const BcVector3& a = box.minimum();
    const BcVector3& b = box.maximum();
    return BcBox({low(a.x), low(a.y), low(a.z)}, {high(b.x), high(b.y), high(b.z)});
}

} // namespace

int32_t GsCollisionBoxTree::parentOf(int32_t ref) const
{
    return isLeafRef(ref) ? m_leaves[leafOf(ref)].parent : m_branches[ref].parent;
}

void GsCollisionBoxTree::setParent(int32_t ref, int32_t parent)
{
    if (isLeafRef(ref))
        m_leaves[leafOf(ref)].parent = parent;
    else
        m_branches[ref].parent = parent;
}

int32_t GsCollisionBoxTree::heightOf(int32_t ref) const
{
    return isLeafRef(ref) ? 0 : m_branches[ref].height;
}

BcBox& GsCollisionBoxTree::boxOf(int32_t ref)
{
    if (ref == m_root)
        return m_rootBox;
    Branch& parent = m_branches[parentOf(ref)];
    return parent.boxes[parent.children[0] == ref ? 0 : 1];
}

int32_t GsCollisionBoxTree::allocateBranch()
{
    if (m_freeBranch == kNone)
    {
        m_branches.emplace_back();
        return static_cast<int32_t>(m_branches.size() - 1);
    }
    const int32_t branch = m_freeBranch;
    m_freeBranch = m_branches[branch].parent;
    m_branches[branch] = Branch();
    return branch;
}

void GsCollisionBoxTree::releaseBranch(int32_t branch)
{
    m_branches[branch] = Branch();
    m_branches[branch].height = -1;
    m_branches[branch].parent = m_freeBranch;
    m_freeBranch = branch;
}

int32_t GsCollisionBoxTree::insert(void* item, const BcBox& box)
{
    int32_t leaf = m_freeLeaf;
    if (leaf == kNone)
    {
        leaf = static_cast<int32_t>(m_leaves.size());
        m_leaves.emplace_back();
    }
    else
        m_freeLeaf = m_leaves[leaf].parent;
    Leaf& l = m_leaves[leaf];
    l = Leaf();
    l.box = storable(box);
    l.used = true;
    l.item = item;
    attach(leaf);
    ++m_leafCount;
    return leaf;
}

void GsCollisionBoxTree::remove(int32_t leaf)
{
    if (leaf < 0 || static_cast<std::size_t>(leaf) >= m_leaves.size() || !m_leaves[leaf].used)
        return;
    detach(leaf);
    m_leaves[leaf] = Leaf();
    m_leaves[leaf].parent = m_freeLeaf;
    m_freeLeaf = leaf;
    --m_leafCount;
}

void GsCollisionBoxTree::move(int32_t leaf, const BcBox& box)
{
    if (leaf < 0 || static_cast<std::size_t>(leaf) >= m_leaves.size() || !m_leaves[leaf].used)
        return;
    detach(leaf);
    m_leaves[leaf].box = storable(box);
    attach(leaf);
}

int32_t GsCollisionBoxTree::height() const
{
    return m_root == kNone ? -1 : heightOf(m_root);
}

int32_t GsCollisionBoxTree::bestSibling(const BcBox& box)
{
    // Branch and bound: a sibling costs its box grown by the new one, plus what every box
    // above it grows by; a subtree costs at least the new box plus the growth above it.
    // Subtrees are searched cheapest bound first, and none whose bound cannot beat the best
    // sibling found so far.
    const float own = cost(box);
    int32_t best = m_root;
    float bestCost = cost(unite(m_rootBox, box));
    const auto later = [](const Candidate& a, const Candidate& b) { return a.bound > b.bound; };
    m_search.clear();
    m_search.push_back({m_root, m_rootBox, 0.0f, own});
    while (!m_search.empty())
    {
        std::pop_heap(m_search.begin(), m_search.end(), later);
        const Candidate candidate = m_search.back();
        m_search.pop_back();
        if (!(candidate.bound < bestCost))
            break;
        const float joined = cost(unite(candidate.box, box));
        if (joined + candidate.growthAbove < bestCost)
        {
            bestCost = joined + candidate.growthAbove;
            best = candidate.node;
        }
        if (isLeafRef(candidate.node))
            continue;
        const float growth = candidate.growthAbove + joined - cost(candidate.box);
        if (!(own + growth < bestCost))
            continue;
        const Branch& branch = m_branches[candidate.node];
        for (int i = 0; i < 2; ++i)
        {
            m_search.push_back({branch.children[i], branch.boxes[i], growth, own + growth});
            std::push_heap(m_search.begin(), m_search.end(), later);
        }
    }
    return best;
}

void GsCollisionBoxTree::attach(int32_t leaf)
{
    const BcBox box = m_leaves[leaf].box;
    const int32_t ref = leafRef(leaf);
    if (m_root == kNone)
    {
        m_root = ref;
        m_rootBox = box;
        m_leaves[leaf].parent = kNone;
        return;
    }
    const int32_t sibling = bestSibling(box);
    const BcBox siblingBox = boxOf(sibling);
    const int32_t oldParent = parentOf(sibling);
    const int32_t branch = allocateBranch(); // may move the branches: no references held
    Branch& b = m_branches[branch];
    b.parent = oldParent;
    b.children[0] = sibling;
    b.children[1] = ref;
    b.boxes[0] = siblingBox;
    b.boxes[1] = box;
    b.height = 1 + heightOf(sibling);
    setParent(sibling, branch);
    m_leaves[leaf].parent = branch;
    replaceChild(oldParent, sibling, branch);
    refitUpwards(branch);
}

void GsCollisionBoxTree::detach(int32_t leaf)
{
    const int32_t ref = leafRef(leaf);
    if (ref == m_root)
    {
        m_root = kNone;
        return;
    }
    const int32_t parent = m_leaves[leaf].parent;
    const Branch& p = m_branches[parent];
    const int side = p.children[0] == ref ? 1 : 0; // the sibling's
    const int32_t sibling = p.children[side];
    const BcBox siblingBox = p.boxes[side];
    const int32_t grandParent = p.parent;
    setParent(sibling, grandParent);
    replaceChild(grandParent, parent, sibling);
    boxOf(sibling) = siblingBox;
    releaseBranch(parent);
    m_leaves[leaf].parent = kNone;
    refitUpwards(grandParent);
}

void GsCollisionBoxTree::replaceChild(int32_t parent, int32_t oldChild, int32_t newChild)
{
    if (parent == kNone)
    {
        m_root = newChild;
        return;
    }
    Branch& p = m_branches[parent];
    p.children[p.children[0] == oldChild ? 0 : 1] = newChild;
}

void GsCollisionBoxTree::refitUpwards(int32_t branch)
{
    while (branch != kNone)
    {
        branch = balance(branch);
        Branch& b = m_branches[branch];
        b.height = 1 + std::max(heightOf(b.children[0]), heightOf(b.children[1]));
        boxOf(branch) = unite(b.boxes[0], b.boxes[1]);
        branch = b.parent;
    }
}

int32_t GsCollisionBoxTree::balance(int32_t branch)
{
    const Branch& b = m_branches[branch];
    const int32_t difference = heightOf(b.children[1]) - heightOf(b.children[0]);
    if (difference > 1)
        return rotateUp(branch, 1);
    if (difference < -1)
        return rotateUp(branch, 0);
    return branch;
}

// The child x on `side` of branch a, the higher of its two, takes a's place: x keeps the
// higher of its own children beside a, and a takes the lower one in x's old place below it.
int32_t GsCollisionBoxTree::rotateUp(int32_t a, int side)
{
    const int32_t x = m_branches[a].children[side];
    Branch& xb = m_branches[x];
    const int keptSlot = heightOf(xb.children[0]) > heightOf(xb.children[1]) ? 0 : 1;
    const int32_t kept = xb.children[keptSlot];
    const int32_t given = xb.children[1 - keptSlot];
    const BcBox keptBox = xb.boxes[keptSlot];
    const BcBox givenBox = xb.boxes[1 - keptSlot];

    Branch& ab = m_branches[a];
    const int32_t above = ab.parent;
    ab.children[side] = given;
    ab.boxes[side] = givenBox;
    ab.height = 1 + std::max(heightOf(ab.children[0]), heightOf(ab.children[1]));
    ab.parent = x;
    setParent(given, a);

    xb.children[0] = a;
    xb.children[1] = kept;
    xb.boxes[0] = unite(ab.boxes[0], ab.boxes[1]);
    xb.boxes[1] = keptBox;
    xb.height = 1 + std::max(ab.height, heightOf(kept));
    xb.parent = above;
    replaceChild(above, a, x);
    return x;
}

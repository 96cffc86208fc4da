/*
 * Sorts colours into a tree that branches on one bit of red, green and blue per level, then
 * averages what reached each leaf into a palette entry. file() adds a colour along its whole path,
 * and merge() folds a branch into one leaf when an image yields too many. makePalette() numbers
 * the leaves once filing is done, and indexOf() walks the same path to find the number. The depth
 * limit and leaf count are shared by all these steps and must stay in line with the tree.
 */
#include "base/BcColourQuantiser.h"

#include "base/BcImage.h"

#include <cstdlib>
#include <new>

struct BcColourQuantiser::Node
{
    int32_t level = 0;
    bool isLeaf = false;
    uint32_t childCount = 0;
    uint32_t paletteIndex = 0;
    uint32_t pixelCount = 0;
    // 64-bit sums: a busy node of a large picture would overflow 32 bits.
    uint64_t redSum = 0;
    uint64_t greenSum = 0;
    uint64_t blueSum = 0;
    Node* children[8] = {};
    // This node's place in its level's reducible list; null while not listed.
    BcListNode<Node*>* reducibleNode = nullptr;
};

namespace
{
uint32_t red(uint32_t colour)
{
    return colour & 0xFFu;
}
uint32_t green(uint32_t colour)
{
    return (colour >> 8) & 0xFFu;
}
uint32_t blue(uint32_t colour)
{
    return (colour >> 16) & 0xFFu;
}

uint32_t childIndex(uint32_t colour, int32_t level)
{
    // Level 0 looks at the top bit and level 7 at the lowest, so the level must lie in 0 to 7. Red
    // 128, green 0, blue 255 at level 0 gives 4 + 0 + 1 = 5.
    const int bit = 7 - level;
    return ((red(colour) >> bit) & 1u) << 2 | ((green(colour) >> bit) & 1u) << 1 |
           ((blue(colour) >> bit) & 1u);
}

uint32_t distance(uint32_t a, uint32_t b)
{
    return static_cast<uint32_t>(std::abs(static_cast<int>(red(a)) - static_cast<int>(red(b))) +
                                 std::abs(static_cast<int>(green(a)) - static_cast<int>(green(b))) +
                                 std::abs(static_cast<int>(blue(a)) - static_cast<int>(blue(b))));
}
} // namespace

BcColourQuantiser::BcColourQuantiser(uint32_t maximumColours) : m_maximumColours(maximumColours) {}

BcColourQuantiser::~BcColourQuantiser()
{
    deleteTree();
}

BcColourQuantiser::Node* BcColourQuantiser::createNode(int32_t level)
{
    Node* node = new (std::nothrow) Node;
    if (!node)
        return nullptr;
    node->level = level;
    if (level >= m_depthLimit)
    {
        node->isLeaf = true;
        ++m_leafCount;
    }
    return node;
}

bool BcColourQuantiser::file(uint32_t colour)
{
    if (!m_root && !(m_root = createNode(0)))
        return false;
    Node* node = m_root;
    for (;;)
    {
        // Inner nodes are summed as well as leaves, so merge() can turn one into a leaf without
        // collecting anything from its children.
        node->redSum += red(colour);
        node->greenSum += green(colour);
        node->blueSum += blue(colour);
        ++node->pixelCount;
        if (node->isLeaf || node->level >= m_depthLimit)
            return true;
        Node*& child = node->children[childIndex(colour, node->level)];
        if (!child)
        {
            if (!(child = createNode(node->level + 1)))
                return false;
            ++node->childCount;
        }
        // A node is listed from its second child on, because folding a single chain would not
        // lower the leaf count.
        if (node->childCount > 1 && !node->reducibleNode)
            node->reducibleNode = m_reducible[node->level].prepend(node).node();
        node = child;
    }
}

void BcColourQuantiser::merge()
{
    // Nodes at or below the depth limit are never listed, so the search for the deepest branching
    // level starts just above it.
    int32_t level = m_depthLimit - 1;
    while (level >= 0 && m_reducible[level].isEmpty())
        --level;
    if (level < 0)
        return;

    BcList<Node*>& list = m_reducible[level];
    BcListNode<Node*>* chosen = list.head();
    for (BcListNode<Node*>* n = chosen->next; n; n = n->next)
        if (n->value->pixelCount > chosen->value->pixelCount)
            chosen = n;
    Node* node = chosen->value;
    BcList<Node*>::Iterator position(chosen);
    list.erase(position);
    // The list entry is gone; a pointer left here would make deleteSubtree() erase it a second
    // time later.
    node->reducibleNode = nullptr;

    for (Node*& child : node->children)
    {
        if (child)
            deleteSubtree(child);
        child = nullptr;
    }
    node->childCount = 0;
    node->isLeaf = true;
    // The deletions above have already taken the old leaves off the count: folding three leaves
    // gives -3 + 1, a net loss of two.
    ++m_leafCount;
    // No deeper level branches any more, so the tree can be cut below this one: folding at level 5
    // under a limit of 8 makes the limit 6, and new nodes at level 6 become leaves.
    if (node->level < m_depthLimit - 1)
        m_depthLimit = node->level + 1;
}

void BcColourQuantiser::deleteSubtree(Node* node)
{
    for (Node* child : node->children)
        if (child)
            deleteSubtree(child);
    // The count and the reducible lists are corrected before the node goes, so that neither refers
    // to freed memory. The caller clears its own pointer to the node.
    if (node->isLeaf)
        --m_leafCount;
    if (node->reducibleNode)
    {
        BcList<Node*>::Iterator position(node->reducibleNode);
        m_reducible[node->level].erase(position);
    }
    delete node;
}

void BcColourQuantiser::deleteTree()
{
    if (m_root)
        deleteSubtree(m_root);
    m_root = nullptr;
    for (BcList<Node*>& list : m_reducible)
        list.clear();
}

bool BcColourQuantiser::isPaletteLeaf(const Node* node) const
{
    // After the limit drops, an older node at that level may still have children and no leaf mark.
    // It heads an unbranched chain with one leaf, so treating it as the leaf keeps m_leafCount
    // true.
    return node->isLeaf || node->level == m_depthLimit;
}

void BcColourQuantiser::makePalette(Node* node)
{
    if (!node)
        return;
    if (isPaletteLeaf(node))
    {
        // The average is rounded down: reds of 10 and 13 give 23 / 2 = 11.
        const uint32_t count = node->pixelCount ? node->pixelCount : 1;
        node->paletteIndex = static_cast<uint32_t>(m_palette.size());
        m_palette.push_back(static_cast<uint32_t>(node->redSum / count) |
                            static_cast<uint32_t>(node->greenSum / count) << 8 |
                            static_cast<uint32_t>(node->blueSum / count) << 16 | 0xFF000000u);
        return;
    }
    for (Node* child : node->children)
        makePalette(child);
}

bool BcColourQuantiser::buildFromImage(const BcImage& image, int level)
{
    const uint32_t width = image.width(level);
    const uint32_t height = image.height(level);
    for (uint32_t row = 0; row < height; ++row)
        for (uint32_t column = 0; column < width; ++column)
        {
            if (!file(image.pixelRgba(column, row, level)))
            {
                deleteTree();
                return false;
            }
            // One pixel adds at most one leaf and a merge removes at least one, so a single merge
            // per pixel is enough.
            if (m_leafCount > static_cast<int64_t>(m_maximumColours))
                merge();
        }
    m_palette.clear();
    makePalette(m_root);
    return true;
}

bool BcColourQuantiser::buildFromPalette(uint32_t count, const uint32_t* colours)
{
    // Each colour makes at most one leaf, so this check replaces merging. Equal colours share a
    // leaf, and entries follow tree order rather than input order, so callers need indexOf() to
    // find them.
    if (count > m_maximumColours)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!file(colours[i]))
        {
            deleteTree();
            return false;
        }
    m_palette.clear();
    makePalette(m_root);
    return true;
}

void BcColourQuantiser::gatherPaletteLeaves(const Node* node, std::vector<const Node*>& out) const
{
    for (const Node* child : node->children)
    {
        if (!child)
            continue;
        if (isPaletteLeaf(child))
            out.push_back(child);
        else
            gatherPaletteLeaves(child, out);
    }
}

uint32_t BcColourQuantiser::nearestLeafIndex(const Node* node, uint32_t colour) const
{
    std::vector<const Node*> leaves;
    gatherPaletteLeaves(node, leaves);
    if (leaves.empty())
        return 0;
    if (leaves.size() == 1)
        return leaves.front()->paletteIndex;
    const Node* best = nullptr;
    uint32_t bestDistance = 0;
    for (const Node* leaf : leaves)
    {
        const uint32_t d = distance(colour, m_palette[leaf->paletteIndex]);
        // The strict comparison keeps the first of equally near leaves, which is the one with the
        // lowest palette index.
        if (!best || d < bestDistance)
        {
            best = leaf;
            bestDistance = d;
            if (d == 0)
                break;
        }
    }
    return best->paletteIndex;
}

uint32_t BcColourQuantiser::indexOf(uint32_t colour) const
{
    const Node* node = m_root;
    if (!node)
        return 0;
    if (node->isLeaf)
        return node->paletteIndex;
    // Nodes below the limit have no palette index of their own, so the walk must stop at this
    // level even where children remain.
    while (node->level != m_depthLimit)
    {
        const Node* child = node->children[childIndex(colour, node->level)];
        if (!child)
            return nearestLeafIndex(node, colour);
        node = child;
        if (node->isLeaf)
            break;
    }
    return node->paletteIndex;
}

#pragma once

#include "base/BcList.h"
#include "base/BcObject.h"

#include <cstdint>
#include <vector>

class BcImage;

// Reduces the colours of a picture to a palette of at most a given number of entries (an
// octree of depth 8 over the bits of the red, green and blue bytes, merging the deepest,
// busiest branch when there are too many leaves), then answers the palette index that stands
// for any colour. Colours are 32-bit values whose bytes are R, G, B, A in memory; alpha plays
// no part and every palette entry has alpha 255. Built once, on the caller's stack.
class BcColourQuantiser : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(BcColourQuantiser)

public:
    explicit BcColourQuantiser(uint32_t maximumColours);
    virtual ~BcColourQuantiser();
    BcColourQuantiser(const BcColourQuantiser&) = delete;
    BcColourQuantiser& operator=(const BcColourQuantiser&) = delete;

    // Files every pixel of the level (rows top down, each left to right), merging as needed,
    // then makes the palette. False when memory for a node cannot be had (no tree is left).
    bool buildFromImage(const BcImage& image, int level);
    // Files `count` colours without merging and makes the palette; false at once when `count`
    // exceeds the maximum, or when memory for a node cannot be had.
    bool buildFromPalette(uint32_t count, const uint32_t* colours);
    // The palette index that stands for `colour`: its own leaf, or the nearest leaf (summed
    // channel difference) below the point where its branch ends. 0 before a build.
    uint32_t indexOf(uint32_t colour) const;
    // The palette in index order, after a build.
    const std::vector<uint32_t>& palette() const { return m_palette; }

private:
    struct Node;

    Node* createNode(int32_t level);
    bool file(uint32_t colour);
    void merge();
    void deleteSubtree(Node* node);
    void deleteTree();
    void makePalette(Node* node);
    bool isPaletteLeaf(const Node* node) const;
    void gatherPaletteLeaves(const Node* node, std::vector<const Node*>& out) const;
    uint32_t nearestLeafIndex(const Node* node, uint32_t colour) const;

    uint32_t m_maximumColours;
    int32_t m_depthLimit = 8;
    int32_t m_leafCount = 0;
    Node* m_root = nullptr;
    // Per tree level, the nodes with more than one child, most recent first.
    BcList<Node*> m_reducible[8];
    std::vector<uint32_t> m_palette;
};

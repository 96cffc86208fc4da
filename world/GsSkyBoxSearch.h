#pragma once

#include "base/BcBox.h"

#include <cstdint>
#include <vector>

class GsZone;

// The boxes of the zones that hold a sky box, arranged for the far-distance question every
// zone of a level asks: the largest distance between a corner of its box and a corner of
// any sky zone's box. Built once for the level, so that a level of many zones costs the zones
// times the logarithm of the sky zones, not the zones squared.
//
// The sky boxes are grouped in a tree whose nodes hold the bounds of their boxes. The
// farthest corner distance to a node's bounds is never below that to any box inside it (each
// corner of a box lies within the bounds on every axis, and the rounded distance grows with
// each coordinate difference), so a node whose bound does not beat the best distance found
// so far is passed over, and the answer is the one a scan of every sky zone gives. Boxes with
// a coordinate that is not finite are scanned one by one.
class GsSkyBoxSearch
{
public:
    // The given sky zones' boxes.
    explicit GsSkyBoxSearch(std::vector<BcBox> skyBoxes);
    // The sky zones among `zones` (those with a sky box among their brushes), at their
    // current boxes.
    static GsSkyBoxSearch ofZones(const std::vector<GsZone*>& zones);

    // The largest of `start` and the farthest corner distance between `box` and each sky
    // zone's box. Once the largest reaches `enough` the search may stop early with any
    // value at or above it.
    float farthest(const BcBox& box, float start, float enough) const;

    // The largest distance between one of the eight corners of `a` and one of those of `b`.
    static float farthestCornerDistance(const BcBox& a, const BcBox& b);

    std::size_t skyCount() const { return m_boxes.size() + m_irregular.size(); }

private:
    struct Node
    {
        BcBox bounds;
        // A leaf holds boxes first .. first + count - 1; an inner node's children are at
        // first and first + 1 (count 0).
        uint32_t first = 0;
        uint32_t count = 0;
    };

    uint32_t build(uint32_t begin, uint32_t end);

    std::vector<BcBox> m_boxes;
    std::vector<BcBox> m_irregular;
    std::vector<Node> m_nodes;
};

#pragma once

#include "world/GsCollisionEndPoint.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One axis of the broad phase: its end points sorted, kept in short sorted blocks so that
// an end point is found, added or taken out in time that grows with the logarithm of the
// list's length (and the length of one block), and the neighbours of an end point are at
// hand for a sweep. Every end point has its own key (see GsCollisionEndPoint).
class GsCollisionEndPointList
{
public:
    // Where an end point stands: its block and its index in the block. Valid until the list
    // changes.
    struct Position
    {
        std::size_t block = 0;
        std::size_t index = 0;
        bool operator==(const Position& other) const = default;
    };

    void insert(const GsCollisionEndPoint& point);
    // Takes out the end point of that key; false when there is none.
    bool erase(const GsCollisionEndPoint& key);
    // The end point of that key, or end().
    Position find(const GsCollisionEndPoint& key) const;

    Position begin() const { return {}; }
    Position end() const { return {m_blocks.size(), 0}; }
    const GsCollisionEndPoint& at(const Position& position) const
    {
        return m_blocks[position.block][position.index];
    }
    // The position after `position` (end() after the last), and before it (not for begin()).
    Position next(Position position) const;
    Position previous(Position position) const;
    std::size_t size() const { return m_size; }

private:
    // A block is split in two when it grows past this.
    static constexpr std::size_t kMaxBlock = 128;

    // The first block whose last end point does not sort before `key` (the last block when
    // every one does); m_blocks.size() when the list is empty.
    std::size_t blockFor(const GsCollisionEndPoint& key) const;

    std::vector<std::vector<GsCollisionEndPoint>> m_blocks;
    // The last end point of each block, side by side for the search.
    std::vector<GsCollisionEndPoint> m_lasts;
    std::size_t m_size = 0;
};

/*
 * Holds the sorted sequence as blocks of at most 128 end points, with a parallel array that copies
 * each block's last one. A lookup searches that array for the block and then the block itself. The
 * two arrays change together, and an emptied block is dropped at once, because next and previous
 * step into a neighbouring block without checking that it holds anything.
 */
#include "world/GsCollisionEndPointList.h"

#include <algorithm>
#include <iterator>

std::size_t GsCollisionEndPointList::blockFor(const GsCollisionEndPoint& key) const
{
    // A key that sorts after everything gets the last block, so insert appends there and find
    // looks there and fails.
    if (m_blocks.empty())
        return 0;
    const auto found = std::lower_bound(m_lasts.begin(), m_lasts.end(), key);
    return found == m_lasts.end() ? m_blocks.size() - 1
                                  : static_cast<std::size_t>(found - m_lasts.begin());
}

void GsCollisionEndPointList::insert(const GsCollisionEndPoint& point)
{
    if (m_blocks.empty())
    {
        m_blocks.emplace_back();
        m_blocks.back().reserve(kMaxBlock + 1);
        // Entered ahead of the point itself, so that blockFor has an entry to search and returns
        // block 0.
        m_lasts.push_back(point);
    }
    const std::size_t b = blockFor(point);
    std::vector<GsCollisionEndPoint>& block = m_blocks[b];
    block.insert(std::upper_bound(block.begin(), block.end(), point), point);
    // The new point may have become the block's last.
    m_lasts[b] = block.back();
    ++m_size;
    if (block.size() <= kMaxBlock)
        return;
    // The upper half becomes a block of its own after this one.
    std::vector<GsCollisionEndPoint> upper;
    upper.reserve(kMaxBlock + 1);
    // At 129 end points, 64 stay and 65 move to the new block.
    const auto half = block.begin() + static_cast<std::ptrdiff_t>(block.size() / 2);
    upper.assign(half, block.end());
    block.erase(half, block.end());
    // Must precede the insertion into m_blocks, which invalidates the reference `block`; upperLast
    // is likewise copied before `upper` is moved from.
    m_lasts[b] = block.back();
    const GsCollisionEndPoint upperLast = upper.back();
    m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(upper));
    m_lasts.insert(m_lasts.begin() + static_cast<std::ptrdiff_t>(b + 1), upperLast);
}

GsCollisionEndPointList::Position
GsCollisionEndPointList::find(const GsCollisionEndPoint& key) const
{
    const std::size_t b = blockFor(key);
    if (b >= m_blocks.size())
        return end();
    const std::vector<GsCollisionEndPoint>& block = m_blocks[b];
    const auto found = std::lower_bound(block.begin(), block.end(), key);
    // The search stops at the first end point not before the key, which may be a different one.
    if (found == block.end() || !found->sameKey(key))
        return end();
    return {b, static_cast<std::size_t>(found - block.begin())};
}

bool GsCollisionEndPointList::erase(const GsCollisionEndPoint& key)
{
    const Position at = find(key);
    if (at == end())
        return false;
    std::vector<GsCollisionEndPoint>& block = m_blocks[at.block];
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(at.index));
    --m_size;
    if (block.empty())
    {
        m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(at.block));
        m_lasts.erase(m_lasts.begin() + static_cast<std::ptrdiff_t>(at.block));
    }
    else
        m_lasts[at.block] = block.back();
    return true;
}

GsCollisionEndPointList::Position GsCollisionEndPointList::next(Position position) const
{
    if (++position.index < m_blocks[position.block].size())
        return position;
    // After the last block this equals end().
    return {position.block + 1, 0};
}

GsCollisionEndPointList::Position GsCollisionEndPointList::previous(Position position) const
{
    if (position.index > 0)
        return {position.block, position.index - 1};
    // From end() this reaches the last end point; at begin() the subtraction would wrap around.
    const std::size_t b = position.block - 1;
    return {b, m_blocks[b].size() - 1};
}

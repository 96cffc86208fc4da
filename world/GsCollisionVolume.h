#pragma once

#include "base/BcBox.h"
#include "base/BcMatrix4.h"
#include "world/GsPairRecord.h"

#include <cstdint>
#include <vector>

class GsCollidable;
class GsCollisionShape;
class GsCollisionVolume;
using GsCollisionPair = GsPairRecord<GsCollisionVolume>;

// An object's entry in the collision broad phase: its shape, placement and world box, and
// the pairs it takes part in. It registers itself when made and leaves when destroyed. An
// owner that moves sets the transform and the world box, then calls
// GsCollisionBroadPhase::updateVolume (setPlacement does all three).
//
// Two volumes pair while their boxes overlap (touching counts) and each one's category
// bits meet the other's collision mask.
class GsCollisionVolume
{
public:
    // Identity transform, the box (-1, -1, -1) to (1, 1, 1); registers the volume.
    GsCollisionVolume(GsCollisionShape* shape, GsCollidable* owner, uint32_t categoryBits,
                      uint32_t collisionMask);
    // Registers the volume already at `transform` with `worldBox`: the same pairs, made in the
    // same order, as registering it at the unit box and then moving it there, without the
    // sweeps.
    GsCollisionVolume(GsCollisionShape* shape, GsCollidable* owner, uint32_t categoryBits,
                      uint32_t collisionMask, const BcMatrix4& transform, const BcBox& worldBox);
    ~GsCollisionVolume();
    GsCollisionVolume(const GsCollisionVolume&) = delete;
    GsCollisionVolume& operator=(const GsCollisionVolume&) = delete;

    GsCollisionShape* shape() const { return m_shape; }
    GsCollidable* owner() const { return m_owner; }
    uint32_t categoryBits() const { return m_categoryBits; }
    uint32_t collisionMask() const { return m_collisionMask; }
    // The pair rule's mask part: each side's categories meet the other's mask.
    bool accepts(const GsCollisionVolume& other) const
    {
        return (m_categoryBits & other.m_collisionMask) != 0 &&
               (m_collisionMask & other.m_categoryBits) != 0;
    }

    const BcMatrix4& transform() const { return m_transform; }
    void setTransform(const BcMatrix4& transform) { m_transform = transform; }
    const BcBox& worldBox() const { return m_worldBox; }
    void setWorldBox(const BcBox& box) { m_worldBox = box; }
    // Transform = placement, world box = the shape's box there, then the broad phase update.
    void setPlacement(const BcMatrix4& placement);

    // The pair records this volume takes part in, in the order they were made.
    const std::vector<GsCollisionPair*>& pairLinks() const;
    // Registered with a box that is not finite: in no pair until the box is finite.
    bool isParked() const { return m_parked; }

private:
    friend class GsCollisionBroadPhase;

    GsCollisionShape* m_shape;
    GsCollidable* m_owner;
    uint32_t m_categoryBits;
    uint32_t m_collisionMask;
    BcMatrix4 m_transform;
    // What a sweep reads of every volume it passes, side by side: the box, the marks of the
    // pairs queued and the pair links.
    BcBox m_worldBox;
    // The broad phase's update in which this volume's pair with the volume being moved was
    // last queued for addition and for removal: each pair is queued once an update, found at
    // no cost however long the queues.
    uint64_t m_additionQueuedIn = 0;
    uint64_t m_removalQueuedIn = 0;
    // The pair links in the order made, with null where a pair has left (each pair keeps
    // its place here); squeezed out once they are half of the entries, or when read.
    mutable std::vector<GsCollisionPair*> m_pairLinks;
    mutable uint32_t m_pairHoles = 0;
    // The keys under which the end points are sorted (x, y, z minimum, x, y, z maximum): the
    // coordinate as an integer of the same order, and the sequence number.
    uint32_t m_endOrders[6] = {};
    int64_t m_endSequences[6] = {};
    // The volume's place in the broad phase's list and its leaf in its box tree; -1 while
    // not registered.
    int64_t m_registeredIndex = -1;
    int32_t m_treeLeaf = -1;
    bool m_parked = false;
    void compactPairLinks() const;
};

#pragma once

#include "base/BcSingletonObject.h"
#include "base/BcVector3.h"
#include "world/GsCollisionBoxTree.h"
#include "world/GsCollisionEndPoint.h"
#include "world/GsCollisionEndPointList.h"
#include "world/GsPairList.h"
#include "world/GsPairRecord.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class GsCollisionVolume;
struct GsCollisionHit;

// Two volumes whose boxes overlap and whose masks accept each other.
using GsCollisionPair = GsPairRecord<GsCollisionVolume>;

// The collision world: every volume's box as two end points on each axis, each axis kept
// sorted (at equal coordinates a minimum before a maximum), and the set of overlapping,
// mask-accepted volume pairs kept up to date as end points pass each other (sweep and
// prune). A moved volume costs the end points it passes; pair changes are queued without
// duplicates (whether a pair is queued is known at no cost) and applied once per update,
// additions before removals, so a volume that jumps across another ends without a pair with
// it. Registering a volume and casting a segment find the volumes their box overlaps in a
// tree of the volumes' boxes, so they cost the volumes found and the logarithm of the
// whole, not the whole. A pair leaves its two volumes' links through the places it keeps
// in them, so a volume that pairs with thousands of others loses one of them at no cost. A
// volume whose box is not finite (a NaN or an infinite coordinate) is registered but left
// out of the axis lists, the box tree and the pairs, with one log line, until its box is
// finite again.
//
// Main thread only; castSegment and collectTouching do not nest.
class GsCollisionBroadPhase : public BcSingletonObject<GsCollisionBroadPhase>
{
    BC_DECLARE_CLASS(GsCollisionBroadPhase, BcSingletonObject<GsCollisionBroadPhase>)

public:
    GsCollisionBroadPhase() = default;
    // Volumes still registered are forgotten, not destroyed.
    ~GsCollisionBroadPhase() override;

    // Registers a volume (its constructor does) and sorts its end points in, making its pairs.
    void addVolume(GsCollisionVolume* volume);
    // After the volume's world box changed: re-sorts its end points, updates the pairs.
    void updateVolume(GsCollisionVolume* volume);
    // Removes the volume's pairs and end points (its destructor does).
    void removeVolume(GsCollisionVolume* volume);

    // The volume, among those whose collision mask meets `mask` (and whose category bits are
    // not 0), that the segment hits. The candidates are the volumes whose boxes overlap the
    // segment's box grown by 0.5 on every side, in the order a query volume registered at
    // the unit box and then moved to that box pairs with them: first those that also overlap
    // the unit box, by ascending x minimum; then the others as the move's end points meet
    // them, axis by axis. With `hit`: the nearest no farther than hit->distance (of equal
    // distances the later candidate wins), filled in world space; without: the first
    // candidate hit. Null when none. Only mesh shapes are hit; the segment is cast in each
    // candidate's own space.
    GsCollisionVolume* castSegment(const BcVector3& start, const BcVector3& end, uint32_t mask,
                                   GsCollisionHit* hit, bool twoSided);
    // Fills the touching list with the pairs of `volume` whose shapes really touch; true
    // when there is one.
    bool collectTouching(GsCollisionVolume* volume);
    const std::vector<GsCollisionPair*>& touchingList() const { return m_touching; }

    // The pair records, the most recently made first.
    const GsCollisionPair* firstPair() const { return m_pairs.first(); }
    std::size_t pairCount() const { return m_pairs.count(); }
    std::size_t volumeCount() const { return m_volumes.size(); }

private:
    using EndPoint = GsCollisionEndPoint;
    using AxisList = GsCollisionEndPointList;
    static bool acceptsMasks(uint32_t categoryBits, uint32_t collisionMask, const EndPoint& other)
    {
        return (categoryBits & other.collisionMask) != 0 &&
               (collisionMask & other.categoryBits) != 0;
    }
    using VolumePair = std::pair<GsCollisionVolume*, GsCollisionVolume*>;

    bool isRegistered(const GsCollisionVolume* volume) const;
    // Sorts the volume's end points in, enters its box in the tree and makes its pairs.
    void placeVolume(GsCollisionVolume* volume);
    // Takes the volume's pairs, end points and tree leaf out (a box that is not finite).
    void parkVolume(GsCollisionVolume* volume);
    void unlinkFrom(GsCollisionVolume* volume, GsCollisionPair* pair);
    void moveEndPoint(GsCollisionVolume* volume, int axis, int kind);
    // Sweeps the end point at `at` towards `order`, queueing the pair changes of the end
    // points it passes.
    void sweepTowardsTail(const AxisList& list, AxisList::Position at, uint32_t order);
    void sweepTowardsHead(const AxisList& list, AxisList::Position at, uint32_t order);
    // The mask-accepted volumes whose boxes overlap `box`, into `out` in the order in which a
    // volume registered at the unit box and then moved to `box` makes its pairs with them.
    void collectPartners(const BcBox& box, uint32_t categoryBits, uint32_t collisionMask,
                         const GsCollisionVolume* except, std::vector<GsCollisionVolume*>& out);
    void applyPending();
    // Queue the pair of the volume being moved and `other`, once an update each way.
    void queueAddition(GsCollisionVolume* moving, GsCollisionVolume* other);
    void queueRemoval(GsCollisionVolume* moving, GsCollisionVolume* other);

    void addPair(GsCollisionVolume* a, GsCollisionVolume* b);
    // addPair for two volumes known to have no pair yet.
    void linkPair(GsCollisionVolume* a, GsCollisionVolume* b);
    void removePair(GsCollisionVolume* a, GsCollisionVolume* b);
    void removeVolumePairs(GsCollisionVolume* volume);

    // Registered volumes in no particular order; each volume knows its place.
    std::vector<GsCollisionVolume*> m_volumes;
    AxisList m_axes[3];
    // The volumes' boxes as the end points last placed them, for the overlap queries of
    // registration and segment casts.
    GsCollisionBoxTree m_tree;
    int64_t m_lowestSequence = 0;
    int64_t m_highestSequence = 0;
    GsPairList<GsCollisionPair> m_pairs;
    std::vector<GsCollisionPair*> m_touching;
    std::vector<GsCollisionVolume*> m_candidates;
    // A volume found by collectPartners with the key of its place: the sweep of the unit box's
    // end point that meets it first (0: the registration), and its end point's key there.
    struct RankedVolume
    {
        int sweep;
        uint32_t order;
        int64_t sequence;
        GsCollisionVolume* volume;
    };
    std::vector<RankedVolume> m_ranked;
    std::vector<VolumePair> m_pendingAdditions;
    std::vector<VolumePair> m_pendingRemovals;
    // Counts the updates that move end points; every pair queued in one of them has the
    // moved volume on one side, so the other side's marks tell what is queued already.
    uint64_t m_update = 0;
};

#include "world/GsCollisionBroadPhase.h"

#include "base/BcLog.h"
#include "base/BcMatrix4.h"
#include "scene/GsCollisionHit.h"
#include "scene/GsCollisionQueries.h"
#include "world/GsCollisionVolume.h"

#include <algorithm>
#include <cmath>

namespace
{
float axisValue(const BcVector3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

std::pair<GsCollisionVolume*, GsCollisionVolume*> ordered(GsCollisionVolume* a,
                                                          GsCollisionVolume* b)
{
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// BcBox::overlaps, inline for the sweeps: touching boxes overlap.
inline bool boxesOverlap(const BcBox& a, const BcBox& b)
{
    return a.minimum().x <= b.maximum().x && a.maximum().x >= b.minimum().x &&
           a.minimum().y <= b.maximum().y && a.maximum().y >= b.minimum().y &&
           a.minimum().z <= b.maximum().z && a.maximum().z >= b.minimum().z;
}

bool isFinite(const BcBox& box)
{
    const BcVector3& lo = box.minimum();
    const BcVector3& hi = box.maximum();
    return std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(lo.z) &&
           std::isfinite(hi.x) && std::isfinite(hi.y) && std::isfinite(hi.z);
}
} // namespace

// Looks through the shorter of the two volumes' links (holes skipped).
static bool linked(const GsCollisionVolume* a, const GsCollisionVolume* b,
                   const std::vector<GsCollisionPair*>& linksOfA,
                   const std::vector<GsCollisionPair*>& linksOfB)
{
    const bool fromA = linksOfA.size() <= linksOfB.size();
    const GsCollisionVolume* self = fromA ? a : b;
    const GsCollisionVolume* other = fromA ? b : a;
    for (const GsCollisionPair* pair : fromA ? linksOfA : linksOfB)
        if (pair && pair->other(self) == other)
            return true;
    return false;
}

GsCollisionBroadPhase::~GsCollisionBroadPhase()
{
    // Volumes that outlive the broad phase must not keep links to pair records freed here,
    // nor places in lists that go with it.
    for (GsCollisionVolume* volume : m_volumes)
    {
        volume->m_pairLinks.clear();
        volume->m_pairHoles = 0;
        volume->m_parked = false;
        volume->m_registeredIndex = -1;
        volume->m_treeLeaf = GsCollisionBoxTree::kNone;
    }
}

bool GsCollisionBroadPhase::isRegistered(const GsCollisionVolume* volume) const
{
    return volume->m_registeredIndex >= 0 &&
           static_cast<std::size_t>(volume->m_registeredIndex) < m_volumes.size() &&
           m_volumes[static_cast<std::size_t>(volume->m_registeredIndex)] == volume;
}

void GsCollisionBroadPhase::addVolume(GsCollisionVolume* volume)
{
    volume->m_registeredIndex = static_cast<int64_t>(m_volumes.size());
    m_volumes.push_back(volume);
    volume->m_parked = false;
    if (!isFinite(volume->m_worldBox))
    {
        parkVolume(volume);
        return;
    }
    placeVolume(volume);
}

void GsCollisionBroadPhase::placeVolume(GsCollisionVolume* volume)
{
    volume->m_parked = false;
    // The same outcome as registering the volume at the unit box and moving it to its box:
    // the end points go straight to their places (one that the move from the unit box would
    // take down stands before those of equal coordinate and kind, any other after them), and
    // the pairs are made in the order that registering and moving would make them
    // (collectPartners).
    const BcBox& box = volume->m_worldBox;
    for (int axis = 0; axis < 3; ++axis)
        for (int kind = 0; kind < 2; ++kind)
        {
            const int end = axis + 3 * kind;
            EndPoint point;
            point.order =
                EndPoint::orderOf(axisValue(kind == 0 ? box.minimum() : box.maximum(), axis));
            point.kind = kind;
            point.sequence = point.order < EndPoint::orderOf(kind == 0 ? -1.0f : 1.0f)
                                 ? --m_lowestSequence
                                 : ++m_highestSequence;
            point.categoryBits = volume->m_categoryBits;
            point.collisionMask = volume->m_collisionMask;
            point.volume = volume;
            volume->m_endOrders[end] = point.order;
            volume->m_endSequences[end] = point.sequence;
            m_axes[axis].insert(point);
        }
    collectPartners(box, volume->m_categoryBits, volume->m_collisionMask, volume, m_candidates);
    volume->m_treeLeaf = m_tree.insert(volume, box);
    for (GsCollisionVolume* other : m_candidates)
    {
        const VolumePair pair = ordered(volume, other);
        linkPair(pair.first, pair.second);
    }
}

void GsCollisionBroadPhase::collectPartners(const BcBox& box, uint32_t categoryBits,
                                            uint32_t collisionMask, const GsCollisionVolume* except,
                                            std::vector<GsCollisionVolume*>& out)
{
    out.clear();
    m_tree.query(box, out);
    const auto rejected = [&](const GsCollisionVolume* v)
    {
        return v == except || (categoryBits & v->m_collisionMask) == 0 ||
               (collisionMask & v->m_categoryBits) == 0 || !boxesOverlap(box, v->m_worldBox);
    };
    out.erase(std::remove_if(out.begin(), out.end(), rejected), out.end());
    // Registered at the unit box, a volume pairs with the volumes that box overlaps as its x
    // maximum sweeps up to 1, meeting their x minimums in list order. Moved on to `box`, it
    // meets the others by the end point of its own that first passes one of theirs: on x,
    // then y, then z, its minimum sweeping down (meeting their maximums from the top) or its
    // maximum sweeping up (meeting their minimums from the bottom). Each volume found gets
    // the place of that meeting as its key.
    const uint32_t unitLow = EndPoint::orderOf(-1.0f);
    const uint32_t unitHigh = EndPoint::orderOf(1.0f);
    m_ranked.clear();
    for (GsCollisionVolume* v : out)
    {
        RankedVolume ranked{0, v->m_endOrders[0], v->m_endSequences[0], v};
        for (int axis = 0; axis < 3; ++axis)
        {
            if (v->m_endOrders[axis + 3] < unitLow)
            {
                // Below the unit box: met by the minimum going down, the highest first.
                ranked = {1 + 2 * axis, ~v->m_endOrders[axis + 3], -v->m_endSequences[axis + 3], v};
                break;
            }
            if (v->m_endOrders[axis] > unitHigh)
            {
                ranked = {2 + 2 * axis, v->m_endOrders[axis], v->m_endSequences[axis], v};
                break;
            }
        }
        m_ranked.push_back(ranked);
    }
    std::sort(m_ranked.begin(), m_ranked.end(),
              [](const RankedVolume& a, const RankedVolume& b)
              {
                  if (a.sweep != b.sweep)
                      return a.sweep < b.sweep;
                  if (a.order != b.order)
                      return a.order < b.order;
                  return a.sequence < b.sequence;
              });
    for (std::size_t i = 0; i < m_ranked.size(); ++i)
        out[i] = m_ranked[i].volume;
}

void GsCollisionBroadPhase::parkVolume(GsCollisionVolume* volume)
{
    const BcBox& box = volume->m_worldBox;
    logMessage("Collision volume with a box that is not finite (%g %g %g to %g %g %g): it "
               "collides with nothing until its box is finite",
               static_cast<double>(box.minimum().x), static_cast<double>(box.minimum().y),
               static_cast<double>(box.minimum().z), static_cast<double>(box.maximum().x),
               static_cast<double>(box.maximum().y), static_cast<double>(box.maximum().z));
    if (!volume->m_parked && volume->m_treeLeaf != GsCollisionBoxTree::kNone)
    {
        removeVolumePairs(volume);
        for (int axis = 0; axis < 3; ++axis)
            for (int kind = 0; kind < 2; ++kind)
            {
                EndPoint key;
                key.order = volume->m_endOrders[axis + 3 * kind];
                key.kind = kind;
                key.sequence = volume->m_endSequences[axis + 3 * kind];
                m_axes[axis].erase(key);
            }
        m_tree.remove(volume->m_treeLeaf);
        volume->m_treeLeaf = GsCollisionBoxTree::kNone;
    }
    volume->m_parked = true;
}

void GsCollisionBroadPhase::updateVolume(GsCollisionVolume* volume)
{
    if (!isRegistered(volume))
        return;
    const bool finite = isFinite(volume->m_worldBox);
    if (volume->m_parked)
    {
        // Back to a finite box: placed as a new volume would be there.
        if (finite)
            placeVolume(volume);
        return;
    }
    if (!finite)
    {
        parkVolume(volume);
        return;
    }
    ++m_update;
    bool moved = false;
    for (int axis = 0; axis < 3; ++axis)
        for (int kind = 0; kind < 2; ++kind)
        {
            const uint32_t before = volume->m_endOrders[axis + 3 * kind];
            moveEndPoint(volume, axis, kind);
            moved = moved || volume->m_endOrders[axis + 3 * kind] != before;
        }
    if (moved)
        m_tree.move(volume->m_treeLeaf, volume->m_worldBox);
    applyPending();
}

void GsCollisionBroadPhase::applyPending()
{
    for (const VolumePair& pair : m_pendingAdditions)
        addPair(pair.first, pair.second);
    for (const VolumePair& pair : m_pendingRemovals)
        removePair(pair.first, pair.second);
    m_pendingAdditions.clear();
    m_pendingRemovals.clear();
}

void GsCollisionBroadPhase::removeVolume(GsCollisionVolume* volume)
{
    removeVolumePairs(volume);
    if (!isRegistered(volume))
        return;
    for (int axis = 0; axis < 3 && !volume->m_parked; ++axis)
        for (int kind = 0; kind < 2; ++kind)
        {
            EndPoint key;
            key.order = volume->m_endOrders[axis + 3 * kind];
            key.kind = kind;
            key.sequence = volume->m_endSequences[axis + 3 * kind];
            m_axes[axis].erase(key);
        }
    if (!volume->m_parked)
        m_tree.remove(volume->m_treeLeaf);
    volume->m_parked = false;
    // The last volume takes the leaving one's place.
    const std::size_t index = static_cast<std::size_t>(volume->m_registeredIndex);
    m_volumes[index] = m_volumes.back();
    m_volumes[index]->m_registeredIndex = static_cast<int64_t>(index);
    m_volumes.pop_back();
    volume->m_registeredIndex = -1;
    volume->m_treeLeaf = GsCollisionBoxTree::kNone;
}

void GsCollisionBroadPhase::moveEndPoint(GsCollisionVolume* volume, int axis, int kind)
{
    const BcBox& box = volume->m_worldBox;
    const int end = axis + 3 * kind;
    const uint32_t target =
        EndPoint::orderOf(axisValue(kind == 0 ? box.minimum() : box.maximum(), axis));
    const uint32_t old = volume->m_endOrders[end];
    if (target == old)
        return;
    AxisList& list = m_axes[axis];
    EndPoint key;
    key.order = old;
    key.kind = kind;
    key.sequence = volume->m_endSequences[end];
    const AxisList::Position at = list.find(key);
    if (at == list.end())
        return;
    EndPoint moved = list.at(at);
    if (target < old)
        sweepTowardsHead(list, at, target);
    else
        sweepTowardsTail(list, at, target);
    list.erase(key);
    moved.order = target;
    moved.sequence = target < old ? --m_lowestSequence : ++m_highestSequence;
    volume->m_endOrders[end] = moved.order;
    volume->m_endSequences[end] = moved.sequence;
    list.insert(moved);
}

void GsCollisionBroadPhase::sweepTowardsTail(const AxisList& list, AxisList::Position at,
                                             uint32_t order)
{
    const EndPoint& moving = list.at(at);
    for (AxisList::Position p = list.next(at); p != list.end(); p = list.next(p))
    {
        const EndPoint& next = list.at(p);
        if (order < next.order || (order == next.order && moving.kind < next.kind))
            break;
        if (next.kind != moving.kind && next.volume != moving.volume)
        {
            if (moving.kind == 0)
                queueRemoval(moving.volume, next.volume);
            else if (acceptsMasks(moving.categoryBits, moving.collisionMask, next) &&
                     boxesOverlap(moving.volume->m_worldBox, next.volume->m_worldBox))
                queueAddition(moving.volume, next.volume);
        }
    }
}

void GsCollisionBroadPhase::sweepTowardsHead(const AxisList& list, AxisList::Position at,
                                             uint32_t order)
{
    const EndPoint& moving = list.at(at);
    for (AxisList::Position p = at; p != list.begin();)
    {
        p = list.previous(p);
        const EndPoint& previous = list.at(p);
        if (previous.order < order || (previous.order == order && previous.kind < moving.kind))
            break;
        if (previous.kind != moving.kind && previous.volume != moving.volume)
        {
            if (previous.kind == 0)
                queueRemoval(moving.volume, previous.volume);
            else if (acceptsMasks(moving.categoryBits, moving.collisionMask, previous) &&
                     boxesOverlap(moving.volume->m_worldBox, previous.volume->m_worldBox))
                queueAddition(moving.volume, previous.volume);
        }
    }
}

void GsCollisionBroadPhase::queueAddition(GsCollisionVolume* moving, GsCollisionVolume* other)
{
    // The sweeps queue only pairs whose masks accept each other.
    if (other->m_additionQueuedIn == m_update)
        return;
    other->m_additionQueuedIn = m_update;
    m_pendingAdditions.push_back(ordered(moving, other));
}

void GsCollisionBroadPhase::queueRemoval(GsCollisionVolume* moving, GsCollisionVolume* other)
{
    if (other->m_removalQueuedIn == m_update)
        return;
    // Removing a pair that neither exists nor is about to be added changes nothing; leaving
    // it out keeps the queue short when a volume sweeps past many others.
    if (!linked(moving, other, moving->m_pairLinks, other->m_pairLinks) &&
        other->m_additionQueuedIn != m_update)
        return;
    other->m_removalQueuedIn = m_update;
    m_pendingRemovals.push_back(ordered(moving, other));
}

void GsCollisionBroadPhase::addPair(GsCollisionVolume* a, GsCollisionVolume* b)
{
    if (!linked(a, b, a->m_pairLinks, b->m_pairLinks))
        linkPair(a, b);
}

void GsCollisionBroadPhase::linkPair(GsCollisionVolume* a, GsCollisionVolume* b)
{
    m_pairs.link(a, b, a->m_pairLinks, b->m_pairLinks);
}

void GsCollisionBroadPhase::unlinkFrom(GsCollisionVolume* volume, GsCollisionPair* pair)
{
    GsPairList<GsCollisionPair>::unlink(volume, pair, volume->m_pairLinks, volume->m_pairHoles);
}

void GsCollisionBroadPhase::removePair(GsCollisionVolume* a, GsCollisionVolume* b)
{
    // The pair of the two is looked for in the shorter list of links.
    const bool fromA = a->m_pairLinks.size() <= b->m_pairLinks.size();
    GsCollisionVolume* self = fromA ? a : b;
    GsCollisionVolume* other = fromA ? b : a;
    for (std::size_t i = 0; i < self->m_pairLinks.size(); ++i)
    {
        GsCollisionPair* pair = self->m_pairLinks[i];
        if (!pair || pair->other(self) != other)
            continue;
        // Two volumes have one pair at most (a pair is made only where none is).
        unlinkFrom(other, pair);
        unlinkFrom(self, pair);
        m_pairs.release(pair);
        return;
    }
}

void GsCollisionBroadPhase::removeVolumePairs(GsCollisionVolume* volume)
{
    for (GsCollisionPair* pair : volume->m_pairLinks)
    {
        if (!pair)
            continue;
        unlinkFrom(pair->other(volume), pair);
        m_pairs.release(pair);
    }
    volume->m_pairLinks.clear();
    volume->m_pairHoles = 0;
}

bool GsCollisionBroadPhase::collectTouching(GsCollisionVolume* volume)
{
    m_touching.clear();
    for (GsCollisionPair* pair : volume->m_pairLinks)
        if (pair && testShapePair(pair->first->shape(), pair->first->transform(),
                                  pair->second->shape(), pair->second->transform()))
            m_touching.push_back(pair);
    return !m_touching.empty();
}

GsCollisionVolume* GsCollisionBroadPhase::castSegment(const BcVector3& start, const BcVector3& end,
                                                      uint32_t mask, GsCollisionHit* hit,
                                                      bool twoSided)
{
    const BcVector3 delta = end - start;
    const BcVector3 middle = start + delta * 0.5f;
    const BcVector3 half((std::fabs(delta.x) + 1.0f) * 0.5f, (std::fabs(delta.y) + 1.0f) * 0.5f,
                         (std::fabs(delta.z) + 1.0f) * 0.5f);
    // The volumes a query volume (category bits = mask, collision mask = all bits) would
    // pair with, registered and then moved to that box, in the order its pairs would be
    // made, without registering one.
    const BcBox queryBox(middle - half, middle + half);
    collectPartners(queryBox, mask, 0xFFFFFFFFu, nullptr, m_candidates);

    const float length = delta.length();
    GsCollisionVolume* result = nullptr;
    for (GsCollisionVolume* candidate : m_candidates)
    {
        const BcMatrix4 toLocal = candidate->transform().inverse();
        GsCollisionHit local;
        local.distance = length;
        if (!castSegmentAgainstShape(candidate->shape(), start.transformed(toLocal),
                                     end.transformed(toLocal), &local, twoSided))
            continue;
        if (!hit)
        {
            result = candidate;
            break;
        }
        if (local.distance <= hit->distance)
        {
            *hit = local;
            result = candidate;
        }
    }
    if (result && hit)
    {
        hit->point.transform(result->transform());
        hit->normal.rotateBy(result->transform());
    }
    return result;
}

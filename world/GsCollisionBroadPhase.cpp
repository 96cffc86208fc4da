#include "world/GsCollisionBroadPhase.h"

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

bool linked(const GsCollisionVolume* a, const GsCollisionVolume* b)
{
    for (const GsCollisionPair* pair : a->pairLinks())
        if (pair->other(a) == b)
            return true;
    return false;
}
} // namespace

GsCollisionBroadPhase::~GsCollisionBroadPhase()
{
    // Volumes that outlive the broad phase must not keep links to pair records freed here.
    for (GsCollisionVolume* volume : m_volumes)
        volume->m_pairLinks.clear();
}

void GsCollisionBroadPhase::addVolume(GsCollisionVolume* volume)
{
    m_volumes.push_back(volume);
    // The same outcome as putting both end points of each axis at the head and sweeping them
    // to their places: only the x maximum's sweep past the other volumes' minimums can make
    // pairs (a new volume has none to remove, and every volume it overlaps starts below its
    // x maximum), so the end points go straight to their places and that sweep is a scan.
    const BcBox& box = volume->m_worldBox;
    for (int axis = 0; axis < 3; ++axis)
    {
        volume->m_endCoordinates[axis] = axisValue(box.minimum(), axis);
        volume->m_endCoordinates[axis + 3] = axisValue(box.maximum(), axis);
        for (int kind = 0; kind < 2; ++kind)
            insertSorted(m_axes[axis], {volume->m_endCoordinates[axis + 3 * kind], kind,
                                        volume->m_categoryBits, volume->m_collisionMask, volume});
    }
    queueNewVolumePairs(volume);
    applyPending();
}

void GsCollisionBroadPhase::insertSorted(std::vector<EndPoint>& list, const EndPoint& point)
{
    // After every end point that sorts before it or equal to it, as a sweep would leave it.
    const auto after = [](const EndPoint& key, const EndPoint& e) {
        return key.coordinate < e.coordinate ||
               (key.coordinate == e.coordinate && key.kind < e.kind);
    };
    list.insert(std::upper_bound(list.begin(), list.end(), point, after), point);
}

void GsCollisionBroadPhase::queueNewVolumePairs(GsCollisionVolume* volume)
{
    const BcBox& box = volume->m_worldBox;
    for (const EndPoint& e : m_axes[0])
    {
        if (e.volume == volume)
        {
            if (e.kind == 1)
                break;
            continue;
        }
        if (e.kind == 0 && acceptsMasks(volume->m_categoryBits, volume->m_collisionMask, e) &&
            boxesOverlap(box, e.volume->m_worldBox))
            queueAddition(volume, e.volume);
    }
}

void GsCollisionBroadPhase::updateVolume(GsCollisionVolume* volume)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        moveEndPoint(volume, axis, 0);
        moveEndPoint(volume, axis, 1);
    }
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
    for (int axis = 0; axis < 3; ++axis)
    {
        std::vector<EndPoint>& list = m_axes[axis];
        for (int kind = 0; kind < 2; ++kind)
        {
            const std::size_t index =
                findEndPoint(list, volume->m_endCoordinates[axis + 3 * kind], kind, volume);
            if (index < list.size())
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    const auto found = std::find(m_volumes.rbegin(), m_volumes.rend(), volume);
    if (found != m_volumes.rend())
        m_volumes.erase(std::next(found).base());
}

std::size_t GsCollisionBroadPhase::findEndPoint(const std::vector<EndPoint>& list, float coordinate,
                                                int kind, const GsCollisionVolume* volume) const
{
    const auto before = [](const EndPoint& e, const std::pair<float, int>& key)
    { return e.coordinate < key.first || (e.coordinate == key.first && e.kind < key.second); };
    auto it = std::lower_bound(list.begin(), list.end(), std::make_pair(coordinate, kind), before);
    for (; it != list.end() && it->coordinate == coordinate && it->kind == kind; ++it)
        if (it->volume == volume)
            return static_cast<std::size_t>(it - list.begin());
    // Not where its key sorts (a coordinate that is no number): search the whole list.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].volume == volume && list[i].kind == kind)
            return i;
    return list.size();
}

void GsCollisionBroadPhase::moveEndPoint(GsCollisionVolume* volume, int axis, int kind)
{
    const BcBox& box = volume->m_worldBox;
    const float target = axisValue(kind == 0 ? box.minimum() : box.maximum(), axis);
    float& stored = volume->m_endCoordinates[axis + 3 * kind];
    std::vector<EndPoint>& list = m_axes[axis];
    const std::size_t index = findEndPoint(list, stored, kind, volume);
    if (index >= list.size())
        return;
    const float old = stored;
    stored = target;
    list[index].coordinate = target;
    if (target < old)
        shiftTowardsHead(list, index);
    else if (target > old)
        shiftTowardsTail(list, index);
}

void GsCollisionBroadPhase::shiftTowardsTail(std::vector<EndPoint>& list, std::size_t index)
{
    const EndPoint moving = list[index];
    std::size_t j = index;
    while (j + 1 < list.size())
    {
        const EndPoint& next = list[j + 1];
        if (moving.coordinate < next.coordinate ||
            (moving.coordinate == next.coordinate && moving.kind < next.kind))
            break;
        if (next.kind != moving.kind && next.volume != moving.volume)
        {
            if (moving.kind == 0)
                queueRemoval(moving.volume, next.volume);
            else if (acceptsMasks(moving.categoryBits, moving.collisionMask, next) &&
                     boxesOverlap(moving.volume->m_worldBox, next.volume->m_worldBox))
                queueAddition(moving.volume, next.volume);
        }
        list[j] = next;
        ++j;
    }
    list[j] = moving;
}

void GsCollisionBroadPhase::shiftTowardsHead(std::vector<EndPoint>& list, std::size_t index)
{
    const EndPoint moving = list[index];
    std::size_t j = index;
    while (j > 0)
    {
        const EndPoint& previous = list[j - 1];
        if (previous.coordinate < moving.coordinate ||
            (previous.coordinate == moving.coordinate && previous.kind < moving.kind))
            break;
        if (previous.kind != moving.kind && previous.volume != moving.volume)
        {
            if (previous.kind == 0)
                queueRemoval(moving.volume, previous.volume);
            else if (acceptsMasks(moving.categoryBits, moving.collisionMask, previous) &&
                     boxesOverlap(moving.volume->m_worldBox, previous.volume->m_worldBox))
                queueAddition(moving.volume, previous.volume);
        }
        list[j] = previous;
        --j;
    }
    list[j] = moving;
}

void GsCollisionBroadPhase::queueAddition(GsCollisionVolume* a, GsCollisionVolume* b)
{
    if (!a->accepts(*b))
        return;
    const VolumePair pair = ordered(a, b);
    if (std::find(m_pendingAdditions.begin(), m_pendingAdditions.end(), pair) ==
        m_pendingAdditions.end())
        m_pendingAdditions.push_back(pair);
}

void GsCollisionBroadPhase::queueRemoval(GsCollisionVolume* a, GsCollisionVolume* b)
{
    const VolumePair pair = ordered(a, b);
    // Removing a pair that neither exists nor is about to be added changes nothing; leaving
    // it out keeps the queue short when a volume sweeps past many others.
    if (!linked(a, b) && std::find(m_pendingAdditions.begin(), m_pendingAdditions.end(), pair) ==
                             m_pendingAdditions.end())
        return;
    if (std::find(m_pendingRemovals.begin(), m_pendingRemovals.end(), pair) ==
        m_pendingRemovals.end())
        m_pendingRemovals.push_back(pair);
}

GsCollisionPair* GsCollisionBroadPhase::allocatePair()
{
    if (m_freePairs.empty())
    {
        m_pairStore.push_back(std::make_unique<GsCollisionPair>());
        return m_pairStore.back().get();
    }
    GsCollisionPair* pair = m_freePairs.back();
    m_freePairs.pop_back();
    return pair;
}

void GsCollisionBroadPhase::releasePair(GsCollisionPair* pair)
{
    if (pair->previous)
        pair->previous->next = pair->next;
    else
        m_pairs = pair->next;
    if (pair->next)
        pair->next->previous = pair->previous;
    *pair = GsCollisionPair();
    --m_pairCount;
    m_freePairs.push_back(pair);
}

void GsCollisionBroadPhase::addPair(GsCollisionVolume* a, GsCollisionVolume* b)
{
    if (linked(a, b))
        return;
    GsCollisionPair* pair = allocatePair();
    pair->first = a;
    pair->second = b;
    pair->previous = nullptr;
    pair->next = m_pairs;
    if (m_pairs)
        m_pairs->previous = pair;
    m_pairs = pair;
    ++m_pairCount;
    a->m_pairLinks.push_back(pair);
    b->m_pairLinks.push_back(pair);
}

void GsCollisionBroadPhase::removePair(GsCollisionVolume* a, GsCollisionVolume* b)
{
    std::vector<GsCollisionPair*>& links = a->m_pairLinks;
    for (std::size_t i = 0; i < links.size();)
    {
        GsCollisionPair* pair = links[i];
        if (pair->other(a) != b)
        {
            ++i;
            continue;
        }
        links.erase(links.begin() + static_cast<std::ptrdiff_t>(i));
        std::vector<GsCollisionPair*>& otherLinks = b->m_pairLinks;
        otherLinks.erase(std::remove(otherLinks.begin(), otherLinks.end(), pair), otherLinks.end());
        releasePair(pair);
    }
}

void GsCollisionBroadPhase::removeVolumePairs(GsCollisionVolume* volume)
{
    for (GsCollisionPair* pair : volume->m_pairLinks)
    {
        std::vector<GsCollisionPair*>& otherLinks = pair->other(volume)->m_pairLinks;
        otherLinks.erase(std::remove(otherLinks.begin(), otherLinks.end(), pair), otherLinks.end());
        releasePair(pair);
    }
    volume->m_pairLinks.clear();
}

bool GsCollisionBroadPhase::collectTouching(GsCollisionVolume* volume)
{
    m_touching.clear();
    for (GsCollisionPair* pair : volume->m_pairLinks)
        if (testShapePair(pair->first->shape(), pair->first->transform(), pair->second->shape(),
                          pair->second->transform()))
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
    // The volumes a query volume of that box (category bits = mask, collision mask = all
    // bits) would pair with on registering, in the order its pairs would be made: the scan
    // of a new volume's registration, without registering one.
    const BcBox queryBox(middle - half, middle + half);
    m_castCandidates.clear();
    for (const EndPoint& e : m_axes[0])
    {
        if (e.coordinate > queryBox.maximum().x)
            break;
        if (e.kind == 0 && acceptsMasks(mask, 0xFFFFFFFFu, e) &&
            boxesOverlap(queryBox, e.volume->m_worldBox))
            m_castCandidates.push_back(e.volume);
    }

    const float length = delta.length();
    GsCollisionVolume* result = nullptr;
    for (GsCollisionVolume* candidate : m_castCandidates)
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

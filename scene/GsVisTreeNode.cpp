/*
 * Sorts cullables into a lazily built binary tree and collects the ones a view can see. add() puts
 * a cullable into a node and marks it dirty; the next query() reaching that node refreshes the
 * child boxes, lets reorganise() split it and sink its cullables, then tests its box against the
 * shared view in GsVisTree. Nodes found inside go to collectSubtree(), partly visible ones to
 * collectOwn() and on to their children. Several nodes may hold one cullable, so its lastView
 * stamp keeps it from being collected twice in a view.
 */
#include "scene/GsVisTreeNode.h"

#include "base/BcMatrix4.h"
#include "base/BcVector4.h"
#include "scene/GsCullable.h"
#include "scene/GsDebugDraw.h"
#include "scene/GsVisManager.h"
#include "scene/GsVisTree.h"
#include "scene/GsVisZone.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

float axisValue(const BcVector3& v, int32_t axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

void setAxisValue(BcVector3& v, int32_t axis, float value)
{
    (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = value;
}

float volume(const BcBox& box)
{
    const BcVector3 extent = box.maximum() - box.minimum();
    return extent.x * extent.y * extent.z;
}

float surfaceArea(const BcBox& box)
{
    const BcVector3 e = box.maximum() - box.minimum();
    return 2.0f * (e.x * e.y + e.z * (e.x + e.y));
}

// Grows `box` by the minimum and the maximum of `other` (a point each), inline: the content
// boxes are refitted on every move.
inline void growBy(BcBox& box, const BcBox& other)
{
    BcVector3& lo = box.minimum();
    BcVector3& hi = box.maximum();
    for (const BcVector3& p : {other.minimum(), other.maximum()})
    {
        lo.x = p.x < lo.x ? p.x : lo.x;
        lo.y = p.y < lo.y ? p.y : lo.y;
        lo.z = p.z < lo.z ? p.z : lo.z;
        hi.x = p.x > hi.x ? p.x : hi.x;
        hi.y = p.y > hi.y ? p.y : hi.y;
        hi.z = p.z > hi.z ? p.z : hi.z;
    }
}

// The node's own cullables whose world boxes overlap the low or the high child box of a
// split, counted for any split position by a binary search, so that weighing every
// candidate of a full node costs n log n rather than n squared. A cullable overlaps the low
// child box (the node's box up to the split on the node's axis) when it overlaps the node's
// box on the other two axes, reaches the node's minimum on the axis and starts at or below
// the split; the high child box likewise from the other side. A coordinate that is no number
// fails every comparison, as in BcBox::overlaps.
class SplitCounter
{
public:
    explicit SplitCounter(const GsVisTreeNode& node)
    {
        const int32_t a = node.axis;
        const BcBox& box = node.box;
        for (const GsCullable* cullable : node.objects)
        {
            const BcBox& b = cullable->worldBox;
            bool others = true;
            for (int32_t o = 0; o < 3; ++o)
                if (o != a)
                    others = others && axisValue(b.minimum(), o) <= axisValue(box.maximum(), o) &&
                             axisValue(b.maximum(), o) >= axisValue(box.minimum(), o);
            if (!others)
                continue;
            const float bMin = axisValue(b.minimum(), a);
            const float bMax = axisValue(b.maximum(), a);
            if (bMax >= axisValue(box.minimum(), a) && !std::isnan(bMin))
                m_lowStarts.push_back(bMin);
            if (bMin <= axisValue(box.maximum(), a) && !std::isnan(bMax))
                m_highEnds.push_back(bMax);
        }
        // A node just past the split count is counted faster by a plain pass than sorted.
        m_sorted = node.objects.size() > kPlainCount;
        if (!m_sorted)
            return;
        std::sort(m_lowStarts.begin(), m_lowStarts.end());
        std::sort(m_highEnds.begin(), m_highEnds.end());
    }

    // Cullables overlapping the low child box whose maximum on the axis is `at`.
    uint32_t low(float at) const
    {
        if (!m_sorted)
            return static_cast<uint32_t>(std::count_if(m_lowStarts.begin(), m_lowStarts.end(),
                                                       [at](float v) { return v <= at; }));
        // upper_bound would run to the end for a value that is no number and count the whole list;
        // 0 is what the plain pass gives.
        if (std::isnan(at))
            return 0;
        // With starts 1, 3, 3, 7 and a split at 3, the first start above it has index 3, so three
        // cullables count.
        return static_cast<uint32_t>(
            std::upper_bound(m_lowStarts.begin(), m_lowStarts.end(), at) - m_lowStarts.begin());
    }
    // Cullables overlapping the high child box whose minimum on the axis is `at`.
    uint32_t high(float at) const
    {
        if (!m_sorted)
            return static_cast<uint32_t>(std::count_if(m_highEnds.begin(), m_highEnds.end(),
                                                       [at](float v) { return v >= at; }));
        if (std::isnan(at))
            return 0;
        return static_cast<uint32_t>(
            m_highEnds.end() - std::lower_bound(m_highEnds.begin(), m_highEnds.end(), at));
    }

private:
    static constexpr std::size_t kPlainCount = 64;

    std::vector<float> m_lowStarts;
    std::vector<float> m_highEnds;
    bool m_sorted = false;
};

} // namespace

GsVisTreeNode::GsVisTreeNode(GsVisTreeNode* parentNode, int32_t splitAxis)
    : parent(parentNode), axis(splitAxis)
{
    // Empty until a cullable arrives; the root grows its box from here.
    box.setEmptyFloatMax();
    contentBox.setEmptyFloatMax();
}

GsVisTreeNode::~GsVisTreeNode()
{
    delete low;
    delete high;
    // The parent's low or high pointer is left as it is, so a node deleted on its own must be
    // detached first, as reorganise() does.
    for (GsCullable* cullable : objects)
        if (cullable)
            cullable->dropNode(this);
}

void GsVisTreeNode::add(GsCullable* cullable)
{
    // nodes and m_slots run in step: the slot is read before the push, so it is the index the
    // cullable is about to get.
    cullable->nodes.push_back(this);
    cullable->m_slots.push_back(static_cast<uint32_t>(objects.size()));
    objects.push_back(cullable);
    ++count;
    dirty = 1;
    growBy(contentBox, cullable->worldBox);
    cullable->m_enteredBox = cullable->worldBox;
}

void GsVisTreeNode::removeAt(uint32_t slot, GsCullable* cullable, const BcBox& entered)
{
    // A wrong or already emptied slot changes nothing, so repeating the call does not lower count
    // twice.
    if (slot >= objects.size() || objects[slot] != cullable)
        return;
    objects[slot] = nullptr;
    // objects keeps its size, so size minus count is the number of holes: out of ten entries the
    // sixth removal leaves 6 holes against 4 cullables, and compact() runs.
    --count;
    dirty = 1;
    if (count == 0)
    {
        objects.clear();
        contentBox.setEmptyFloatMax();
        contentStale = 0;
        return;
    }
    if (!contentStale)
    {
        const BcVector3& lo = contentBox.minimum();
        const BcVector3& hi = contentBox.maximum();
        const BcVector3& blo = entered.minimum();
        const BcVector3& bhi = entered.maximum();
        // Only a box reaching a face of the content box can shrink it.
        if (blo.x <= lo.x || blo.y <= lo.y || blo.z <= lo.z || bhi.x >= hi.x ||
            bhi.y >= hi.y || bhi.z >= hi.z)
            contentStale = 1;
    }
    // Holes outnumbering the cullables are closed, which costs no more than the leaves
    // that made them.
    if (objects.size() - count > count)
        compact();
}

void GsVisTreeNode::compact()
{
    size_t kept = 0;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        GsCullable* cullable = objects[i];
        if (!cullable)
            continue;
        // Entries move forward in their old order. kept is at most i, so no unread entry is
        // overwritten, and a cullable that did not move keeps its slot.
        if (kept != i)
        {
            objects[kept] = cullable;
            cullable->setSlot(this, static_cast<uint32_t>(kept));
        }
        ++kept;
    }
    objects.resize(kept);
}

void GsVisTreeNode::reinsert(GsCullable* cullable)
{
    // The climb ends at the root even when the box does not fit there. A node higher than needed
    // will do, since add() marks it dirty and a later query can sink the cullable again.
    GsVisTreeNode* node = this;
    while (!node->box.containsBox(cullable->worldBox) && node->parent)
        node = node->parent;
    cullable->leaveTree();
    node->add(cullable);
    if (!node->parent)
    {
        node->box.addBox(cullable->worldBox);
        if (node->low || node->high)
            node->flags |= kRefreshChildren;
    }
}

void GsVisTreeNode::refitContent()
{
    contentStale = 0;
    contentBox.setEmptyFloatMax();
    for (GsCullable* cullable : objects)
        if (cullable)
            growBy(contentBox, cullable->worldBox);
}

void GsVisTreeNode::refitChanged(const BcBox& before, const BcBox& after)
{
    // A refit is due anyway; it takes the new box with the rest.
    if (contentStale)
        return;
    const BcVector3& lo = contentBox.minimum();
    const BcVector3& hi = contentBox.maximum();
    const BcVector3& blo = before.minimum();
    const BcVector3& bhi = before.maximum();
    // Touching a face counts as bounding it. With content from 0 to 10 on x, an old box of 2 to 10
    // forces the refit, while 2 to 9 does not if the other axes are clear too.
    const bool bounded = blo.x <= lo.x || blo.y <= lo.y || blo.z <= lo.z || bhi.x >= hi.x ||
                         bhi.y >= hi.y || bhi.z >= hi.z;
    if (bounded)
    {
        // The refit reads worldBox from the cullables, so a moved one must already carry its new
        // box there.
        refitContent();
        return;
    }
    // Every face of the content box belongs to another cullable: it stays, grown by the new box.
    if (!after.isEmpty())
        growBy(contentBox, after);
}

GsCullBox GsVisTreeNode::childBox(bool highSide) const
{
    GsCullBox child = box;
    const float lo = axisValue(box.minimum(), axis);
    const float hi = axisValue(box.maximum(), axis);
    // The split can lie outside the box, since cullables may stick out of it: in a box from 0 to
    // 10 a split at 12 is taken as 10, and the high child is flat.
    const float at = std::max(lo, std::min(split, hi));
    setAxisValue(highSide ? child.minimum() : child.maximum(), axis, at);
    child.startPlane = box.startPlane;
    return child;
}

void GsVisTreeNode::refreshChildren()
{
    GsVisTreeNode* children[2] = {low, high};
    for (int side = 0; side < 2; ++side)
    {
        GsVisTreeNode* child = children[side];
        if (!child)
            continue;
        const GsCullBox derived = childBox(side == 1);
        if (!child->box.sameBounds(derived))
        {
            child->box = derived;
            child->flags |= kRefreshChildren;
            // query() reuses a cached kPartly alone, so kOutside makes it test the new box afresh.
            child->setState(kOutside);
        }
    }
    flags &= ~kRefreshChildren;
}

bool GsVisTreeNode::reorganise()
{
    // Holes must go first: splitNode() and the loop below read the entries without a null check.
    compact();
    if (objects.empty())
    {
        // The root has no parent and stays when empty; so does a node with children, which may
        // still hold cullables.
        if (!low && !high && parent)
        {
            (parent->low == this ? parent->low : parent->high) = nullptr;
            return true;
        }
        return false;
    }
    if (!low && !high && count > kSplitCount)
        splitNode();
    if (!low && !high)
        return false;
    movedDown = 0;
    const float ownVolume = volume(box);
    for (GsCullable*& cullable : objects)
    {
        bool sunk = false;
        // A cullable whose volume equals or exceeds the node's stays here; a flat one has volume 0
        // and can sink.
        if (ownVolume > volume(cullable->worldBox))
        {
            for (GsVisTreeNode* child : {low, high})
                if (child && child->box.overlaps(cullable->worldBox))
                {
                    child->add(cullable);
                    sunk = true;
                }
        }
        if (sunk)
        {
            ++movedDown;
            --count;
            // query() cleared dirty before calling, so this has the node reorganised again at its
            // next query.
            dirty = 1;
            cullable->dropNode(this);
            cullable = nullptr;
        }
    }
    if (movedDown)
    {
        compact();
        refitContent();
    }
    return false;
}

void GsVisTreeNode::splitNode()
{
    std::stable_sort(objects.begin(), objects.end(),
                     [this](const GsCullable* a, const GsCullable* b)
                     {
                         const BcVector4& pa = a->transform[3];
                         const BcVector4& pb = b->transform[3];
                         const float va = axis == 0 ? pa.x : (axis == 1 ? pa.y : pa.z);
                         const float vb = axis == 0 ? pb.x : (axis == 1 ? pb.y : pb.z);
                         return va < vb;
                     });
    // The sort moved entries without telling the cullables, so their slots are set again to match.
    for (size_t i = 0; i < objects.size(); ++i)
        objects[i]->setSlot(this, static_cast<uint32_t>(i));
    const SplitCounter counter(*this);
    bool found = false;
    float bestCost = 0.0f;
    float bestSplit = 0.0f;
    uint32_t bestLow = 0;
    uint32_t bestHigh = 0;
    // childBox() reads split, so each candidate is written there for the trial and the old value
    // is put back after the loop.
    const float savedSplit = split;
    for (size_t i = 0; i + 1 < objects.size(); ++i)
    {
        const GsCullBox& current = objects[i]->worldBox;
        const GsCullBox& next = objects[i + 1]->worldBox;
        const float currentMax = axisValue(current.maximum(), axis);
        const float nextMin = axisValue(next.minimum(), axis);
        // A gap between neighbours is halved: a maximum of 4 and a minimum of 6 give 5. Without a
        // gap the centres are used: 3 and 4 give 3.5.
        const float candidate =
            nextMin > currentMax
                ? (currentMax + nextMin) * 0.5f
                : (axisValue(current.center(), axis) + axisValue(next.center(), axis)) * 0.5f;
        split = candidate;
        const GsCullBox lowBox = childBox(false);
        const GsCullBox highBox = childBox(true);
        // Both child boxes meet at the clamped candidate.
        const float at = axisValue(lowBox.maximum(), axis);
        const uint32_t lowCount = counter.low(at);
        const uint32_t highCount = counter.high(at);
        // Surface area stands for how likely a child is to be visited, the count for the work
        // there: areas 22 and 30 with 6 and 12 cullables cost 132 + 360 = 492. A cullable in both
        // children is paid for twice.
        const float cost = surfaceArea(lowBox) * static_cast<float>(lowCount) +
                           surfaceArea(highBox) * static_cast<float>(highCount);
        if (!found || cost < bestCost)
        {
            found = true;
            bestCost = cost;
            bestSplit = candidate;
            bestLow = lowCount;
            bestHigh = highCount;
        }
    }
    split = savedSplit;
    if (!found)
        return;
    // Three generations passing the same number of cullables down gain nothing by a fourth.
    if (parent && parent->parent)
    {
        // movedDown dates from the last time these ancestors sank cullables. If both passed down
        // 20 and the best split here would again give 20 to the same child, the node stays a leaf.
        const uint32_t p = parent->movedDown;
        const uint32_t g = parent->parent->movedDown;
        if ((bestLow == p && bestLow == g) || (bestHigh == p && bestHigh == g))
            return;
    }
    split = bestSplit;
    const int32_t childAxis = (axis + 1) % 3;
    low = new GsVisTreeNode(this, childAxis);
    low->box = childBox(false);
    high = new GsVisTreeNode(this, childAxis);
    high->box = childBox(true);
}

bool GsVisTreeNode::query(uint32_t mask)
{
    GsVisManager* manager = GsVisManager::instance();
    if (manager->debugDraw)
        debugDrawBox(box, 0.0f, 1.0f, 1.0f);
    // This comes before reorganise(), which sinks cullables by the children's boxes.
    if (flags & kRefreshChildren)
        refreshChildren();
    if (dirty)
    {
        dirty = 0;
        // The node has unhooked itself and holds nothing, so there is nothing to collect; the
        // caller still has the pointer and deletes it.
        if (reorganise())
            return true;
    }
    const bool hasChild = low || high;
    // A node partly visible in this view or the previous one keeps its state untested.
    const bool useCached =
        hasChild && state() == kPartly && lastTest + 1 >= manager->viewCount;
    // With lastTest 7 the state serves view 8, as 7 + 1 >= 8, and is tested afresh in view 9
    // unless the children's states renew it below.
    if (!useCached)
    {
        setState(static_cast<uint32_t>(
            box.testFrustum(GsVisTree::s_queryFrustum, mask, manager->currentList == 1)));
        lastTest = manager->viewCount;
    }
    const uint32_t current = state();
    if (current == kOutside)
        return false;
    if (current == kInside)
    {
        collectSubtree();
        return false;
    }
    collectOwn(mask);
    for (GsVisTreeNode** side : {&low, &high})
    {
        // The child may set low or high to null through its parent pointer while it runs, so this
        // copy is what gets deleted.
        GsVisTreeNode* child = *side;
        if (child && child->query(mask))
            delete child;
    }
    if (low && high)
    {
        // Children that agree give the node their state: two outside make it outside, so the next
        // view tests it instead of reusing kPartly. If both are partly visible, the new lastTest
        // carries the cached state into the next view. Children that differ leave both values
        // alone.
        if (low->state() == high->state())
        {
            setState(low->state());
            lastTest = manager->viewCount;
        }
    }
    else if (low || high)
    {
        setState((low ? low : high)->state());
        lastTest = manager->viewCount;
    }
    return false;
}

void GsVisTreeNode::collectOwn(uint32_t mask)
{
    if (count == 0)
        return;
    GsVisManager* manager = GsVisManager::instance();
    const bool inwards = manager->currentList == 1;
    // The content box must be current, since a miss below skips the node's own cullables
    // altogether.
    refreshContent();
    uint32_t contentMask = mask;
    if (contentBox.testFrustum(GsVisTree::s_queryFrustum, contentMask, inwards) ==
        GsCullBox::kOutside)
        return;
    const uint32_t view = manager->viewCount;
    const BcVector2& rectMin = GsVisTree::s_rectMin;
    const BcVector2& rectMax = GsVisTree::s_rectMax;
    // Index loop: collecting never changes this node's list, but stays safe if it did.
    for (size_t i = 0; i < objects.size(); ++i)
    {
        GsCullable* cullable = objects[i];
        // The stamp skips a cullable that another node holding it has already yielded in this
        // view.
        if (!cullable || !cullable->enabled || cullable->lastView == view)
            continue;
        if (cullable->mode == GsCullable::kWithNode)
        {
            if (manager->debugDraw)
                debugDrawBox(cullable->worldBox, 1.0f, 0.0f, 1.0f);
        }
        else
        {
            const BcVector3 centre = cullable->worldBox.center();
            // (centre, 1) x viewProjection, written out: this runs for every object seen.
            const BcMatrix4& m = manager->viewProjection;
            const BcVector4 clip(
                centre.x * m[0].x + centre.y * m[1].x + centre.z * m[2].x + m[3].x,
                centre.x * m[0].y + centre.y * m[1].y + centre.z * m[2].y + m[3].y,
                centre.x * m[0].z + centre.y * m[1].z + centre.z * m[2].z + m[3].z,
                centre.x * m[0].w + centre.y * m[1].w + centre.z * m[2].w + m[3].w);
            bool visible = false;
            // Checked before the division: passing means clip.w is not negative, so a centre
            // behind the camera is not mirrored onto the screen.
            if (-clip.w <= clip.x && clip.x <= clip.w && -clip.w <= clip.y && clip.y <= clip.w &&
                -clip.w <= clip.z && clip.z <= clip.w)
            {
                const float sx = clip.x / clip.w;
                const float sy = clip.y / clip.w;
                visible = sx >= rectMin.x && sx <= rectMax.x && sy >= rectMin.y && sy <= rectMax.y;
            }
            if (!visible)
            {
                // A centre that misses does not settle it: the whole box is tested too, with the
                // mask the root starts from, so a large object whose centre lies off the rectangle
                // can still be collected.
                uint32_t fresh = 63;
                visible = cullable->worldBox.testFrustum(GsVisTree::s_queryFrustum, fresh,
                                                         inwards) != GsCullBox::kOutside;
            }
            if (!visible)
                continue;
            if (manager->debugDraw)
                debugDrawBox(cullable->worldBox, 1.0f, 0.0f, 0.0f);
        }
        cullable->lastView = view;
        // A portal is handed to its zone instead of the draw list; one without a zone is dropped
        // for this view.
        if (cullable->mode == GsCullable::kPortal)
        {
            if (cullable->zone)
                cullable->zone->addVisiblePortal(cullable);
        }
        else
            manager->addToCurrentList(cullable);
    }
}

// Pending work is left alone: no node below is split or retested, so dirty and the cached states
// wait for a query that reaches them.
void GsVisTreeNode::collectSubtree()
{
    GsVisManager* manager = GsVisManager::instance();
    const uint32_t view = manager->viewCount;
    if (count > 0)
    {
        if (manager->debugDraw)
        {
            refreshContent();
            debugDrawBox(contentBox, 0.0f, 0.0f, 1.0f);
        }
        for (size_t i = 0; i < objects.size(); ++i)
        {
            GsCullable* cullable = objects[i];
            if (!cullable || !cullable->enabled || cullable->lastView == view)
                continue;
            if (manager->debugDraw)
            {
                if (cullable->mode == GsCullable::kWithNode)
                    debugDrawBox(cullable->worldBox, 0.0f, 1.0f, 0.0f);
                else
                    debugDrawBox(cullable->worldBox, 1.0f, 1.0f, 0.0f);
            }
            cullable->lastView = view;
            if (cullable->mode == GsCullable::kPortal)
            {
                if (cullable->zone)
                    cullable->zone->addVisiblePortal(cullable);
            }
            else
                manager->addToCurrentList(cullable);
        }
    }
    if (low)
        low->collectSubtree();
    if (high)
        high->collectSubtree();
}

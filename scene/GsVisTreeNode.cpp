#include "scene/GsVisTreeNode.h"

#include "base/BcVector4.h"
#include "scene/GsCullable.h"
#include "scene/GsDebugDraw.h"
#include "scene/GsVisManager.h"
#include "scene/GsVisTree.h"
#include "scene/GsVisZone.h"

#include <algorithm>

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

void removeNode(GsCullable* cullable, GsVisTreeNode* node)
{
    auto found = std::find(cullable->nodes.begin(), cullable->nodes.end(), node);
    if (found != cullable->nodes.end())
        cullable->nodes.erase(found);
}

} // namespace

GsVisTreeNode::GsVisTreeNode(GsVisTreeNode* parentNode, int32_t splitAxis)
    : parent(parentNode), axis(splitAxis)
{
}

GsVisTreeNode::~GsVisTreeNode()
{
    delete low;
    delete high;
    for (GsCullable* cullable : objects)
        removeNode(cullable, this);
}

void GsVisTreeNode::add(GsCullable* cullable)
{
    objects.push_back(cullable);
    ++count;
    dirty = 1;
    contentBox.addPoint(cullable->worldBox.minimum());
    contentBox.addPoint(cullable->worldBox.maximum());
    cullable->nodes.push_back(this);
}

void GsVisTreeNode::reinsert(GsCullable* cullable)
{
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
    contentBox.setEmptyFloatMax();
    for (GsCullable* cullable : objects)
    {
        contentBox.addPoint(cullable->worldBox.minimum());
        contentBox.addPoint(cullable->worldBox.maximum());
    }
}

GsCullBox GsVisTreeNode::childBox(bool highSide) const
{
    GsCullBox child = box;
    const float lo = axisValue(box.minimum(), axis);
    const float hi = axisValue(box.maximum(), axis);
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
            child->setState(kOutside);
        }
    }
    flags &= ~kRefreshChildren;
}

bool GsVisTreeNode::reorganise()
{
    if (objects.empty())
    {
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
    std::vector<GsCullable*> kept;
    kept.reserve(objects.size());
    for (GsCullable* cullable : objects)
    {
        bool sunk = false;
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
            dirty = 1;
            removeNode(cullable, this);
        }
        else
            kept.push_back(cullable);
    }
    objects.swap(kept);
    if (movedDown)
        refitContent();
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
    bool found = false;
    float bestCost = 0.0f;
    float bestSplit = 0.0f;
    uint32_t bestLow = 0;
    uint32_t bestHigh = 0;
    const float savedSplit = split;
    for (size_t i = 0; i + 1 < objects.size(); ++i)
    {
        const GsCullBox& current = objects[i]->worldBox;
        const GsCullBox& next = objects[i + 1]->worldBox;
        const float currentMax = axisValue(current.maximum(), axis);
        const float nextMin = axisValue(next.minimum(), axis);
        const float candidate =
            nextMin > currentMax
                ? (currentMax + nextMin) * 0.5f
                : (axisValue(current.center(), axis) + axisValue(next.center(), axis)) * 0.5f;
        split = candidate;
        const GsCullBox lowBox = childBox(false);
        const GsCullBox highBox = childBox(true);
        uint32_t lowCount = 0;
        uint32_t highCount = 0;
        for (GsCullable* cullable : objects)
        {
            if (cullable->worldBox.overlaps(lowBox))
                ++lowCount;
            if (cullable->worldBox.overlaps(highBox))
                ++highCount;
        }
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
    if (flags & kRefreshChildren)
        refreshChildren();
    if (dirty)
    {
        dirty = 0;
        if (reorganise())
            return true;
    }
    const bool hasChild = low || high;
    // A node partly visible in this view or the previous one keeps its state untested.
    const bool useCached =
        hasChild && state() == kPartly && lastTest + 1 >= manager->viewCount;
    if (!useCached)
    {
        setState(static_cast<uint32_t>(box.testFrustum(GsVisTree::s_queryFrustum, mask)));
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
        GsVisTreeNode* child = *side;
        if (child && child->query(mask))
            delete child;
    }
    if (low && high)
    {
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
    uint32_t contentMask = mask;
    if (contentBox.testFrustum(GsVisTree::s_queryFrustum, contentMask) == GsCullBox::kOutside)
        return;
    GsVisManager* manager = GsVisManager::instance();
    const uint32_t view = manager->viewCount;
    const BcVector2& rectMin = GsVisTree::s_rectMin;
    const BcVector2& rectMax = GsVisTree::s_rectMax;
    // Index loop: collecting never changes this node's list, but stays safe if it did.
    for (size_t i = 0; i < objects.size(); ++i)
    {
        GsCullable* cullable = objects[i];
        if (!cullable->enabled || cullable->lastView == view)
            continue;
        if (cullable->mode == GsCullable::kWithNode)
        {
            if (manager->debugDraw)
                debugDrawBox(cullable->worldBox, 1.0f, 0.0f, 1.0f);
        }
        else
        {
            const BcVector3 centre = cullable->worldBox.center();
            const BcVector4 clip =
                BcVector4(centre.x, centre.y, centre.z, 1.0f).transform(manager->viewProjection);
            bool visible = false;
            if (-clip.w <= clip.x && clip.x <= clip.w && -clip.w <= clip.y && clip.y <= clip.w &&
                -clip.w <= clip.z && clip.z <= clip.w)
            {
                const float sx = clip.x / clip.w;
                const float sy = clip.y / clip.w;
                visible = sx >= rectMin.x && sx <= rectMax.x && sy >= rectMin.y && sy <= rectMax.y;
            }
            if (!visible)
            {
                uint32_t fresh = 63;
                visible = cullable->worldBox.testFrustum(GsVisTree::s_queryFrustum, fresh) !=
                          GsCullBox::kOutside;
            }
            if (!visible)
                continue;
            if (manager->debugDraw)
                debugDrawBox(cullable->worldBox, 1.0f, 0.0f, 0.0f);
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

void GsVisTreeNode::collectSubtree()
{
    GsVisManager* manager = GsVisManager::instance();
    const uint32_t view = manager->viewCount;
    if (count > 0)
    {
        if (manager->debugDraw)
            debugDrawBox(contentBox, 0.0f, 0.0f, 1.0f);
        for (size_t i = 0; i < objects.size(); ++i)
        {
            GsCullable* cullable = objects[i];
            if (!cullable->enabled || cullable->lastView == view)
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

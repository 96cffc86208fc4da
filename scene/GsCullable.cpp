/*
 * Keeps a cullable's world box, zone and tree membership in step while it is placed, moved and
 * switched between modes. place() chooses between entering a zone's tree at the root, refitting
 * the node that already holds the cullable and reinserting it from that node. setMode() moves it
 * between the trees and the manager's list. nodes and m_slots are parallel arrays, so an entry
 * must be added to or removed from both together.
 */
#include "scene/GsCullable.h"

#include "scene/GsVisManager.h"
#include "scene/GsVisTreeNode.h"
#include "scene/GsVisZone.h"

#include <cstddef>

GsCullable::GsCullable()
{
    localBox.setEmpty();
    transform.setIdentity();
}

GsCullable::~GsCullable()
{
    leaveTree();
    // The check lets a cullable be destroyed after the manager is gone.
    if (mode == kAlwaysVisible && GsVisManager::hasInstance())
        GsVisManager::instance()->removeAlwaysVisible(this);
}

void GsCullable::updateWorldBox()
{
    // Works on a copy, so localBox stays untransformed and repeated updates do not accumulate.
    BcBox box = localBox;
    box.transform(transform);
    worldBox = GsCullBox(box);
}

void GsCullable::place(GsVisZone* newZone, const BcMatrix4& placement, const BcBox& box)
{
    placed = 1;
    if (mode == kAlwaysVisible)
    {
        // Only the zone is recorded here; the transform and boxes keep their old values until a
        // placement in another mode.
        zone = newZone;
        return;
    }
    if (newZone != zone)
    {
        if (zone)
            leaveTree();
        zone = newZone;
        if (!newZone)
            return;
        transform = placement;
        localBox = box;
        updateWorldBox();
        newZone->tree.insert(this);
        return;
    }
    if (!newZone)
        return;
    const bool sameLocalBox = GsCullBox(localBox).sameBounds(box);
    // A cullable that left the trees (always visible for a while) enters again at the root,
    // whether it moved or not.
    if (nodes.empty())
    {
        transform = placement;
        localBox = box;
        updateWorldBox();
        newZone->tree.insert(this);
        return;
    }
    if (placement == transform && sameLocalBox)
        return;
    // Taken before updateWorldBox() overwrites it, because the refit needs both the old and the
    // new box.
    const GsCullBox oldBox = worldBox;
    transform = placement;
    localBox = box;
    updateWorldBox();
    GsVisTreeNode* node = nodes.front();
    // The node can keep the cullable only if its box holds both positions; then just the content
    // boxes need adjusting.
    if (node->box.containsBox(worldBox) && node->box.containsBox(oldBox))
    {
        node->refitChanged(oldBox, worldBox);
        m_enteredBox = worldBox;
    }
    else
        node->reinsert(this);
}

void GsCullable::setMode(int32_t newMode)
{
    if (mode == kAlwaysVisible && newMode != kAlwaysVisible)
        GsVisManager::instance()->removeAlwaysVisible(this);
    // Leaving mode 2 enters no tree by itself: the next place() with a zone does that.
    mode = newMode;
    if (newMode == kAlwaysVisible)
    {
        leaveTree();
        GsVisManager::instance()->addAlwaysVisible(this);
    }
}

void GsCullable::leaveTree()
{
    // The nodes are given m_enteredBox, the box they last took in, and not the current worldBox.
    // With no nodes the call changes nothing.
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->removeAt(m_slots[i], this, m_enteredBox);
    nodes.clear();
    m_slots.clear();
}

void GsCullable::dropNode(const GsVisTreeNode* node)
{
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i] == node)
        {
            // Erasing the same index from both arrays keeps the later pairs matched as they shift
            // down.
            nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i));
            m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void GsCullable::setSlot(const GsVisTreeNode* node, uint32_t slot)
{
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i] == node)
        {
            m_slots[i] = slot;
            return;
        }
}

#pragma once

#include "base/BcBox.h"
#include "base/BcMatrix4.h"
#include "scene/GsCullBox.h"

#include <cstdint>
#include <vector>

class GsVisTreeNode;
class GsVisZone;

// Anything the visibility manager can draw. A cullable is placed in a zone, where it lives
// in the zone's object tree under its world box, or registered as always visible.
class GsCullable
{
public:
    enum Mode : int32_t
    {
        // Tested and collected into the current draw list.
        kOrdinary = 0,
        // Collected into its zone's visible-portal list instead.
        kPortal = 1,
        // In no tree; appended to every view by the manager.
        kAlwaysVisible = 2,
        // Collected whenever its tree node is reached, without a test of its own.
        kWithNode = 3
    };

    GsCullable();
    // Leaves the tree and, when always visible, the manager's list.
    virtual ~GsCullable();
    GsCullable(const GsCullable&) = delete;
    GsCullable& operator=(const GsCullable&) = delete;

    // Draws the cullable; every concrete cullable supplies it.
    virtual void draw() = 0;

    // Enters the zone's tree or moves within it; a null zone leaves the tree.
    void place(GsVisZone* newZone, const BcMatrix4& placement, const BcBox& box);
    // Mode 2 takes the cullable out of the trees into the manager's always-visible list.
    void setMode(int32_t newMode);
    // Takes the cullable out of every tree node that holds it.
    void leaveTree();

    int32_t mode = kOrdinary;
    // Zone trees skip a cullable at 0; the always-visible pass takes only 1. A portal's
    // open state.
    int32_t enabled = 1;
    int32_t placed = 0;
    GsVisZone* zone = nullptr;
    // localBox transformed by transform.
    GsCullBox worldBox;
    BcBox localBox;
    BcMatrix4 transform;
    // Every tree node holding the cullable; the nodes list it in turn.
    std::vector<GsVisTreeNode*> nodes;
    // The manager's view count when last collected.
    uint32_t lastView = 0;

private:
    friend class GsVisTreeNode;
    void updateWorldBox();
    // Takes the node out of the node list (and its slot with it).
    void dropNode(const GsVisTreeNode* node);
    // Records where the node now lists the cullable.
    void setSlot(const GsVisTreeNode* node, uint32_t slot);

    // m_slots[i]: the cullable's index in nodes[i]'s object list, so that leaving a node
    // costs the same however many cullables it holds.
    std::vector<uint32_t> m_slots;

    // The world box the tree nodes last took into their content boxes.
    GsCullBox m_enteredBox;
};

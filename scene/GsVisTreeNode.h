#pragma once

#include "scene/GsCullBox.h"

#include <cstdint>
#include <vector>

class GsCullable;

// A node of a zone's object tree: the region it stands for, split by an axis-aligned plane
// into a low and a high child once it holds more than kSplitCount cullables. A cullable sinks
// into every child it overlaps, so several nodes may hold it; each holding node is in the
// cullable's node list. A node owns its children. A cullable leaving the node leaves a hole
// (a null entry) in its place, so that the others keep their order and leaving costs the same
// whatever the node holds; the holes are closed once they outnumber the cullables, and before
// the node reorganises.
class GsVisTreeNode
{
public:
    static constexpr uint32_t kSplitCount = 16;
    // Bit 0 of flags: the node's box changed, the children's boxes are derived again.
    static constexpr uint32_t kRefreshChildren = 1;
    // Cached visibility state, in bits 1 to 3.
    enum State : uint32_t
    {
        kOutside = 0,
        kInside = 1,
        kPartly = 2,
    };

    GsVisTreeNode(GsVisTreeNode* parentNode, int32_t splitAxis);
    // Deletes the children, then takes itself out of its cullables' node lists.
    ~GsVisTreeNode();
    GsVisTreeNode(const GsVisTreeNode&) = delete;
    GsVisTreeNode& operator=(const GsVisTreeNode&) = delete;

    // Appends the cullable to the node (and the node to the cullable).
    void add(GsCullable* cullable);
    // Takes the cullable out of its slot; `entered` is the box the content box took from it.
    // The content box is refitted at its next use when the box bounded it.
    void removeAt(uint32_t slot, GsCullable* cullable, const BcBox& entered);
    // Closes the holes and tells each cullable its new slot.
    void compact();
    // Moves a cullable that left this node's box up to the first ancestor containing it.
    void reinsert(GsCullable* cullable);
    // contentBox = the union of the own cullables' world boxes.
    void refitContent();
    // Refits the content box when a cullable that bounded it has left since.
    void refreshContent()
    {
        if (contentStale)
            refitContent();
    }
    // The same after a cullable of the node changed its box from `before` to `after` (an empty
    // `after` when it left): only a box that bounded the content makes a full refit needed.
    void refitChanged(const BcBox& before, const BcBox& after);
    // The box the low (`high` false) or high child has under the node's split.
    GsCullBox childBox(bool high) const;
    // Derives the children's boxes again after this node's box changed.
    void refreshChildren();
    // Hands cullables down to the children (splitting first when the node is full). True when
    // the node is empty and childless and has detached itself from its parent for deletion.
    bool reorganise();
    // Chooses the split plane and creates the children, unless three generations keep
    // passing down the same number of cullables.
    void splitNode();
    // Collects what is visible below the node against the tree's shared query; true when the
    // node detached itself and the caller must delete it.
    bool query(uint32_t mask);
    // Collects the node's own cullables, testing them against the shared query.
    void collectOwn(uint32_t mask);
    // Collects the whole subtree without tests.
    void collectSubtree();

    uint32_t state() const { return (flags >> 1) & 7u; }
    void setState(uint32_t value) { flags = (flags & ~0xEu) | ((value & 7u) << 1); }

    uint32_t flags = 0;
    GsCullBox box;
    GsCullBox contentBox;
    GsVisTreeNode* parent = nullptr;
    GsVisTreeNode* low = nullptr;
    GsVisTreeNode* high = nullptr;
    int32_t axis = 1;
    float split = 0.0f;
    // Cullables held: the entries of objects that are not holes.
    uint32_t count = 0;
    uint32_t movedDown = 0;
    std::vector<GsCullable*> objects;
    // 1 when contentBox may be larger than the content since a cullable left.
    int32_t contentStale = 0;
    uint32_t lastTest = 0;
    int32_t dirty = 0;
};

/*
 * Fronts a zone's node tree: insertion fills the root alone, and a query stores its view in the
 * shared statics before the nodes read them.
 */
#include "scene/GsVisTree.h"

#include "scene/GsCullable.h"
#include "scene/GsVisTreeNode.h"

BcFrustum GsVisTree::s_queryFrustum;
BcVector2 GsVisTree::s_rectMin{-1.0f, -1.0f};
BcVector2 GsVisTree::s_rectMax{1.0f, 1.0f};

GsVisTree::GsVisTree() : root(new GsVisTreeNode(nullptr, 1)) {}

GsVisTree::~GsVisTree()
{
    delete root;
}

void GsVisTree::insert(GsCullable* cullable)
{
    root->add(cullable);
    if (!root->box.containsBox(cullable->worldBox))
    {
        root->box.addBox(cullable->worldBox);
        // Existing children were cut from the old root box, so the flag has the next query derive
        // them again.
        if (root->low || root->high)
            root->flags |= GsVisTreeNode::kRefreshChildren;
    }
}

void GsVisTree::query(const BcFrustum& frustum, const BcVector2& rectMin, const BcVector2& rectMax)
{
    s_queryFrustum = frustum;
    s_rectMin = rectMin;
    s_rectMax = rectMax;
    // The root never detaches itself: it has no parent.
    root->query(63);
}

void GsVisTree::collectAll()
{
    root->collectSubtree();
}

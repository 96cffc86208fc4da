#pragma once

#include "base/BcFrustum.h"
#include "base/BcVector2.h"

#include <cstdint>

class GsCullable;
class GsVisTreeNode;

// A zone's object tree, built lazily: cullables enter at the root, and nodes split and hand
// their cullables down when a query reaches them.
class GsVisTree
{
public:
    // Creates the root node (axis 1, no parent).
    GsVisTree();
    ~GsVisTree();
    GsVisTree(const GsVisTree&) = delete;
    GsVisTree& operator=(const GsVisTree&) = delete;

    // Enters the cullable at the root, growing the root's box to contain it.
    void insert(GsCullable* cullable);
    // Collects what lies in the view volume and, by its box centre, in the screen rectangle
    // (normalised device coordinates).
    void query(const BcFrustum& frustum, const BcVector2& rectMin, const BcVector2& rectMax);
    // Collects every enabled cullable without tests.
    void collectAll();

    GsVisTreeNode* root = nullptr;

    // The view of the query running now, shared by every tree: queries do not nest.
    static BcFrustum s_queryFrustum;
    static BcVector2 s_rectMin;
    static BcVector2 s_rectMax;
};

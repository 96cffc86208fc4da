#pragma once

#include "base/BcFrustum.h"
#include "base/BcVector2.h"
#include "scene/GsVisTree.h"

#include <cstdint>
#include <vector>

class GsCullable;
class GsObjectCullable;

// The visibility side of a zone: its portals, its object tree and the walk that collects
// what a view sees of it and of the zones behind its portals. The zone supplies visit (update
// and place its objects for the view) and beginDraw (reset its render state before its
// entries are drawn).
class GsVisZone
{
public:
    // Walks nested deeper than this without one finishing return at once.
    static constexpr int32_t kWalkDepthLimit = 10;
    // However the walks finish, they never nest deeper than this.
    static constexpr int32_t kMaxNesting = 32;
    // Walks one view may make: portals that keep seeing each other cannot multiply without end.
    static constexpr uint32_t kMaxWalksPerView = 4096;

    GsVisZone();
    virtual ~GsVisZone();
    GsVisZone(const GsVisZone&) = delete;
    GsVisZone& operator=(const GsVisZone&) = delete;

    // Updates and places the zone's objects; the walk calls it at most once a frame.
    virtual void visit() = 0;
    virtual void beginDraw() = 0;

    // Collects what the view volume sees here (all of it without tests when `test` is false)
    // and walks on through every visible portal, narrowing the view to the portal's outline
    // within the rectangle (normalised device coordinates).
    void walk(const BcFrustum& frustum, const BcVector2& rectMin, const BcVector2& rectMax,
              bool test);
    // Called by the tree queries for the zone's portals found visible.
    void addVisiblePortal(GsCullable* portal);

    // Starts a new view's count of walks (called as each view begins).
    static void beginViewWalks() { s_walksThisView = 0; }

    // The unbroken-nesting counter shared by every walk.
    static int32_t walkDepth;

    std::vector<GsObjectCullable*> portals;
    std::vector<GsObjectCullable*> visiblePortals;
    std::vector<GsObjectCullable*> unclippedPortals;
    GsVisTree tree;
    uint32_t lastView = 0;
    // The frame (BcFrameClock::frameNumber) of the last visit: a zone seen by several views
    // in one frame (the main view drawn twice, a split view) runs its objects' frame work
    // once, or darts, particles and cloth would move on once per view.
    uint64_t visitedFrame = kNeverVisited;
    static constexpr uint64_t kNeverVisited = ~uint64_t{0};

private:
    static int32_t s_nesting;
    static uint32_t s_walksThisView;
};

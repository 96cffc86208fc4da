#include "scene/GsVisZone.h"

#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "scene/GsCamera.h"
#include "scene/GsDebugDraw.h"
#include "scene/GsObjectCullable.h"
#include "scene/GsVisManager.h"

int32_t GsVisZone::walkDepth = 0;
int32_t GsVisZone::s_nesting = 0;
uint32_t GsVisZone::s_walksThisView = 0;

namespace
{

// Counts one nesting level for the life of a walk.
struct NestingGuard
{
    explicit NestingGuard(int32_t& level) : m_level(level) { ++m_level; }
    ~NestingGuard() { --m_level; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    int32_t& m_level;
};

} // namespace

GsVisZone::GsVisZone()
{
    walkDepth = 0;
}

GsVisZone::~GsVisZone() = default;

void GsVisZone::addVisiblePortal(GsCullable* portal)
{
    if (GsObjectCullable* opening = dynamic_cast<GsObjectCullable*>(portal))
        visiblePortals.push_back(opening);
}

void GsVisZone::walk(const BcFrustum& frustum, const BcVector2& rectMin, const BcVector2& rectMax,
                     bool test)
{
    GsVisManager* manager = GsVisManager::instance();
    if (s_nesting >= kMaxNesting)
        return;
    if (s_walksThisView >= kMaxWalksPerView)
    {
        // Reported once a run: a level whose portals do this does it every frame.
        static bool reported = false;
        if (!reported)
        {
            reported = true;
            logError("Visibility: view %u stopped after %u zone walks\n", manager->viewCount,
                     kMaxWalksPerView);
        }
        return;
    }
    ++s_walksThisView;
    NestingGuard nesting(s_nesting);

    if (++walkDepth > kWalkDepthLimit)
        return;
    // The outline of the frustum walked through; a walk behind an unclipped portal has none
    // (its frustum's corners are not set).
    if (manager->debugDraw && test)
        for (int i = 0; i < 4; ++i)
            debugDrawLine(frustum.corner(i), frustum.corner((i + 1) % 4), 0.0f, 1.0f, 0.0f);
    if (lastView != manager->viewCount)
    {
        visiblePortals.clear();
        const uint64_t frame = BcFrameClock::instance()->frameNumber();
        if (manager->currentList == 0 && visitedFrame != frame)
        {
            visitedFrame = frame;
            visit();
        }
        lastView = manager->viewCount;
    }
    if (test)
        tree.query(frustum, rectMin, rectMax);
    else
        tree.collectAll();

    const BcVector3 eye = manager->camera ? manager->camera->eye() : BcVector3(0.0f, 0.0f, 0.0f);
    // By index: a nested walk that reaches this zone again may append to the list.
    for (size_t i = 0; i < visiblePortals.size(); ++i)
    {
        GsObjectCullable* portal = visiblePortals[i];
        if (!portal->target)
            continue;
        if (portal->plane().distance(eye) < -0.000001f)
            continue;
        BcFrustum narrowed;
        BcVector2 outMin;
        BcVector2 outMax;
        if (portal->clipPortal(frustum, rectMin, rectMax, narrowed, outMin, outMax))
            portal->target->walk(narrowed, outMin, outMax, true);
    }
    for (size_t i = 0; i < unclippedPortals.size(); ++i)
    {
        GsObjectCullable* portal = unclippedPortals[i];
        if (!portal->enabled || !portal->target)
            continue;
        // Nothing is clipped behind an unclipped portal: the whole screen goes on.
        portal->target->walk(BcFrustum(), BcVector2(-1.0f, -1.0f), BcVector2(1.0f, 1.0f),
                             false);
    }
    walkDepth = 0;
}

#pragma once

#include "render/RcRenderer.h"
#include "render/RcShaderManager.h"
#include "scene/GsCamera.h"
#include "scene/GsCullable.h"
#include "scene/GsObjectCullable.h"
#include "scene/GsVisManager.h"
#include "scene/GsVisZone.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A zone that counts its visits and draw starts.
class TestZone : public GsVisZone
{
public:
    void visit() override { ++visits; }
    void beginDraw() override
    {
        ++draws;
        if (drawLog)
            drawLog->push_back(this);
    }

    int visits = 0;
    int draws = 0;
    std::vector<TestZone*>* drawLog = nullptr;
};

// A cullable that counts its draws.
class TestCullable : public GsCullable
{
public:
    void draw() override { ++draws; }
    int draws = 0;
};

inline BcBox cubeAt(const BcVector3& centre, float half)
{
    return BcBox(centre - BcVector3(half, half, half), centre + BcVector3(half, half, half));
}

inline BcMatrix4 placementAt(const BcVector3& position)
{
    BcMatrix4 m;
    m.setIdentity();
    m.setTranslation(position);
    return m;
}

// Cullables, zones and portals owned by the test, and a camera at the origin looking along
// +z with a 90-degree field of view.
class VisTest : public ::testing::Test
{
protected:
    VisTest()
    {
        GsVisManager::destroyInstance();
        RcShaderManager::instance()->resetPools();
        RcRenderer::instance()->drawDebugLines();
        camera.setPerspective(90.0f, 1.0f, 1.0f, 1000.0f);
        camera.apply();
    }
    ~VisTest() override
    {
        // Cullables leave the trees before the zones go.
        portalsOwned.clear();
        cullables.clear();
        zones.clear();
        GsVisManager::destroyInstance();
        RcRenderer::instance()->drawDebugLines();
    }

    TestZone* zone()
    {
        zones.push_back(std::make_unique<TestZone>());
        return zones.back().get();
    }

    // A cube of the given half size placed (its placement at its centre) in the zone.
    TestCullable* object(GsVisZone* in, const BcVector3& centre, float half = 0.5f)
    {
        cullables.push_back(std::make_unique<TestCullable>());
        TestCullable* c = cullables.back().get();
        c->place(in, placementAt(centre), cubeAt({0.0f, 0.0f, 0.0f}, half));
        return c;
    }

    // A portal of `in` to `target` through the four corners, placed in `in`'s tree.
    GsObjectCullable* portal(GsVisZone* in, GsVisZone* target, const BcVector3 (&corners)[4],
                             bool unclipped = false)
    {
        portalsOwned.push_back(std::make_unique<GsObjectCullable>());
        GsObjectCullable* p = portalsOwned.back().get();
        BcBox box;
        box.setEmpty();
        for (int i = 0; i < 4; ++i)
        {
            p->corners[i] = corners[i];
            box.addPoint(corners[i]);
        }
        p->target = static_cast<GsVisZone*>(target);
        if (unclipped)
        {
            p->unclipped = 1;
            in->unclippedPortals.push_back(p);
        }
        else
        {
            in->portals.push_back(p);
            p->place(in, BcMatrix4::identity(), box);
        }
        return p;
    }

    // A square opening facing the eye at the origin, centred on (x, y, z) with half size h.
    GsObjectCullable* facingPortal(GsVisZone* in, GsVisZone* target, float x, float y, float z,
                                   float h)
    {
        const BcVector3 corners[4] = {
            {x - h, y - h, z}, {x - h, y + h, z}, {x + h, y + h, z}, {x + h, y - h, z}};
        return portal(in, target, corners);
    }

    static int occurrences(const std::vector<GsCullable*>& list, const GsCullable* c)
    {
        int n = 0;
        for (const GsCullable* entry : list)
            n += entry == c ? 1 : 0;
        return n;
    }

    GsVisManager* manager() { return GsVisManager::instance(); }
    const std::vector<GsCullable*>& mainList() { return manager()->list(0); }

    GsCamera camera;
    std::vector<std::unique_ptr<TestZone>> zones;
    std::vector<std::unique_ptr<TestCullable>> cullables;
    std::vector<std::unique_ptr<GsObjectCullable>> portalsOwned;
};

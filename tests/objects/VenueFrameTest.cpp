#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcMatrix4.h"
#include "base/BcResourceManager.h"
#include "base/BcTimer.h"
#include "models/GsAnimLibrary.h"
#include "models/GsParticleGroupManager.h"
#include "objects/AnimatingModel.h"
#include "objects/Atmosphere.h"
#include "objects/AtmosphereBlims.h"
#include "objects/BonePos.h"
#include "objects/Brush.h"
#include "objects/Cloth.h"
#include "objects/Corona.h"
#include "objects/CoronaDefinition.h"
#include "objects/DynamicOmniLight.h"
#include "objects/DynamicPlaneLight.h"
#include "objects/GsBrushManager.h"
#include "objects/GsCameraManager.h"
#include "objects/GsCameraPoint.h"
#include "objects/Lensflare.h"
#include "objects/Lightning.h"
#include "objects/MessageDispatcher.h"
#include "objects/Offset.h"
#include "objects/ParticleEmitter.h"
#include "objects/Path.h"
#include "objects/PickupContainer.h"
#include "objects/PlayerStub.h"
#include "objects/Portal.h"
#include "objects/SoundFX.h"
#include "objects/SoundTrack.h"
#include "objects/StaticCamera.h"
#include "objects/Trigger_AxisBox.h"
#include "objects/Trigger_DamageBox.h"
#include "objects/WorldPos.h"
#include "scene/GsBrushCollisionTypes.h"
#include "scene/GsBrushRenderTypes.h"
#include "scene/GsScreenWobbleManager.h"
#include "scene/GsVisManager.h"
#include "scene/GsVisWorld.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/objects/VenueFrameTestSupport.h"
#include "tools/VenueWriter.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsLevel.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsProximitySet.h"
#include "world/GsValueSamplerManager.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZoneTrackingManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace
{

using Point2 = std::array<float, 2>;

// A convex polygon on the screen, in pixels from the top left.
struct ScreenPolygon
{
    std::vector<Point2> corners;

    // The least signed distance, in pixels, from the pixel centre to the polygon's edges:
    // positive inside, negative outside (by at least that much beyond some edge).
    float depthOf(float x, float y) const
    {
        float area = 0.0f;
        for (std::size_t i = 0; i < corners.size(); ++i)
        {
            const Point2& a = corners[i];
            const Point2& b = corners[(i + 1) % corners.size()];
            area += a[0] * b[1] - b[0] * a[1];
        }
        const float side = area >= 0.0f ? 1.0f : -1.0f;
        float least = 1.0e9f;
        for (std::size_t i = 0; i < corners.size(); ++i)
        {
            const Point2& a = corners[i];
            const Point2& b = corners[(i + 1) % corners.size()];
            const float ex = b[0] - a[0], ey = b[1] - a[1];
            const float length = std::sqrt(ex * ex + ey * ey);
            if (length < 1.0e-6f)
                continue;
            const float cross = (ex * (y - a[1]) - ey * (x - a[0])) / length;
            least = std::min(least, cross * side);
        }
        return least;
    }
};

// The written venue, loaded and drawn frame by frame.
class VenueFrameTest : public VenueFrameFixture
{
protected:
    VenueFrameTest() { venue.write(directory.path()); }

    // Where a world point lands, seen from the current camera point (see project).
    static BcVector3 projectFromCurrent(const BcVector3& world)
    {
        return project(*StaticCamera::instance()->currentPoint(), world);
    }

    ScreenPolygon polygon(const std::vector<BcVector3>& corners) const
    {
        ScreenPolygon out;
        for (const BcVector3& corner : corners)
        {
            const BcVector3 p = projectFromCurrent(corner);
            out.corners.push_back({p.x, p.y});
        }
        return out;
    }

    // The arm's outline in the world: along +x from the shoulder at rest, along +y raised.
    ScreenPolygon armOutline(bool raised) const
    {
        const tools::VenueOptions& o = venue.options();
        const BcVector3 s(o.modelPosition[0], o.modelPosition[1], o.modelPosition[2]);
        const float l = o.armLength, t = o.armThickness * 0.5f;
        if (!raised)
            return polygon({s + BcVector3(0, -t, 0), s + BcVector3(l, -t, 0), s + BcVector3(l, t, 0),
                            s + BcVector3(0, t, 0)});
        return polygon({s + BcVector3(-t, 0, 0), s + BcVector3(t, 0, 0), s + BcVector3(t, l, 0),
                        s + BcVector3(-t, l, 0)});
    }

    // The floor point the pixel centre looks at, or false when the ray misses the floor.
    bool floorPointAt(float px, float py, BcVector3& hit) const
    {
        const GsCameraPoint* point = StaticCamera::instance()->currentPoint();
        BcMatrix4 axes = BcMatrix4::identity();
        axes.setEulerRotation(point->rotation);
        const float halfHeight = std::tan(point->fieldOfView * 60.0f * 0.5f * 3.14159265f / 180.0f);
        const float ndcX = px / kWidth * 2.0f - 1.0f, ndcY = 1.0f - py / kHeight * 2.0f;
        const float cx = ndcX * halfHeight * 4.0f / 3.0f, cy = ndcY * halfHeight;
        const BcVector3 direction = BcVector3(axes[0].x, axes[0].y, axes[0].z) * cx +
                                    BcVector3(axes[1].x, axes[1].y, axes[1].z) * cy +
                                    BcVector3(axes[2].x, axes[2].y, axes[2].z);
        if (direction.y >= -1.0e-6f)
            return false;
        const float t = -point->position.y / direction.y;
        hit = point->position + direction * t;
        return true;
    }

    uint32_t ambientColour() const
    {
        const auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255.0f)); };
        const auto& a = venue.options().ambient;
        return 0xFF000000u | byte(a[0]) << 16 | byte(a[1]) << 8 | byte(a[2]);
    }

    struct FrameCheck
    {
        int brushPixels = 0;   // well inside a brush triangle, away from the model and lamp
        int brushWrong = 0;    // of those, not in the zone's ambient colour
        int modelPixels = 0;   // well inside the posed arm
        int modelWrong = 0;    // of those, showing the brush colour or nothing
        int patchPixels = 0;   // well inside the white middle of the lamp's square
        int patchWrong = 0;    // of those, not brighter than the floor in every channel
        uint32_t underLamp = 0; // the floor right under the lamp
    };

    // Brighter than `base` by more than 40 in each colour channel.
    static bool brighter(uint32_t pixel, uint32_t base)
    {
        for (int shift : {0, 8, 16})
            if (static_cast<int>((pixel >> shift) & 0xFF) <= static_cast<int>((base >> shift) & 0xFF) + 40)
                return false;
        return true;
    }

    // Checks the frame by rule: each brush triangle covers its projection in the zone's
    // ambient colour, except where the posed arm stands in front of it and, while the lamp
    // is on, where the lamp's square lies on the floor; the arm covers its posed outline.
    FrameCheck check(const sys::HeadlessPresenter& shown, bool raised, bool lampOn) const
    {
        const tools::VenueOptions& o = venue.options();
        std::vector<ScreenPolygon> triangles;
        for (const tools::RenderBrush& brush : venue.brushes())
            for (const auto& t : brush.triangles)
            {
                std::vector<BcVector3> corners;
                for (uint16_t index : t)
                {
                    const auto& p = brush.vertices[index].position;
                    corners.emplace_back(p[0], p[1], p[2]);
                }
                triangles.push_back(polygon(corners));
            }
        const ScreenPolygon arm = armOutline(raised);
        // The lamp's texture is white over the middle 6/16 of its square of +-radius.
        const float white = o.lightRadius * 6.0f / 16.0f;
        const float lx = o.lightPosition[0], lz = o.lightPosition[2];
        const ScreenPolygon patch = polygon({{lx - white, 0.0f, lz - white},
                                             {lx + white, 0.0f, lz - white},
                                             {lx + white, 0.0f, lz + white},
                                             {lx - white, 0.0f, lz + white}});
        const uint32_t ambient = ambientColour();
        FrameCheck out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
                const uint32_t pixel = shown.pixel(x, y);
                const float armDepth = arm.depthOf(cx, cy);
                if (armDepth >= 1.0f)
                {
                    ++out.modelPixels;
                    out.modelWrong += near(pixel, ambient, 3) || (pixel & 0x00FFFFFFu) == 0;
                    continue;
                }
                if (armDepth > -1.5f)
                    continue;
                bool inBrush = false;
                for (const ScreenPolygon& t : triangles)
                    inBrush = inBrush || t.depthOf(cx, cy) >= 1.0f;
                if (!inBrush)
                    continue;
                if (lampOn && patch.depthOf(cx, cy) >= 1.5f)
                {
                    ++out.patchPixels;
                    out.patchWrong += !brighter(pixel, ambient);
                }
                BcVector3 hit;
                if (lampOn && floorPointAt(cx, cy, hit) &&
                    std::fabs(hit.x - o.lightPosition[0]) < o.lightRadius + 1.5f &&
                    std::fabs(hit.z - o.lightPosition[2]) < o.lightRadius + 1.5f)
                    continue;
                ++out.brushPixels;
                out.brushWrong += !near(pixel, ambient, 3);
            }
        const BcVector3 under = projectFromCurrent({o.lightPosition[0], 0.0f, o.lightPosition[2]});
        out.underLamp = shown.pixel(static_cast<int>(under.x), static_cast<int>(under.y));
        return out;
    }

    tools::VenueWriter venue;
};

TEST_F(VenueFrameTest, TheWrittenVenueDrawsByRuleAndItsScriptSwitchesLampAndPose)
{
    loadVenue(venue.options().name);
    ASSERT_EQ(level->zoneCount(), 1);
    const GsCameraPoint* point = StaticCamera::instance()->currentPoint();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->name, GsObjectRegistry::instance()->objectName("overview"));
    ASSERT_EQ(StaticCamera::instance()->points().size(), venue.options().cameras.size());
    const uint32_t ambient = ambientColour();

    struct Phase
    {
        const char* what;
        double until; // seconds since the load
        bool raised;
        bool lampOn;
    };
    const Phase phases[] = {{"before the script's second", 0.5, false, true},
                            {"after it", 1.5, true, false}};
    double clock = 0.0;
    for (const Phase& phase : phases)
    {
        SCOPED_TRACE(phase.what);
        const sys::HeadlessPresenter* shown = nullptr;
        for (; clock < phase.until - 1.0e-9; clock += kFrameSeconds)
            shown = &drawFrame();
        ASSERT_NE(shown, nullptr);
        const FrameCheck c = check(*shown, phase.raised, phase.lampOn);
        EXPECT_GT(c.brushPixels, 600);
        EXPECT_EQ(c.brushWrong, 0);
        EXPECT_GT(c.modelPixels, 20);
        EXPECT_EQ(c.modelWrong, 0);
        if (phase.lampOn)
        {
            EXPECT_TRUE(brighter(c.underLamp, ambient)) << std::hex << c.underLamp;
            EXPECT_GT(c.patchPixels, 15);
            EXPECT_EQ(c.patchWrong, 0);
        }
        else
        {
            // Covered by the brush rule too: the floor under the lamp is plain again.
            EXPECT_TRUE(near(c.underLamp, ambient, 3)) << std::hex << c.underLamp;
        }
    }
}

// The objects of the venue with every type, by name and class.
const std::pair<const char*, BcClassId> kEveryTypeObjects[] = {
    {"figure", AnimatingModel::staticClassId()},
    {"haze", Atmosphere::staticClassId()},
    {"motes", AtmosphereBlims::staticClassId()},
    {"hand", BonePos::staticClassId()},
    {"floor", Brush::staticClassId()},
    {"wall", Brush::staticClassId()},
    {"banner", Cloth::staticClassId()},
    {"glint", Corona::staticClassId()},
    {"lamp", DynamicOmniLight::staticClassId()},
    {"sheet", DynamicPlaneLight::staticClassId()},
    {"flare", Lensflare::staticClassId()},
    {"bolt", Lightning::staticClassId()},
    {"director", MessageDispatcher::staticClassId()},
    {"holder", Offset::staticClassId()},
    {"sparks", ParticleEmitter::staticClassId()},
    {"route", Path::staticClassId()},
    {"crate", PickupContainer::staticClassId()},
    {"stub", PlayerStub::staticClassId()},
    {"door", Portal::staticClassId()},
    {"hum", SoundFX::staticClassId()},
    {"music", SoundTrack::staticClassId()},
    {"gate", Trigger_AxisBox::staticClassId()},
    {"hazard", Trigger_DamageBox::staticClassId()},
    {"post1", WorldPos::staticClassId()},
};

TEST_F(VenueFrameTest, TheVenueWithEveryTypeReloadsWholeAndLeavesNothingBehind)
{
    tools::VenueOptions options = venue.options();
    options.name = "full";
    options.everyType = true;
    tools::VenueWriter(options).write(directory.path());
    const int32_t before = GsObjectRegistry::instance()->objectCount();
    int32_t firstCount = -1;
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        loadVenue(options.name);
        const int32_t count = GsObjectRegistry::instance()->objectCount();
        if (firstCount < 0)
            firstCount = count;
        EXPECT_EQ(count, firstCount);
        // Every type's record made its object (the cloth's obstruction, the brush info,
        // the camera points and the box test make none of their own).
        for (const auto& [name, type] : kEveryTypeObjects)
        {
            GsNamedObject* object =
                GsObjectRegistry::instance()->findObject(GsObjectRegistry::instance()->objectName(name));
            EXPECT_TRUE(object && object->isKindOf(type)) << name;
        }
        const auto* banner = static_cast<const Cloth*>(
            GsObjectRegistry::instance()->findObject(GsObjectRegistry::instance()->objectName("banner")));
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->obstructionBoxes().size(), 1u);
        EXPECT_EQ(StaticCamera::instance()->points().size(), options.cameras.size());
        EXPECT_GT(count, before + static_cast<int32_t>(std::size(kEveryTypeObjects)));
        drawFrame();
        const FrameCheck lit = check(drawFrame(), false, true);
        EXPECT_GT(lit.modelPixels, 20);
        EXPECT_EQ(lit.modelWrong, 0);
        EXPECT_TRUE(brighter(lit.underLamp, ambientColour())) << std::hex << lit.underLamp;
        level->unload();
        EXPECT_EQ(GsObjectRegistry::instance()->objectCount(), 0);
        EXPECT_EQ(StaticCamera::instance()->points().size(), 0u);
    }
}

} // namespace


#include "tests/objects/ModelObjectTestSupport.h"

#include "models/GsAnimRequest.h"
#include "models/GsAnimSet.h"
#include "objects/AnimatingModel.h"
#include "objects/Portal.h"
#include "render/RcFreeformBatcher.h"
#include "render/RcShaderManager.h"
#include "scene/GsCamera.h"
#include "scene/GsCullable.h"
#include "tools/AnimWriter.h"

#include <cmath>

namespace
{

// Headless frames of level objects drawn through the visibility walk.
class ObjectFrameTest : public ModelObjectTest
{
protected:
    ObjectFrameTest()
    {
        makeLevel(2);
        zone(0).ambientColour = {1.0f, 1.0f, 1.0f, 1.0f};
        // The walk's view: at the origin looking along +z.
        camera.setPerspective(90.0f, 1.0f, 0.01f, 1000.0f);
        camera.updateViewVolume();
    }

    // One frame of the main view from zone 0; the camera's matrices are applied to the
    // renderer when `applied`, else the renderer keeps its identity matrices.
    const sys::HeadlessPresenter& view(bool applied)
    {
        return frame(
            [&]
            {
                if (applied)
                    camera.apply();
                GsVisManager::instance()->beginView(0, &zone(0), &camera);
                GsVisManager::instance()->drawList(0);
            });
    }

    static int covered(const sys::HeadlessPresenter& shown)
    {
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                count += shown.pixel(x, y) != shown.pixel(0, 0) ? 1 : 0;
        return count;
    }
    static bool at(const sys::HeadlessPresenter& shown, int x, int y)
    {
        return shown.pixel(x, y) != shown.pixel(0, 0);
    }

    GsCamera camera;
};

// The written arm drawn with identity matrices: model units are clip space, the shoulder is
// at pixel (32, 24) and the arm reaches 0.8 along +x at rest.
TEST_F(ObjectFrameTest, AnAnimatingModelShowsItsPoseUntilItIsHidden)
{
    GsBonedMesh* mesh = load("arm", armScript());
    ASSERT_NE(mesh, nullptr);
    tools::AnimFile raise;
    raise.endTime = 1000;
    tools::AnimKey rest, up, elbow, elbowEnd;
    up.time = elbowEnd.time = 1000;
    const float half = -static_cast<float>(M_PI) * 0.25f;
    up.rotation[2] = std::sin(half);
    up.rotation[3] = std::cos(half);
    elbow.position[0] = elbowEnd.position[0] = 0.4f;
    raise.tracks = {{rest, up}, {elbow, elbowEnd}};
    tools::AnimFile still = raise;
    still.tracks[0] = {rest, rest};
    still.tracks[0][1].time = 1000;
    write("Anims/still.anim", tools::writeAnim(still));
    write("Anims/raise.anim", tools::writeAnim(raise));
    GsAnimSet* set = nullptr;
    GsAnimRequest::create()->setFiles(&set, "ArmFrames", {"Anims/still.anim", "Anims/raise.anim"});
    BcResourceManager::instance()->loadRequested();
    ASSERT_NE(set, nullptr);

    auto* arm = new AnimatingModel("arm", 0, 2, {0, 1}, {0, 0, 0}, {0, 0, 0}, 1, 1, mesh, set, 1);
    const auto drawn = [&]() -> const sys::HeadlessPresenter&
    {
        advance(0.1);
        arm->frameUpdate();
        arm->processMessages();
        return view(false);
    };

    const sys::HeadlessPresenter& atRest = drawn();
    EXPECT_TRUE(at(atRest, 40, 24));
    EXPECT_TRUE(at(atRest, 52, 24));
    EXPECT_FALSE(at(atRest, 32, 12));
    EXPECT_FALSE(at(atRest, 20, 24));

    EXPECT_EQ(send(arm, "playanim", {"2"}), 0);
    for (int i = 0; i < 10; ++i)
        drawn();
    const sys::HeadlessPresenter& raised = drawn();
    EXPECT_TRUE(at(raised, 32, 16));
    EXPECT_TRUE(at(raised, 32, 6));
    EXPECT_FALSE(at(raised, 44, 24));

    EXPECT_EQ(send(arm, "render", {"false"}), 0);
    EXPECT_EQ(covered(drawn()), 0);
}

// The arm scaled ten times at z = 10 seen through the level's own drawing, once without a
// mirror and once with a mirror floor at y = -2, which shows its image four units lower.
TEST_F(ObjectFrameTest, AReflectedOnlyModelShowsOnlyInTheMirroredView)
{
    GsBonedMesh* mesh = load("arm", armScript());
    ASSERT_NE(mesh, nullptr);
    // Pixels of the arm itself and of its image in the mirror.
    const int armX = 40, armY = 24, imageY = 31;
    struct Case
    {
        uint32_t filter;
        bool main;
        bool reflected;
    };
    for (const Case& c : {Case{0, true, false}, Case{2, false, true}, Case{1, true, true}})
    {
        SCOPED_TRACE(c.filter);
        auto* arm = new AnimatingModel("arm", 0, 0, {}, {0, 0, 10}, {0, 0, 0}, 0, 1, mesh, nullptr,
                                       c.filter);
        arm->transform()->scale = {10.0f, 10.0f, 10.0f};
        arm->frameUpdate();
        m_level->refreshCurrentZone();
        for (bool mirror : {false, true})
        {
            SCOPED_TRACE(mirror ? "with the mirror" : "main view only");
            const sys::HeadlessPresenter& shown = frame(
                [&]
                {
                    if (mirror)
                        m_level->pushReflectionPlane(BcPlane(0.0f, 1.0f, 0.0f, 2.0f));
                    m_level->renderFrom(&camera);
                });
            EXPECT_EQ(at(shown, armX, armY), c.main);
            EXPECT_EQ(at(shown, armX, imageY), mirror && c.reflected);
            if (!c.main && !(mirror && c.reflected))
            {
                EXPECT_EQ(covered(shown), 0);
            }
        }
        unload();
        makeLevel(2);
        zone(0).ambientColour = {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

// A red square drawn in world space through the walk's zone tree.
class WorldSquare : public GsCullable
{
public:
    WorldSquare(RcShader* shader, const BcVector3& centre, float half)
        : m_shader(shader), m_centre(centre), m_half(half)
    {
    }
    void draw() override
    {
        RcShaderManager::instance()->newDrawEntry()->transform.setIdentity();
        RcFreeformBatcher* batcher = RcFreeformBatcher::instance();
        batcher->beginBatch(m_shader, nullptr);
        const auto corner = [&](float dx, float dy)
        {
            RcVertex v{};
            v.position = {m_centre.x + dx * m_half, m_centre.y + dy * m_half, m_centre.z};
            v.normal = {0.0f, 0.0f, -1.0f};
            v.colour = 0xFFFFFFFFu;
            v.texCoord0 = {0.5f, 0.5f};
            return v;
        };
        const RcVertex corners[4] = {corner(-1, 1), corner(1, 1), corner(-1, -1), corner(1, -1)};
        batcher->addQuadArray(corners);
        batcher->flush();
    }

private:
    RcShader* m_shader;
    BcVector3 m_centre;
    float m_half;
};

TEST_F(ObjectFrameTest, AClosedPortalHidesTheFarZoneUntilSwitchedOpen)
{
    RcShader* red = shader({"cull none"}, {{"map textures/red.tga"}});
    ASSERT_NE(red, nullptr);
    // An opening facing the eye at z = 10 from zone 0 into zone 1, where a square stands at
    // z = 20; a square of zone 0 stands beside the opening's view.
    Portal* door = Portal::create("door", 0, {0.0f, 0.0f, 10.0f}, {0.0f, 1.5707964f, 0.0f}, 0.04f,
                                  0.04f, "zone1", 0, 0);
    WorldSquare far(red, {0.0f, 0.0f, 20.0f}, 4.0f);
    BcBox box(BcVector3(-4.0f, -4.0f, -0.1f), BcVector3(4.0f, 4.0f, 0.1f));
    BcMatrix4 placement = BcMatrix4::identity();
    placement.setTranslation({0.0f, 0.0f, 20.0f});
    far.place(&zone(1), placement, box);
    const uint32_t kRed = 0xFFFF0000u;

    struct Step
    {
        const char* switchTo; // null: no message
        bool seen;
    };
    for (const Step& s : {Step{nullptr, false}, Step{"1", true}, Step{"0", false}})
    {
        SCOPED_TRACE(s.switchTo ? s.switchTo : "closed");
        if (s.switchTo)
        {
            EXPECT_EQ(send(door, "switch", {s.switchTo}), 0);
        }
        const sys::HeadlessPresenter& shown = view(true);
        const int redPixels =
            kWidth * kHeight - mismatches(shown, 0, 0, kWidth - 1, kHeight - 1, kRed);
        EXPECT_EQ(redPixels > 0, s.seen);
        if (s.seen)
        {
            // Only what the opening lets through: nothing near the frame's corners.
            EXPECT_FALSE(near(shown.pixel(2, 2), kRed, 0));
            EXPECT_TRUE(near(shown.pixel(32, 24), kRed, 0));
        }
    }
    far.leaveTree();
}

} // namespace

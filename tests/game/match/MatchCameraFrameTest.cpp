/*
 * Renders match camera views into a small headless frame and checks which pixels they colour. Two
 * coloured squares are hung in the level's zone, the cameras are set from named points, and each
 * view is drawn and compared with a pixel position worked out separately from the field of view
 * and viewport. The squares must be placed and the current zone refreshed before a view is drawn,
 * and they must leave the tree before they go out of scope.
 */
#include "tests/objects/ModelObjectTestSupport.h"

#include "base/BcDisplaySystem.h"
#include "game/match/MatchCamera.h"
#include "game/match/MatchCameraSet.h"
#include "objects/GsCameraPoint.h"
#include "objects/StaticCamera.h"
#include "platform/OsActionMap.h"
#include "render/RcFreeformBatcher.h"
#include "render/RcShaderManager.h"
#include "scene/GsCullable.h"

#include <cmath>

namespace
{

// A square facing -z, drawn in world space through the level's zone walk.
class Square : public GsCullable
{
public:
    Square(RcShader* shader, const BcVector3& centre, float half)
        : m_shader(shader), m_centre(centre), m_half(half)
    {
    }
    void draw() override
    {
        // The entry's transform is the identity because the corners are already computed in world
        // space; a placement here would move the square twice.
        RcShaderManager::instance()->newDrawEntry()->transform.setIdentity();
        RcFreeformBatcher* batcher = RcFreeformBatcher::instance();
        batcher->beginBatch(m_shader, nullptr);
        const auto corner = [&](float dx, float dy)
        {
            RcVertex v{};
            v.position = {m_centre.x + dx * m_half, m_centre.y + dy * m_half, m_centre.z};
            v.normal = {0.0f, 0.0f, -1.0f};
            v.colour = 0xFFFFFFFFu;
            // All four corners sample the middle of the texture, so the square has one flat colour
            // and its pixels can be compared exactly.
            v.texCoord0 = {0.5f, 0.5f};
            return v;
        };
        // The corners go by rows, upper left, upper right, lower left, lower right, not around the
        // edge.
        const RcVertex corners[4] = {corner(-1, 1), corner(1, 1), corner(-1, -1), corner(1, -1)};
        batcher->addQuadArray(corners);
        batcher->flush();
    }
    const BcVector3& centre() const { return m_centre; }

private:
    // Borrowed: the square does not delete the shader, which has to outlive it.
    RcShader* m_shader;
    BcVector3 m_centre;
    float m_half;
};

// The match's views drawn on the headless 64 x 48 frame: two camera points look along +z,
// one at the origin and one 100 units to the right, each at a square of its own colour.
class MatchCameraFrameTest : public ModelObjectTest
{
protected:
    static constexpr float kFieldOfView = 0.6f; // radians

    MatchCameraFrameTest()
    {
        // Camera points and action bindings of an earlier test are dropped before the new points
        // are added.
        StaticCamera::destroyInstance();
        OsActionMap::destroyInstance();
        makeLevel(1);
        addPoint("BoardCamCPU@z1", {0.0f, 0.0f, 0.0f});
        addPoint("PlayerCam@z1", {100.0f, 0.0f, 0.0f});
        addPoint("StageCam@z1", {0.0f, 0.0f, 0.0f});
        // Without culling the squares are drawn whichever way their corners wind.
        m_red = shader({"cull none"}, {{"map textures/red.tga"}});
        m_green = shader({"cull none"}, {{"map textures/green.tga"}});
    }
    ~MatchCameraFrameTest() override
    {
        // The display may still point to m_display, which is destroyed after this body, so the
        // pointer is cleared first.
        BcDisplaySystem::instance()->setCamera(nullptr);
        StaticCamera::destroyInstance();
        OsActionMap::destroyInstance();
    }

    void addPoint(const char* name, const BcVector3& position)
    {
        GsCameraPoint p;
        p.name = GsObjectRegistry::instance()->objectName(name);
        p.position = position;
        p.fieldOfView = kFieldOfView;
        // Well beyond the squares, which stand 40 units in front of the cameras.
        p.range = 500.0f;
        StaticCamera::instance()->setPoints(p);
    }

    void place(Square& square)
    {
        BcMatrix4 placement = BcMatrix4::identity();
        placement.setTranslation(square.centre());
        // The box is given around the placement's origin and is larger than the square, which
        // reaches 1 unit each way, so the square lies inside its bounds.
        square.place(&zone(0), placement,
                     BcBox(BcVector3(-2.0f, -2.0f, -0.1f), BcVector3(2.0f, 2.0f, 0.1f)));
    }

    // The pixel where a world point lands through a camera at `eye` looking along +z with
    // the points' field of view, in a viewport of the 64 x 48 frame.
    static void expectedPixel(const BcVector3& world, const BcVector3& eye, float left, float width,
                              int& x, int& y)
    {
        const float t = std::tan(kFieldOfView / 2.0f);
        const float aspect = width / static_cast<float>(kHeight);
        const BcVector3 c = world - eye;
        const float ndcX = c.x / (c.z * t * aspect);
        const float ndcY = c.y / (c.z * t);
        x = static_cast<int>(left + (ndcX + 1.0f) * 0.5f * width);
        y = static_cast<int>((1.0f - ndcY) * 0.5f * static_cast<float>(kHeight));
    }

    RcShader* m_red = nullptr;
    RcShader* m_green = nullptr;
    GsCamera m_display;
};

TEST_F(MatchCameraFrameTest, SquaresLandWhereEachViewsCameraAndViewportPutThem)
{
    // Without the shaders no square could show, so the test stops here instead of failing on
    // pixels.
    ASSERT_NE(m_red, nullptr);
    ASSERT_NE(m_green, nullptr);
    const uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u;
    Square red(m_red, {3.0f, 2.0f, 40.0f}, 1.0f);
    Square green(m_green, {96.0f, -3.0f, 40.0f}, 1.0f);
    place(red);
    place(green);
    m_level->refreshCurrentZone();

    // Set before the views draw, so the last check can tell whether rendering put the display's
    // own camera back.
    BcDisplaySystem::instance()->setCamera(&m_display);
    MatchCameraSet set(nullptr);
    set.selectCamera(0, 0, "BoardCamCPU@z1");
    set.selectCamera(0, 1, "PlayerCam@z1");
    set.selectCamera(1, 0, "StageCam@z1");

    struct Expect
    {
        // Only the rows of the view being drawn are checked; left and width give the viewport in
        // pixels.
        int32_t view;
        const Square* square;
        uint32_t colour;
        BcVector3 eye;
        float left, width;
    };
    const float half = kWidth / 2.0f;
    const Expect cases[] = {
        {0, &red, kRed, {0.0f, 0.0f, 0.0f}, 0.0f, half},
        {0, &green, kGreen, {100.0f, 0.0f, 0.0f}, half, half},
        {1, &red, kRed, {0.0f, 0.0f, 0.0f}, 0.0f, static_cast<float>(kWidth)},
    };
    for (int32_t v : {0, 1})
    {
        SCOPED_TRACE(v);
        const sys::HeadlessPresenter& shown = frame([&] { set.view(v)->render(); });
        int redPixels = 0, greenPixels = 0, redRight = 0, greenLeft = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                // A tolerance of 0 asks for the exact colour, so blended or background pixels
                // count as neither.
                const bool isRed = near(shown.pixel(x, y), kRed, 0);
                const bool isGreen = near(shown.pixel(x, y), kGreen, 0);
                redPixels += isRed;
                greenPixels += isGreen;
                // Counted for both views but checked only for view 0. In view 1 the red square
                // itself lands at column 37, in the right half.
                redRight += isRed && x >= kWidth / 2;
                greenLeft += isGreen && x < kWidth / 2;
            }
        for (const Expect& e : cases)
        {
            if (e.view != v)
                continue;
            int x = 0, y = 0;
            expectedPixel(e.square->centre(), e.eye, e.left, e.width, x, y);
            EXPECT_TRUE(near(shown.pixel(x, y), e.colour, 0)) << x << "," << y;
        }
        EXPECT_GT(redPixels, 0);
        if (v == 0)
        {
            // Each half shows only what its own camera sees.
            EXPECT_GT(greenPixels, 0);
            EXPECT_EQ(redRight, 0);
            EXPECT_EQ(greenLeft, 0);
        }
        else
        {
            // The green square is 96 units to the side at a distance of 40, where the full-width
            // view reaches only about 16.5, so it must not appear.
            EXPECT_EQ(greenPixels, 0);
        }
    }
    // The display keeps the camera it had before the views drew.
    EXPECT_EQ(BcDisplaySystem::instance()->camera(), &m_display);
    // The squares are locals, so they leave the zone's tree while both they and the level still
    // exist.
    red.leaveTree();
    green.leaveTree();
}

} // namespace

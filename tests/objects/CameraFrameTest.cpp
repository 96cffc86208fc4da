/*
 * Checks camera control by its result on the screen: coloured squares at known world points are
 * drawn through the display camera, and their pixel centres are compared with a projection worked
 * out separately. Each frame advances a virtual clock, lets message targets and world objects
 * update, has the camera manager set the view, and then draws. The test walks through a static
 * camera point, a switch to another, a camera object that takes over while it is busy, and the
 * return to the static view. World registries, clocks and managers are process-wide, so the
 * fixture resets them on both sides of the test.
 */
#include "tests/render/FrameTestSupport.h"

#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcTimer.h"
#include "objects/GsActiveCamera.h"
#include "objects/GsCameraManager.h"
#include "objects/GsCameraObject.h"
#include "objects/GsCameraPoint.h"
#include "objects/GsPathPointFixed.h"
#include "objects/Path.h"
#include "objects/StaticCamera.h"
#include "render/RcShaderManager.h"
#include "scene/GsCamera.h"
#include "scene/GsScreenWobbleManager.h"
#include "sys/os/HighResolutionClock.h"
#include "world/GsMessage.h"
#include "world/GsMessageDefinition.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsTransform.h"
#include "world/GsValueSamplerManager.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZoneTrackingManager.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// Small squares at known world points, seen through the display camera that the camera
// manager or the current camera object sets, on the headless 64 x 48 (4:3) frame.
class CameraFrameTest : public FrameTest
{
protected:
    // The points' field of view: the view is zoom x 60 = 30 degrees.
    static constexpr float kZoom = 0.5f;
    static constexpr float kFourToThree = 4.0f / 3.0f;

    // The clock turns virtual before the timer and frame clock are made anew, so both start on
    // virtual time and no real time leaks into the frame steps.
    CameraFrameTest()
    {
        sys::HighResolutionClock::setVirtual(true);
        BcTimer::destroyInstance();
        BcFrameClock::destroyInstance();
        BcFrameClock::instance();
        resetWorld();
        // This matrix is static and outlives the manager, so it is put back to identity to keep an
        // earlier test's view out of this one.
        GsCameraManager::lastCameraMatrix() = BcMatrix4::identity();
        BcDisplaySystem::instance()->setCamera(&m_display);
        m_red = shader({"cull none"}, {{"map textures/red.tga"}});
        m_green = shader({"cull none"}, {{"map textures/green.tga"}});
    }
    // Objects are released while the managers still exist. The display system holds only a pointer
    // to m_display, which dies after this body, so the pointer is cleared here. Real time returns
    // last, after the clocks that ran on virtual time are gone.
    ~CameraFrameTest() override
    {
        GsObjectRegistry::instance()->releaseObjects();
        BcDisplaySystem::instance()->setCamera(nullptr);
        GsCameraManager::destroyInstance();
        StaticCamera::destroyInstance();
        resetWorld();
        BcFrameClock::destroyInstance();
        BcTimer::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    // Runs before the set-up and again in the destructor, so neither leftovers from other tests
    // nor this test's own objects cross over.
    static void resetWorld()
    {
        GsWorldObjectManager::destroyInstance();
        GsZoneTrackingManager::destroyInstance();
        GsValueSamplerManager::destroyInstance();
        GsMessageTargetRegistry::destroyInstance();
        GsMessageRegistry::destroyInstance();
        GsObjectRegistry::destroyInstance();
        GsScreenWobbleManager::destroyInstance();
    }

    static BcPooledString id(const char* name)
    {
        return GsObjectRegistry::instance()->objectName(name);
    }

    GsCameraPoint point(const char* name, const BcVector3& position, const BcVector3& rotation)
    {
        GsCameraPoint p;
        p.name = id(name);
        p.position = position;
        p.rotation = rotation;
        p.fieldOfView = kZoom;
        p.range = 10000.0f;
        return p;
    }

    // Only queues the message; it is handled when showFrame updates the message targets. Several
    // posts before a frame therefore wait in the queue together, in order. The message and its
    // definition are kept by the fixture because the target is given a bare pointer.
    void post(GsMessageTarget* target, const char* word, const char* argument)
    {
        auto made =
            std::make_unique<GsMessageDefinition>(GsMessageRegistry::instance()->messageName(word));
        BcVariant value;
        value.setText(argument);
        made->arguments.push_back(value);
        m_messages.emplace_back(made->createMessage(nullptr));
        m_definitions.push_back(std::move(made));
        target->postMessage(m_messages.back().get());
    }

    // One frame of `seconds`: the level's object steps, the manager's view, then the squares.
    const sys::HeadlessPresenter& showFrame(double seconds)
    {
        // Turns seconds into clock ticks, with 0.5 added so that the cast rounds to the nearest
        // tick instead of cutting off.
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            seconds * static_cast<double>(sys::HighResolutionClock::frequency()) + 0.5));
        // The order matters: the step picks up the advanced time, the objects act on it, and only
        // then does the manager take its view from them. Updating the manager earlier would show
        // the view of the frame before.
        BcFrameClock::instance()->step();
        GsMessageTargetRegistry::instance()->updateAll();
        GsWorldObjectManager::instance()->updateAll();
        GsCameraManager::instance()->update();
        return frame(
            [&]
            {
                // The view is applied inside the frame and before the first square, since
                // drawSquare also takes its axes from the display camera.
                m_display.apply();
                for (const Square& square : m_squares)
                    drawSquare(square);
            });
    }

    struct Square
    {
        RcShader* shader;
        BcVector3 centre;
        uint32_t colour;
    };

    // A square of half-size 1.5 facing the view, drawn in world space.
    void drawSquare(const Square& square)
    {
        // The first two rows of the camera's matrix are its right and up axes in world space.
        // Spanning the square with them keeps it facing the camera at any rotation, so its pixel
        // centre stays close to its projected centre.
        const BcMatrix4& view = m_display.transform();
        const BcVector3 right{view[0].x, view[0].y, view[0].z};
        const BcVector3 up{view[1].x, view[1].y, view[1].z};
        // The corners are already in world space, so the draw entry must not move them again.
        RcShaderManager::instance()->newDrawEntry()->transform.setIdentity();
        RcFreeformBatcher* batcher = RcFreeformBatcher::instance();
        batcher->beginBatch(square.shader, nullptr);
        const auto corner = [&](float dx, float dy)
        {
            const BcVector3 at = square.centre + right * (dx * 1.5f) + up * (dy * 1.5f);
            RcVertex v{};
            v.position = {at.x, at.y, at.z};
            v.normal = {0.0f, 0.0f, -1.0f};
            v.colour = 0xFFFFFFFFu;
            // Every corner samples the middle of the texture under a white vertex colour, which
            // gives the whole square one flat colour for centreOf to find.
            v.texCoord0 = {0.5f, 0.5f};
            return v;
        };
        // Corners go top left, top right, bottom left, bottom right: row by row, not around the
        // edge.
        const RcVertex corners[4] = {corner(-1, 1), corner(1, 1), corner(-1, -1), corner(1, -1)};
        batcher->addQuadArray(corners);
        batcher->flush();
    }

    // Where the rule puts a world point seen from an eye with these euler angles, through a
    // vertical field of view in degrees and an aspect, +z ahead, y up; pixels from the top
    // left.
    static BcVector3 expectedPixel(const BcVector3& eye, const BcVector3& rotation,
                                   float fieldOfView, float aspect, const BcVector3& world)
    {
        // Worked out without the display camera's own projection, so that an error there cannot
        // cancel itself. The offset from the eye is measured along the three rotated axes; the
        // point has to be ahead of the eye, because x and y are divided by z.
        BcMatrix4 axes = BcMatrix4::identity();
        axes.setEulerRotation(rotation);
        const BcVector3 d = world - eye;
        const float x = d.dot({axes[0].x, axes[0].y, axes[0].z});
        const float y = d.dot({axes[1].x, axes[1].y, axes[1].z});
        const float z = d.dot({axes[2].x, axes[2].y, axes[2].z});
        const float halfHeight = std::tan(fieldOfView * 0.5f * 3.14159265f / 180.0f);
        const float ndcX = x / z / (halfHeight * aspect);
        const float ndcY = y / z / halfHeight;
        // From the front eye the green square is at (12, 8, 110). With 30 degrees the half height
        // is tan 15 = 0.268, so ndc is about (0.305, 0.271) and the pixel about (41.8, 17.5). The
        // y sign flips because pixel rows count downwards.
        return {(ndcX + 1.0f) * 0.5f * kWidth, (1.0f - ndcY) * 0.5f * kHeight, 0.0f};
    }

    // The centre of the pixels of that colour; z is their count.
    static BcVector3 centreOf(const sys::HeadlessPresenter& shown, uint32_t colour)
    {
        // Averages the positions of all matching pixels. The half added to each index is the
        // pixel's centre, in the same continuous coordinates that expectedPixel uses.
        float sumX = 0.0f, sumY = 0.0f, count = 0.0f;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (near(shown.pixel(x, y), colour, 8))
                {
                    sumX += static_cast<float>(x) + 0.5f;
                    sumY += static_cast<float>(y) + 0.5f;
                    count += 1.0f;
                }
        // With no match the centre is (-1,-1), off the frame, and the count of 0 is what tells
        // callers that nothing was found.
        return count > 0.0f ? BcVector3(sumX / count, sumY / count, count)
                            : BcVector3(-1.0f, -1.0f, 0.0f);
    }

    void expectSquaresSeenFrom(const sys::HeadlessPresenter& shown, const BcVector3& eye,
                               const BcVector3& rotation, float fieldOfView, float aspect)
    {
        for (const Square& square : m_squares)
        {
            const BcVector3 expected =
                expectedPixel(eye, rotation, fieldOfView, aspect, square.centre);
            const BcVector3 found = centreOf(shown, square.colour);
            SCOPED_TRACE(testing::Message() << square.colour << " expected " << expected.x << ","
                                            << expected.y << " found " << found.x << ","
                                            << found.y);
            // A square that is not seen ends this helper at once, since its centre would mean
            // nothing; the calling test goes on.
            ASSERT_GT(found.z, 0.0f);
            // One pixel of tolerance is needed because the squares are tiny: at a distance of 100
            // and 30 degrees, one is about 2.7 pixels across, so whole pixels shift its measured
            // centre.
            EXPECT_NEAR(found.x, expected.x, 1.0f);
            EXPECT_NEAR(found.y, expected.y, 1.0f);
        }
    }

    GsCamera m_display;
    RcShader* m_red = nullptr;
    RcShader* m_green = nullptr;
    std::vector<Square> m_squares;
    // Declared before the messages so that it is destroyed after them; each message is made from a
    // definition held here.
    std::vector<std::unique_ptr<GsMessageDefinition>> m_definitions;
    std::vector<std::unique_ptr<GsMessage>> m_messages;
};

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

// One run through five frames, in which each step starts from the state the last one left. The
// expected eye, rotation, field of view and aspect are given per step, and the red square's
// movement shows whether the picture really changed.
TEST_F(CameraFrameTest, SquaresLandWhereTheCurrentViewPutsThem)
{
    ASSERT_NE(m_red, nullptr);
    ASSERT_NE(m_green, nullptr);
    m_squares = {{m_red, {0.0f, 0.0f, 0.0f}, kRed}, {m_green, {12.0f, 8.0f, 10.0f}, kGreen}};

    new GsCameraObject("camera");
    new GsActiveCamera();
    GsCameraObject* close = new GsCameraObject("close");
    Path* rail = new Path("rail");
    rail->addRef();
    // With a single fixed point on its path, the camera object has one place to be, which is the
    // closeEye expected below.
    rail->addPathPoint(new GsPathPointFixed({-10.0f, 5.0f, -60.0f}, {0.0f, 0.0f, 0.0f}));
    close->setPath(rail);

    GsCameraManager* manager = GsCameraManager::instance();
    // The default index is set before the controllers are created, and the front point is switched
    // on before controller 1 is selected, so the first frame already has a view to show.
    manager->defaultControllerIndex = 1;
    manager->createControllers();
    StaticCamera* statics = StaticCamera::instance();
    const BcVector3 frontEye{0.0f, 0.0f, -100.0f}, frontTurn{0.0f, 0.0f, 0.0f};
    const BcVector3 sideEye{-80.0f, 10.0f, -70.0f}, sideTurn{0.1f, -0.85f, 0.0f};
    statics->setPoints(point("front", frontEye, frontTurn));
    statics->setPoints(point("side", sideEye, sideTurn));
    statics->handleCommand(BcString("front"), BcString("on"));
    manager->selectController(1);
    GsTransform targetPlace;
    manager->setTargetObject(new GsWorldObject("thrower", &targetPlace));

    enum class Action
    {
        kNone,
        kActivateSide,
        kBusyCamera
    };
    struct Step
    {
        const char* what;
        Action action;
        double seconds;
        BcVector3 eye;
        BcVector3 rotation;
        float fieldOfView; // degrees
        float aspect;
        bool moved;
    };
    const BcVector3 closeEye{-10.0f, 5.0f, -60.0f}, closeTurn{0.0f, 0.0f, 0.0f};
    // The static camera's view: zoom x 60 degrees at 4:3; the busy camera object's: its own
    // field of view ("fov" 40) at its own aspect (1.333).
    const float pointView = kZoom * 60.0f;
    // The wait of 0.1 seconds is posted before the third frame. The fourth adds 0.05, which leaves
    // the camera busy; the fifth adds 0.1 more, which takes it past the wait, so the static side
    // view must come back without any command.
    const Step steps[] = {
        {"the front point", Action::kNone, 0.02, frontEye, frontTurn, pointView, kFourToThree,
         false},
        {"the side point activated", Action::kActivateSide, 0.02, sideEye, sideTurn, pointView,
         kFourToThree, true},
        {"a busy camera object", Action::kBusyCamera, 0.02, closeEye, closeTurn, 40.0f, 1.333f,
         true},
        {"still busy", Action::kNone, 0.05, closeEye, closeTurn, 40.0f, 1.333f, false},
        {"idle again: the side point", Action::kNone, 0.1, sideEye, sideTurn, pointView,
         kFourToThree, true},
    };
    // A negative x marks that no frame has been shown yet; the first comparison then expects
    // movement whatever the step says.
    BcVector3 previousRed{-1.0f, -1.0f, 0.0f};
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        if (s.action == Action::kActivateSide)
            statics->handleCommand(BcString("side"), BcString("on"));
        if (s.action == Action::kBusyCamera)
        {
            // The camera object becomes current and gets its field of view first, then a wait that
            // keeps it busy. While it is, its view replaces that of the static camera.
            ASSERT_TRUE(GsCameraObject::setCurrentByName(id("close")));
            post(close, "fov", "40");
            post(close, "wait", "0.1");
        }
        const sys::HeadlessPresenter& shown = showFrame(s.seconds);
        expectSquaresSeenFrom(shown, s.eye, s.rotation, s.fieldOfView, s.aspect);
        BcVector3 red = centreOf(shown, kRed);
        // z holds the pixel count, which would otherwise enter the length as if it were distance.
        red.z = 0.0f;
        // The check works both ways: a step marked as moved must shift the red square by more than
        // two pixels, and one marked as not moved must leave it within two.
        EXPECT_EQ((red - previousRed).length() > 2.0f, s.moved || previousRed.x < 0.0f);
        previousRed = red;
    }
    // Once "close" has run out of work, the current camera object is "camera" again, though
    // nothing here selected it by name.
    EXPECT_EQ(currentCameraObject()->nameId(), id("camera"));
    // The fixture releases the objects before it destroys the manager, so the manager lets go of
    // its target first.
    manager->setTargetObject(nullptr);
}

} // namespace

/*
 * Renders small frames through applied cameras and checks where things land on the screen. A quad
 * is drawn in world space and compared with the pixel position worked out separately from the view
 * and projection matrices, for a plain and for a reflected camera. The visibility manager is
 * tested with two zones joined by a door, whose outline a console command switches on and off, and
 * with the registration of that command. A view is made by applying the camera, calling
 * beginView() and then drawList().
 */
#include "base/BcConsole.h"
#include "base/BcFrameClock.h"
#include "render/RcFreeformBatcher.h"
#include "scene/GsCamera.h"
#include "scene/GsObjectCullable.h"
#include "scene/GsVisCommand.h"
#include "scene/GsVisManager.h"
#include "tests/render/FrameTestSupport.h"
#include "tests/scene/VisTestSupport.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

// Headless 64 x 48 frames seen through applied cameras.
class GsVisFrameTest : public FrameTest
{
protected:
    // The manager is a singleton with debug settings of its own, so it is destroyed on both sides
    // of a test to keep a "vis show" from reaching the next one.
    GsVisFrameTest() { GsVisManager::destroyInstance(); }
    ~GsVisFrameTest() override
    {
        // Mirroring is switched off here so that a reflected camera's state is not handed on with
        // the renderer.
        renderer->setMirrored(0);
        GsVisManager::destroyInstance();
    }

    // A square facing the camera's axes around `centre`, in world space.
    static void worldQuad(RcShader* target, const GsCamera& camera, const BcVector3& centre,
                          float half)
    {
        // Taking the axes from the camera keeps the quad parallel to the image plane, so it
        // appears as an upright rectangle and two opposite corners are enough to check it.
        const BcVector3 right = camera.transform().getXAxis() * half;
        const BcVector3 up = camera.transform().getYAxis() * half;
        // The new draw entry comes before the batch and has an identity transform, so the vertices
        // below are taken as world positions.
        RcShaderManager::instance()->newDrawEntry()->transform.setIdentity();
        RcFreeformBatcher* batcher = RcFreeformBatcher::instance();
        batcher->beginBatch(target, nullptr);
        auto at = [](const BcVector3& p)
        {
            RcVertex v{};
            v.position = p;
            v.normal = {0.0f, 0.0f, -1.0f};
            v.colour = 0xFFFFFFFFu;
            // All corners share the middle of the texture and are white, so the quad has the
            // texture's plain colour throughout.
            v.texCoord0 = {0.5f, 0.5f};
            return v;
        };
        // Upper left, upper right, lower left, lower right: the same corner order as the sprites'
        // quads.
        const RcVertex corners[4] = {at(centre - right + up), at(centre + right + up),
                                     at(centre - right - up), at(centre + right - up)};
        batcher->addQuadArray(corners);
        batcher->flush();
    }

    // The pixel the camera's projection gives a world point.
    static BcVector2 pixelOf(const BcMatrix4& view, const BcMatrix4& projection,
                             const BcVector3& p)
    {
        // Points are row vectors, so the view is multiplied first and the projection second.
        const BcMatrix4 viewProjection = view.multiply(projection);
        const BcVector4 clip = BcVector4(p.x, p.y, p.z, 1.0f).transform(viewProjection);
        // After the divide by w, -1..1 maps to the picture and y is flipped, since pixel rows run
        // down: (0.25, 0.5) gives 1.25 * 32 = 40 and 0.5 * 24 = 12.
        return {(clip.x / clip.w + 1.0f) * 0.5f * kWidth,
                (1.0f - clip.y / clip.w) * 0.5f * kHeight};
    }

    // Expects the colour inside the rectangle shrunk by a pixel and none of it on the ring a
    // pixel outside.
    static void expectRectangle(const sys::HeadlessPresenter& shown, BcVector2 a, BcVector2 b,
                                uint32_t colour)
    {
        // Any two opposite corners will do, because they are sorted here. Rounding outwards makes
        // right and bottom exclusive, so the last covered column is right - 1 and the inner check
        // stops at right - 2.
        const int left = static_cast<int>(std::floor(std::min(a.x, b.x)));
        const int right = static_cast<int>(std::ceil(std::max(a.x, b.x)));
        const int top = static_cast<int>(std::floor(std::min(a.y, b.y)));
        const int bottom = static_cast<int>(std::ceil(std::max(a.y, b.y)));
        // A rectangle of four pixels or less would leave little or nothing to compare after
        // shrinking, and the check would prove nothing.
        ASSERT_GT(right - left, 4);
        ASSERT_GT(bottom - top, 4);
        EXPECT_EQ(mismatches(shown, left + 1, top + 1, right - 2, bottom - 2, colour), 0);
        for (int x = left - 1; x <= right + 1; ++x)
            for (int y : {top - 2, bottom + 1})
            {
                // Ring pixels beyond the picture are skipped, so a quad close to the border can
                // still be checked.
                if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
                {
                    EXPECT_NE(shown.pixel(x, y), colour) << x << "," << y;
                }
            }
        for (int y = top - 1; y <= bottom + 1; ++y)
            for (int x : {left - 2, right + 1})
            {
                if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
                {
                    EXPECT_NE(shown.pixel(x, y), colour) << x << "," << y;
                }
            }
    }
};

TEST_F(GsVisFrameTest, QuadsLandWhereTheCameraProjectsThem)
{
    RcShader* red = shader({"cull none"}, {{"map textures/red.tga"}});
    GsCamera camera;
    camera.setPerspective(90.0f, 4.0f / 3.0f, 1.0f, 100.0f);
    BcMatrix4 placement;
    placement.setRotationY(0.3f);
    placement.setTranslation({1.0f, 0.5f, -2.0f});
    camera.setTransform(placement);
    const float half = 1.5f;
    // The centre is given in camera space, 12 units ahead, and carried into the world by the
    // placement. The turned and moved camera must undo exactly that.
    const BcVector3 centre = BcVector3(3.0f, -1.0f, 12.0f).transformed(placement);
    const BcVector3 right = placement.getXAxis() * half;
    const BcVector3 up = placement.getYAxis() * half;
    const sys::HeadlessPresenter& shown = frame(
        [&]
        {
            camera.apply();
            worldQuad(red, camera, centre, half);
        });
    // The expected view matrix is derived from the placement instead of being asked from the
    // camera, so an error in the camera's own view would show.
    const BcMatrix4 view = placement.inverse();
    expectRectangle(shown, pixelOf(view, camera.projection(), centre - right + up),
                    pixelOf(view, camera.projection(), centre + right - up), kRed);
}

TEST_F(GsVisFrameTest, AMirroredApplyFlipsTheQuad)
{
    RcShader* red = shader({"cull none"}, {{"map textures/red.tga"}});
    GsCamera camera;
    camera.setPerspective(90.0f, 4.0f / 3.0f, 1.0f, 100.0f);
    const BcVector3 centre(6.0f, 2.0f, 12.0f);
    const float half = 1.5f;
    for (int mirrored = 0; mirrored < 2; ++mirrored)
    {
        SCOPED_TRACE(mirrored ? "mirrored" : "plain");
        // The camera is put back to the identity for both passes, which also makes the quad's axes
        // the world's x and y.
        camera.setTransform(BcMatrix4::identity());
        const sys::HeadlessPresenter& shown = frame(
            [&]
            {
                if (mirrored)
                    camera.applyReflected(BcPlane(1.0f, 0.0f, 0.0f, 0.0f));
                else
                    camera.apply();
                // The quad is drawn at the same world place, x = 6, both times; the camera's
                // reflection alone moves its picture to the side of x = -6.
                worldQuad(red, camera, centre, half);
            });
        // In the mirror (x = 0) the quad stands left of the centre instead of right.
        const float side = mirrored ? -1.0f : 1.0f;
        const BcVector3 seen(centre.x * side, centre.y, centre.z);
        const BcMatrix4 identity = BcMatrix4::identity();
        expectRectangle(shown,
                        pixelOf(identity, camera.projection(), seen + BcVector3(-half, half, 0)),
                        pixelOf(identity, camera.projection(), seen + BcVector3(half, -half, 0)),
                        kRed);
        // Columns 50 and 13 mirror each other across the 64 pixel width (63 - 50 = 13). The one on
        // the side without the quad must stay black, so the quad is not drawn twice.
        const int otherColumn = mirrored ? 50 : 13;
        EXPECT_EQ(shown.pixel(otherColumn, 18), kBlack);
    }
}

TEST_F(GsVisFrameTest, VisShowOutlinesTheVisiblePortalInGreen)
{
    GsCamera camera;
    camera.setPerspective(90.0f, 4.0f / 3.0f, 1.0f, 100.0f);
    TestZone front;
    TestZone back;
    GsObjectCullable door;
    // An opening facing the eye, from x -4 to 2 and y -2 to 3 at z = 10.
    const BcVector3 corners[4] = {{-4, -2, 10}, {-4, 3, 10}, {2, 3, 10}, {2, -2, 10}};
    // The box is grown from the same four corners, so the bounds used to place the door enclose
    // the opening exactly.
    BcBox box;
    box.setEmpty();
    for (int i = 0; i < 4; ++i)
    {
        door.corners[i] = corners[i];
        box.addPoint(corners[i]);
    }
    // The target is the zone behind the opening, and place() puts the door into the front zone.
    // Walking from front can therefore reach back through the door.
    door.target = &back;
    door.place(&front, BcMatrix4::identity(), box);
    BcConsole console;
    // The lines run in this order so that the second pass also shows the outline being switched
    // off again on the same manager.
    for (const char* line : {"vis show 1", "vis show 0"})
    {
        SCOPED_TRACE(line);
        GsVisCommand command;
        command.tokenise(line);
        ASSERT_EQ(command.execute(console), 1);
        const sys::HeadlessPresenter& shown = frame(
            [&]
            {
                BcFrameClock::instance()->step(); // a zone runs its frame work once a frame
                camera.apply();
                GsVisManager::instance()->beginView(0, &front, &camera);
                GsVisManager::instance()->drawList(0);
            });
        // The visit is expected with and without the outline, so the debug drawing does not alter
        // the walk. The counter is reset for the second pass.
        EXPECT_EQ(back.visits, 1) << "walked through the door";
        back.visits = 0;
        const BcMatrix4 identity = BcMatrix4::identity();
        // Corner 1 is the upper left (-4, 3) and corner 3 the lower right (2, -2), so a holds the
        // smaller pixel coordinates and b the larger ones.
        const BcVector2 a = pixelOf(identity, camera.projection(), corners[1]);
        const BcVector2 b = pixelOf(identity, camera.projection(), corners[3]);
        // Green pixels near each of the four edges when shown; none anywhere otherwise.
        int nearEdges[4] = {0, 0, 0, 0};
        int elsewhere = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                if (shown.pixel(x, y) != kGreen)
                    continue;
                // Distances are measured from the pixel's centre, hence the half.
                const float px = static_cast<float>(x) + 0.5f;
                const float py = static_cast<float>(y) + 0.5f;
                const bool inX = px >= a.x - 1.5f && px <= b.x + 1.5f;
                const bool inY = py >= a.y - 1.5f && py <= b.y + 1.5f;
                // A green pixel counts for the first edge it lies within 1.5 pixels of, so corner
                // pixels go to the vertical edges. One inside the opening but near no edge lands
                // in elsewhere, which would mean a filled portal instead of an outline.
                if (inY && std::fabs(px - a.x) <= 1.5f)
                    ++nearEdges[0];
                else if (inY && std::fabs(px - b.x) <= 1.5f)
                    ++nearEdges[1];
                else if (inX && std::fabs(py - a.y) <= 1.5f)
                    ++nearEdges[2];
                else if (inX && std::fabs(py - b.y) <= 1.5f)
                    ++nearEdges[3];
                else if (inX && inY)
                    ++elsewhere;
            }
        // Character 9 of the line is the digit after "vis show ". An edge counts as drawn with
        // more than 4 green pixels near it.
        const bool shownLines = line[9] == '1';
        for (int edge = 0; edge < 4; ++edge)
            EXPECT_EQ(nearEdges[edge] > 4, shownLines) << "edge " << edge;
        EXPECT_EQ(elsewhere, 0);
    }
}

TEST_F(GsVisFrameTest, TheFirstViewRegistersVisWithTheConsole)
{
    // A running console is needed, as beginView() registers the command with the console instance.
    startConsole("console.tga", "font.tga");
    ASSERT_NE(BcConsole::instance(), nullptr);
    BcConsole::instance()->execute("vis show 1");
    EXPECT_EQ(GsVisManager::instance()->debugDraw, 0) << "no command before the first view";
    GsCamera camera;
    camera.setPerspective(90.0f, 4.0f / 3.0f, 1.0f, 100.0f);
    camera.apply();
    GsVisManager::instance()->beginView(0, nullptr, &camera);
    // The second call checks that registering is not upset by a further view. A null zone is
    // enough, since registration does not depend on one.
    GsVisManager::instance()->beginView(0, nullptr, &camera);
    EXPECT_TRUE(GsVisManager::instance()->commandRegistered());
    // Upper case must work as well: command and argument words are matched without regard to case.
    BcConsole::instance()->execute("VIS SHOW 1");
    EXPECT_EQ(GsVisManager::instance()->debugDraw, 1);
    BcConsole::instance()->execute("vis show 0");
    EXPECT_EQ(GsVisManager::instance()->debugDraw, 0);
    shutdownConsole();
}

} // namespace

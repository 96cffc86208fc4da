/*
 * Owns the four views of a match and places their cameras at named points of the level. The
 * constructor interns the names, builds the views with their viewports and notes each view's first
 * point without placing any camera. selectCamera() does the placing later: it looks the point up,
 * builds the camera's matrix from it and derives the projection from the viewport and the real
 * screen size.
 */
#include "game/match/MatchCameraSet.h"

#include "base/BcMissingAssetReport.h"
#include "game/match/MatchCamera.h"
#include "objects/GsCameraPoint.h"
#include "objects/StaticCamera.h"
#include "platform/OsActionMap.h"
#include "render/RcRenderer.h"
#include "world/GsObjectRegistry.h"

namespace
{

// The order matters: the constructor picks its starting points from these by index, 1 and 3 for
// the split view, then 4, 6 and 13 for views 1 to 3.
constexpr const char* kCameraNames[] = {
    "BoardCamHuman@z1", "BoardCamCPU@z1",  "BoardCamCPUHigh@z1", "PlayerCam@z1",
    "StageCam@z1",      "BoardCamDouble@z1", "CollectCam@z1",    "CollectCam2@z1",
    "CollectCam3@z1",   "ReplayCam1@z1",   "ReplayCam2@z1",      "ReplayCam3@z1",
    "GameOverCam@z1",   "OutsideCam@z1"};

// 180 / pi: a point stores its field of view in radians and setPerspective() is given degrees, so
// 0.7854 becomes 45.
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kNearPlane = 0.2f;

// The renderer's screen, or the virtual 640 x 480 one before a device is up.
void screenSize(float& width, float& height)
{
    // The fallback is set first, so both early returns leave a usable size, and the aspect in
    // selectCamera() never divides by a screen height of 0.
    width = 640.0f;
    height = 480.0f;
    if (!RcRenderer::hasInstance())
        return;
    const RcRenderer* renderer = RcRenderer::instance();
    if (renderer->screenWidth() == 0 || renderer->screenHeight() == 0)
        return;
    width = static_cast<float>(renderer->screenWidth());
    height = static_cast<float>(renderer->screenHeight());
}

} // namespace

MatchCameraSet::MatchCameraSet(ZezovGameState* match) : match(match)
{
    GsObjectRegistry* registry = GsObjectRegistry::instance();
    for (size_t i = 0; i < std::size(kCameraNames); ++i)
        cameraNames[i] = registry->objectName(kCameraNames[i]);

    // View 0 needs both viewports before its two point names are assigned below, since names and
    // cameras share their indices.
    views.push_back(new MatchCamera(0, this));
    views[0]->addViewport(0.0f, 0.0f, 320.0f, 480.0f);
    views[0]->addViewport(320.0f, 0.0f, 640.0f, 480.0f);
    for (int32_t type = 1; type < kViewCount; ++type)
    {
        views.push_back(new MatchCamera(type, this));
        views[static_cast<size_t>(type)]->addViewport(0.0f, 0.0f, 640.0f, 480.0f);
    }
    // Each view's first points; the match places the cameras once its level is loaded.
    views[0]->pointNames = {cameraNames[1], cameraNames[3]};
    views[1]->pointNames[0] = cameraNames[4];
    views[2]->pointNames[0] = cameraNames[6];
    views[3]->pointNames[0] = cameraNames[13];
    currentView = 1;

    OsActionMap* actions = OsActionMap::instance();
    left = actions->intern("Left");
    right = actions->intern("Right");
}

MatchCameraSet::~MatchCameraSet()
{
    // The set owns its views through plain pointers, which is why copying it is disabled.
    for (MatchCamera* view : views)
        delete view;
}

MatchCamera* MatchCameraSet::view(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(views.size()))
        return nullptr;
    return views[static_cast<size_t>(index)];
}

void MatchCameraSet::selectCamera(int32_t viewIndex, int32_t i, const char* name)
{
    selectCamera(viewIndex, i, GsObjectRegistry::instance()->objectName(name));
}

void MatchCameraSet::selectCamera(int32_t viewIndex, int32_t i, const BcPooledString& name)
{
    MatchCamera* target = view(viewIndex);
    if (!target || i < 0 || i >= static_cast<int32_t>(target->cameras.size()))
        return;
    const size_t slot = static_cast<size_t>(i);
    // The name is noted before the lookup, so it is the one last asked for even when the level has
    // no such point.
    target->pointNames[slot] = name;
    const GsCameraPoint* point = StaticCamera::instance()->findPoint(name);
    if (!point)
    {
        // The view keeps its last placement rather than looking through nothing.
        reportMissingAsset(BcMissingAssetReport::kCameraPoint, name.c_str(), "match cameras");
        return;
    }
    BcMatrix4 matrix = BcMatrix4::identity();
    matrix.setEulerTranslation(point->rotation, point->position);
    if (point->roll != 0.0f)
    {
        BcMatrix4 roll = BcMatrix4::identity();
        roll.setRotationZ(point->roll);
        // The roll has to act before the rotation and translation, so that the camera turns about
        // its own axis. Applied afterwards it would also swing the position round the world's
        // origin.
        matrix = roll.multiply(matrix);
    }
    float width = 0.0f;
    float height = 0.0f;
    screenSize(width, height);
    const RcViewport& viewport = target->viewports[slot];
    // Uses the real screen, not the 640 x 480 one: the half-width viewport on a 1280 x 720 screen
    // gives 640 / 720 = 0.889, where 640 x 480 gives 0.667.
    const float aspect = (viewport.size.x * width) / (viewport.size.y * height);
    GsCamera& camera = target->cameras[slot];
    camera.setTransform(matrix);
    camera.setPerspective(point->fieldOfView * kRadiansToDegrees, aspect, kNearPlane,
                          point->range);
}

/*
 * Shows the current player's last dart once more under a changed time scale. onFirstUpdate notes
 * where the dart stands and resets it, enter waits for the player's follow-through and launches it
 * again at its old target, and run moves the camera until the dart has landed and rested.
 * cameraChoice, drawn once at the start, governs the camera in both enter and run. leaveStep puts
 * the time scale back, while render blinks a mark over the picture.
 */
#include "game/match/ReplayState.h"

#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcRandom.h"
#include "base/BcTimer.h"
#include "game/match/Announcer.h"
#include "game/match/Commentator.h"
#include "game/match/Dart.h"
#include "game/match/MatchCamera.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/ZezovGameState.h"
#include "game/match/ZezovPlayer.h"
#include "objects/GsCameraManager.h"
#include "render/RcShaderManager.h"
#include "render/RcView.h"
#include "scene/GsCamera.h"

#include <algorithm>

namespace
{

constexpr const char* kPlayerCamera = "PlayerCam@z1";
constexpr const char* kReplayCameras[] = {"ReplayCam1@z1", "ReplayCam2@z1", "ReplayCam3@z1"};
constexpr const char* kCollectCameras[] = {"CollectCam@z1", "CollectCam2@z1", "CollectCam3@z1"};
constexpr float kMarkSize = 32.0f;
const BcVector3 kMarkPosition{-0.8f, 0.8f, 0.0f};

float engineSeconds()
{
    return static_cast<float>(BcTimer::instance()->seconds());
}

} // namespace

ReplayState::ReplayState(ZezovGameState* owner) : match(owner)
{
    setName("ReplayState");
    m_mark.size() = {kMarkSize, kMarkSize};
}

// The first camera of the current view, or null when a link on the way is missing. The pointer
// leads into the view's own list, so callers fetch it anew instead of keeping it.
GsCamera* ReplayState::camera() const
{
    if (!match || !match->cameras)
        return nullptr;
    MatchCamera* view = match->cameras->view(match->cameras->currentView);
    if (!view || view->cameras.empty())
        return nullptr;
    return &view->cameras[0];
}

// Called from both enter and run, so the voices go on while the replay waits and plays.
void ReplayState::commentate()
{
    if (!match)
        return;
    if (match->commentator)
        match->commentator->onEvent();
    if (match->announcer)
        match->announcer->update();
}

void ReplayState::onFirstUpdate()
{
    // The range includes both ends, giving one of the three entries of kReplayCameras.
    cameraChoice = static_cast<int32_t>(randomIntRange(0, 2));
    BcFrameClock::instance()->setTimeScale(kTimeScale);
    ZezovPlayer* p = match ? match->current() : nullptr;
    if (p)
    {
        p->restartAnimation();
        p->endHumanAim();
        dart = p->lastThrownDart();
    }
    if (match)
        match->hud.hideAll();
    flightTimer = 0.0f;
    // Without a dart there is nothing to read or put back: the replay ends at once.
    if (dart)
    {
        // Read before the reset moves the dart back, because camera choice 0 looks at this point
        // during the flight.
        landing = dart->position();
        dart->resetState();
    }
    replayMark = match ? match->replayShader : nullptr;
    if (match && match->cameras)
    {
        match->cameras->currentView = kReplayView;
        match->cameras->selectCamera(kReplayView, 0, kPlayerCamera);
    }
    blinking = 1;
}

void ReplayState::setPerspective(float fieldOfView)
{
    GsCamera* cam = camera();
    if (!cam)
        return;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    // The clip distances are fetched on each call, so a change of zoom alters only the field of
    // view.
    GsCameraManager::zoneViewDistances(nearDistance, farDistance);
    cam->setPerspective(fieldOfView, kAspect, nearDistance, farDistance);
}

int32_t ReplayState::enter()
{
    commentate();
    if (!dart)
        return 1;
    ZezovPlayer* p = match ? match->current() : nullptr;
    // Returning 0 repeats enter until the follow-through is done, so the launch below is reached
    // just once. Without a player there is no wait.
    if (p && !p->playFollowThrough())
        return 0;
    // Keeps the index inside kReplayCameras.
    const int32_t choice = std::clamp(cameraChoice, 0, 2);
    if (match && match->cameras)
        match->cameras->selectCamera(match->cameras->currentView, 0, kReplayCameras[choice]);
    dart->launch(dart->target, 1);
    launched = 1;
    setPerspective(choice == 0 ? kLandingFieldOfView : kWideFieldOfView);
    if (GsCamera* cam = camera())
    {
        if (choice == 2)
        {
            // Row 3 holds the camera's position. It is set before lookAt, whose direction depends
            // on where the camera stands.
            const BcVector3 at = dart->position() + BcVector3(0.0f, 0.0f, kChaseOffset);
            cam->transform().row(3) = {at.x, at.y, at.z, 1.0f};
        }
        // Choice 0 aims at the point where the dart will land, the others at the dart itself.
        cam->transform().lookAt(choice == 0 ? landing : dart->position());
    }
    return 1;
}

int32_t ReplayState::run()
{
    commentate();
    flightTimer += BcFrameClock::instance()->deltaSeconds();
    if (!dart)
        return 1;
    if (dart->flightState != Dart::kFlying)
    {
        // The landed dart stays in view for kLandedSeconds, measured from its own landing time and
        // not from flightTimer.
        if (engineSeconds() - dart->landingTime <= kLandedSeconds)
            return 0;
        // 1 - currentPlayer picks the opponent, 0 giving 1 and 1 giving 0; the clamp keeps the
        // index within the two players.
        if (ZezovPlayer* other = match ? match->players[1 - std::clamp(match->currentPlayer, 0, 1)]
                                       : nullptr)
            other->startReturnAnimation();
        return 1;
    }
    GsCamera* cam = camera();
    if (!cam)
        return 0;
    // Choice 0 has no branch here: its camera keeps the aim that enter gave it.
    if (cameraChoice == 1)
    {
        cam->transform().lookAt(dart->position());
        if (flightTimer > kZoomDelay)
        {
            // Grows from 0 once kZoomDelay has passed and stops at 1; at 0.5 half of
            // kZoomNarrowing is taken off the wide field of view.
            zoom = std::min(1.0f, (flightTimer - kZoomDelay) * kZoomRate);
            setPerspective(kWideFieldOfView - kZoomNarrowing * zoom);
        }
    }
    else if (cameraChoice == 2)
    {
        // The camera keeps a fixed offset from the dart along z, so it has to be moved and aimed
        // again each frame.
        const BcVector3 at = dart->position() + BcVector3(0.0f, 0.0f, kChaseOffset);
        cam->transform().row(3) = {at.x, at.y, at.z, 1.0f};
        cam->transform().lookAt(dart->position());
    }
    return 0;
}

int32_t ReplayState::leaveStep()
{
    // The scale belongs to the shared frame clock; without this everything after the replay would
    // go on at kTimeScale.
    BcFrameClock::instance()->setTimeScale(1.0f);
    if (match && match->cameras)
    {
        match->cameras->currentView = kReplayView;
        match->cameras->selectCamera(kReplayView, 0, kCollectCameras[randomIntRange(0, 2)]);
    }
    return 1;
}

void ReplayState::render()
{
    if (!blinking)
        return;
    blinkTimer += BcFrameClock::instance()->deltaSeconds();
    if (blinkTimer > kBlinkSeconds)
    {
        blinkTimer = 0.0f;
        // The mark changes between shown and hidden each time kBlinkSeconds is exceeded.
        blinkOn = blinkOn ? 0 : 1;
    }
    if (blinkOn)
        drawMark();
}

void ReplayState::drawMark()
{
    if (!replayMark)
        return;
    RcShaderManager* shaders = RcShaderManager::instance();
    // Copied by value before the mark is drawn, as the source for restoring the view when there is
    // no display camera.
    RcView before;
    if (const RcView* current = shaders->currentView())
        before = *current;
    m_mark.setBitmap(replayMark);
    m_mark.draw(kMarkPosition, 0.0f, 0, 1, 0);
    // Later 3-D drawing goes on in the camera's view, or else in the view that was current.
    if (GsCamera* display = BcDisplaySystem::instance()->camera())
    {
        display->apply();
        return;
    }
    RcView* restored = shaders->newView();
    restored->projection = before.projection;
    restored->view = before.view;
    restored->viewport = before.viewport;
    // Both clears are off, so taking up the view again does not wipe what the frame already shows.
    restored->clearDepth = 0;
    restored->clearColourEnabled = 0;
}

#pragma once

#include "base/BcState.h"
#include "base/BcVector3.h"
#include "scene/GsSprite.h"

#include <cstdint>

class Dart;
class GsBitmap;
class GsCamera;
class ZezovGameState;

// The last dart of a maximum or a won leg thrown once more in slow motion (game time at a
// fifth): the thrower's arm runs through the throw again, and at its release the dart flies
// its stored launch through one of three replay cameras, with the replay mark blinking in the
// top left corner. It finishes a second after the dart has landed, and at once when there is
// no dart to replay. A child of the play state. Main thread only.
class ReplayState : public BcState
{
    BC_DECLARE_CLASS(ReplayState, BcState)

public:
    static constexpr float kTimeScale = 0.2f;
    static constexpr int32_t kReplayView = 2;
    // Seconds of engine time the landed dart is shown before the replay ends.
    static constexpr float kLandedSeconds = 1.0f;
    // Camera 1 narrows from its wide to its close field of view once the dart has flown
    // kZoomDelay seconds, at kZoomRate of the way a second.
    static constexpr float kWideFieldOfView = 30.0f;
    static constexpr float kZoomNarrowing = 20.0f;
    static constexpr float kZoomDelay = 0.15f;
    static constexpr float kZoomRate = 6.3f;
    static constexpr float kLandingFieldOfView = 5.0f;
    static constexpr float kAspect = 1.3333f;
    // Camera 2 rides this far behind the dart along z.
    static constexpr float kChaseOffset = 30.0f;
    static constexpr float kBlinkSeconds = 0.1f;

    explicit ReplayState(ZezovGameState* match);

    ZezovGameState* match;
    // The dart replayed: the current player's last thrown dart, or null.
    Dart* dart = nullptr;
    // 0 watches the landing point, 1 zooms on the dart, 2 chases it.
    int32_t cameraChoice = 0;
    // Slowed seconds since the replayed launch.
    float flightTimer = 0.0f;
    float zoom = 0.0f;
    float blinkTimer = 0.0f;
    GsBitmap* replayMark = nullptr;
    int32_t blinkOn = 0;
    // Where the dart landed the first time.
    BcVector3 landing{0.0f, 0.0f, 0.0f};
    int32_t blinking = 0;
    // 1 once the dart has left the hand again.
    int32_t launched = 0;

    // Camera 0 of the replay view, or null.
    GsCamera* camera() const;

protected:
    void onFirstUpdate() override;
    // Waits for the throw to reach its release, then launches the dart and sets the camera.
    int32_t enter() override;
    int32_t run() override;
    int32_t leaveStep() override;
    void render() override;

private:
    void commentate();
    // The perspective of the replay camera at a field of view, with the planes of the current
    // zone.
    void setPerspective(float fieldOfView);
    void drawMark();

    GsSprite m_mark;
};

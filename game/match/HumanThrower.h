#pragma once

#include "base/BcObject.h"
#include "base/BcPooledString.h"
#include "base/BcVector2.h"
#include "base/BcVector3.h"
#include "game/match/AimOverlay.h"
#include "scene/GsSprite.h"

#include <cstdint>
#include <memory>

class GsBitmap;
class ZezovGameState;

// Turns a player's input into a throw. The human's thrower moves the aim over the board with
// the mouse while its button is up, reads the stroke while it is held (pushing builds power,
// stopping or slowing lets the dart go), shows a wobbling, pulsing crosshair at the aim and the
// power meter, keeps the board camera on the aim and gives the point the dart is launched at.
// The top state owns one for the human side; the computer's thrower derives from it and is
// driven the same way (update each frame until it throws, then launchTarget).
class HumanThrower : public BcObject
{
    BC_DECLARE_CLASS(HumanThrower, BcObject)

public:
    static constexpr int32_t kActionSlots = 8;
    // The slot whose action holds the close-up view of the board.
    static constexpr int32_t kCloseUpSlot = 7;
    static constexpr int32_t kUnbound = 255;
    static constexpr float kAimLeft = -22.0f;
    static constexpr float kAimRight = 22.0f;
    static constexpr float kAimBottom = 146.0f;
    static constexpr float kAimTop = 190.0f;
    static constexpr const char* kPowerMeterName = "Shaders/PowerMeter/PowerMeter.shader";

    // Creates the crosshair; nothing is bound and no bitmap is loaded yet.
    HumanThrower();
    ~HumanThrower() override;
    HumanThrower(const HumanThrower&) = delete;
    HumanThrower& operator=(const HumanThrower&) = delete;

    // 1 when the dart is thrown in this frame, else 0. Reads the frame clock, the mouse
    // movement of the input manager and the actions "MouseThrow" and of slot 7.
    virtual int32_t update();
    // The power meter, on the 640 x 480 screen; called every frame.
    virtual void draw();
    // The point the dart is launched at (read at the release): the crosshair's centre moved
    // sideways by the stroke's drift and up or down by the miss of the sweet spot.
    virtual BcVector3 launchTarget();

    // Creates the crosshair when missing, has it request its bitmap and requests the power
    // meter's; the next loading pass of the resource manager fills them.
    void loadPowerMeter();
    // Binds slots 1 to 7 to the actions of the top state's control scheme for player index 0
    // ("...1") or 1 ("...2"). Nothing changes while the scheme and the index are the bound
    // ones; with `keepBoundPlayer` set the bound index stays; a bound index other than 0 or 1
    // leaves every slot empty.
    void loadBindings(int32_t playerIndex, int32_t keepBoundPlayer);
    // The action bound to slot 1..7 (empty when unbound or out of range).
    BcPooledString action(int32_t slot) const;

    // Starts a new visit's aim: double 20 when a double is needed to start, else treble 20
    // (the bull rings get a random point, as for a throw), with no stroke under way. Without
    // an owner the aim stays.
    void resetAim(int32_t needsDouble);

    // One frame of the mouse stroke: `x`, `y` the mouse movement, `held` the button's state
    // (the "MouseThrow" value is not 0), `seconds` the frame time. 1 when the dart goes.
    int32_t mouseThrow(float x, float y, int32_t held, float seconds);

    GsBitmap* powerMeterBitmap() const { return m_powerMeter; }

    // The crosshair square, centred on the aim with the wobble; the player draws it while a
    // human aims.
    std::unique_ptr<AimOverlay> crosshair;
    // The match being played; its board and cameras. Set by the player.
    ZezovGameState* owner = nullptr;
    // 0.05 .. 0.5, set by the player every frame while aiming.
    float tension = 0.05f;
    // Where the player aims, on the board face.
    BcVector3 aimPoint{0.0f, 0.0f, 0.0f};
    // The aim's movement in this frame.
    BcVector2 aimChange{0.0f, 0.0f};
    // Which player's and which scheme's actions are bound.
    int32_t boundPlayer = kUnbound;
    int32_t boundScheme = kUnbound;
    // The mouse's vertical movement in this frame and the frame before.
    float strokeSpeed = 0.0f;
    float previousStrokeSpeed = 0.0f;
    // Sideways error of the throw, -0.5 .. 0.5.
    float drift = 0.0f;
    // 1 while the stroke has paused.
    int32_t backSwing = 0;
    // 1 while the power drains back to 0.
    int32_t draining = 0;
    // 0..1: the wind-up of the throw (it also drives the arm).
    float power = 0.0f;
    // Seconds the stroke has paused.
    float pauseTime = 0.0f;
    // 1 in the frame the stroke let the dart go.
    int32_t released = 0;
    // Degrees, 0..360: where the crosshair stands on its figure of eight.
    float wobbleAngle = 0.0f;
    // The crosshair's size factor, between 1 and 2.3 once running.
    float pulse = 0.75f;
    int32_t wobbleRunning = 1;
    int32_t pulseFalling = 1;
    // 1 while a human aims (set by the player).
    int32_t aiming = 0;
    // 1 while the close-up view of the board is held.
    int32_t closeUp = 0;
    // The power that throws true, and how far either side of it still counts as a hit.
    float sweetSpot = 0.74f;
    float sweetSpotHalfWidth = 0.04f;
    // The player's throwing option (0 or 1), set by the player every frame.
    int32_t controlOption = 0;

    // The tension that moves the crosshair: all throwers follow their tension with it.
    static inline float smoothedTension = 0.0f;

protected:
    // Draws one piece of the power meter: `screen` left, top, width, height on the 640 x 480
    // screen, `region` the same in 1/256 of the bitmap.
    void drawPiece(const float screen[4], const float region[4]);
    void drawPowerMeter();
    void updateCloseUp();
    void followAim();
    void wobbleAndPulse(float seconds);

    // Owned by the resource level it was loaded into.
    GsBitmap* m_powerMeter = nullptr;
    GsSprite m_sprite;
    BcPooledString m_actions[kActionSlots];
    BcPooledString m_mouseThrow;
};

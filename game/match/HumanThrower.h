#pragma once

#include "base/BcObject.h"
#include "base/BcVector3.h"

#include <cstdint>

class ZezovGameState;

// Turns a player's input into a throw: where to aim and when the dart leaves the hand. The
// top state owns one for the human side; the computer's thrower derives from it and is
// driven the same way (update each frame until it throws, then launchTarget).
//
// The human's own input (stroke, crosshair, power meter) is not built yet: this base keeps
// the aim and never throws by itself.
class HumanThrower : public BcObject
{
    BC_DECLARE_CLASS(HumanThrower, BcObject)

public:
    HumanThrower();
    ~HumanThrower() override;

    // 1 when the dart is thrown in this frame, else 0.
    virtual int32_t update();
    // The thrower's overlay; drawn every frame.
    virtual void draw();
    // The point the dart is launched at (read at the release).
    virtual BcVector3 launchTarget();

    // Starts a new visit's aim: double 20 when a double is needed to start, else treble 20
    // (the bull rings get a random point, as for a throw). Without an owner the aim stays.
    void resetAim(int32_t needsDouble);

    // The match being played; its board and cameras. Set by the player.
    ZezovGameState* owner = nullptr;
    // 0.05 .. 0.5, set by the player every frame while aiming.
    float tension = 0.05f;
    BcVector3 aimPoint{0.0f, 0.0f, 0.0f};
    // 1 while a human aims (set by the player).
    int32_t aiming = 0;
};

#pragma once

#include "base/BcMatrix4.h"
#include "base/BcString.h"
#include "base/BcVector3.h"
#include "world/GsModelObject.h"

#include <array>
#include <cstdint>
#include <memory>

class GsBone;
class GsBonedMesh;
class GsBonedMeshInstance;
class ZezovGameState;

// One dart of a match: sits in the thrower's hand, flies a ballistic path to the point its
// thrower chose, sticks in the board (moved off the wires and off darts already there),
// plays its landing sound and reports its score. The flight runs in fixed 0.004 s steps,
// carrying the rest of each frame, so a launch gives the same path at any frame rate; the
// launch angles are found by running that same flight, so the dart lands where aimed.
class Dart : public GsModelObject
{
    BC_DECLARE_CLASS(Dart, GsModelObject)

public:
    static constexpr int32_t kInHand = 0;
    static constexpr int32_t kFlying = 1;
    static constexpr int32_t kLanded = 2;
    static constexpr float kTimeStep = 0.004f;
    static constexpr float kGravity = 980.0f;
    static constexpr float kTolerance = 0.05f;
    // A simulated or live flight that has not met the board by then is given up.
    static constexpr float kMaxFlightSeconds = 10.0f;
    static constexpr int32_t kFlyingSlots = 3;

    // In the hand at the world origin, with an identity orientation. Empties the table of
    // flying darts (a new match's darts start afresh).
    Dart(const BcString& name, ZezovGameState* owner, int32_t design);
    ~Dart() override;

    // The model file of a dart design (0..10; any other gives the plain dart).
    static const char* modelPath(int32_t design);
    // Loads the design's model.
    void loadModel();
    // Holds the dart in the hand bone and makes a render instance of the model for it.
    void attachToBone(GsBone* bone);

    // Starts a flight at the target; a dart already flying is left alone. A replay (nonzero)
    // flies the stored launch again.
    void launch(const BcVector3& target, int32_t replay);
    // Once a frame: runs the flight by the frame clock's game time. A second call in the same
    // frame (a split view draws the level twice) does not step again.
    void update();
    // Runs the flight by `seconds`.
    void flightStep(float seconds);
    // The dart's frame work as a model object: the flight, then its items.
    void updateRenderItems() override;
    void setItemTransform(int32_t i) override;

    // Number x multiplier where the dart landed; 0 in the hand, in flight, off the board or
    // stopped short of its face.
    int32_t score() const;
    void resetState() { flightState = kInHand; }
    // Back in the hand for the next visit: no hand bone and no render items until the next
    // attachToBone.
    void leaveHand();
    // Empties the table of flying darts (the darts were collected).
    static void resetFlyingZezov();
    // The dart in slot i of the table of flying darts, or null.
    static Dart* flyingDart(int32_t i);
    // The spin angle shared by all darts, radians.
    static float& spinAngle();

    const BcVector3& position() const { return m_position; }
    void setPosition(const BcVector3& position);
    const BcMatrix4& orientation() const { return m_orientation; }
    // The dart's frame: basis rows with the position as translation.
    BcMatrix4 frame() const;

    // The launch angles for a speed, found by simulated flights (pitch first, then yaw).
    // A target straight above or below the start has no horizontal direction to solve in:
    // the direction is then the straight line to the target. Returns the unit direction.
    BcVector3 solveLaunch(const BcVector3& from, const BcVector3& target, float speed);
    // Where a flight from `from` along `direction` meets the board plane of `target`
    // (no side effects); false when it has not met it after the longest flight.
    bool simulateFlight(const BcVector3& from, const BcVector3& direction, float speed,
                        const BcVector3& target, BcVector3& impact) const;
    // Moves `to` out of the collision box of any other flying dart the step from `from`
    // would enter.
    void deflectOffZezov(const BcVector3& from, BcVector3& to) const;
    // 1 when the step from→to meets the board; `to` is then the crossing point. A live
    // impact also lands the dart: off the wires, its sound, flight state landed.
    int32_t onImpact(const BcVector3& from, BcVector3& to, int32_t live, const BcVector3& target);

    int32_t flightState = kInHand;
    GsBone* handBone = nullptr;
    int32_t design;
    BcVector3 target{0.0f, 0.0f, 0.0f};
    BcVector3 launchDirection{0.0f, 0.0f, -1.0f};
    BcVector3 velocity{0.0f, 0.0f, 0.0f};
    BcVector3 acceleration{0.0f, 0.0f, 0.0f};
    BcVector3 launchPosition{0.0f, 0.0f, 0.0f};
    float timeCarried = 0.0f;
    float timeStep = kTimeStep;
    float launchPitch = 0.0f;
    float launchYaw = 0.0f;
    float launchSpeed = 0.0f;
    float spinAtLaunch = 0.0f;
    int32_t replaying = 0;
    int32_t inFlight = 0;
    float landingTime = 0.0f;
    // x, y and z axes of the dart; z points back along the flight towards its flights.
    BcVector3 basis[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    ZezovGameState* owner;
    BcVector3 boxMin{-0.495f, -0.495f, -1.7f};
    BcVector3 boxMax{0.495f, 0.495f, 11.3f};
    // Seconds flown since the launch.
    float flightTime = 0.0f;

private:
    // The board-plane test of onImpact without its landing.
    bool meetsBoard(const BcVector3& from, BcVector3& to, const BcVector3& aim) const;
    float solvePitch(const BcVector3& from, const BcVector3& target, float speed);
    float solveYaw(const BcVector3& from, const BcVector3& target, float speed, float pitch);
    void takeFlyingSlot();
    void rebuildOrientation(const BcVector3& step);
    void land(BcVector3& point);
    void followHand();

    BcVector3 m_position{0.0f, 0.0f, 0.0f};
    BcMatrix4 m_orientation = BcMatrix4::identity();
    std::unique_ptr<GsBonedMesh> m_mesh;
    std::unique_ptr<GsBonedMeshInstance> m_instance;
    uint64_t m_steppedFrame = 0;
    bool m_stepped = false;
    bool m_reportedNoModel = false;
};

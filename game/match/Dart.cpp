/*
 * Flies darts from the hand to the board and scores them. A launch draws a speed, solves pitch and
 * then yaw by simulated flights, and takes a slot in a table shared by all darts. Each frame,
 * updateRenderItems calls update, which runs flightStep: it follows the hand, or integrates fixed
 * steps that deflect off other darts in the table and test for the board. Landing moves the point
 * off the wires and fixes the state that score reads. Darts keep their slots after landing, so
 * later throws meet them until the table is reset.
 */
#include "game/match/Dart.h"

#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "base/BcRandom.h"
#include "base/BcTimer.h"
#include "game/match/Dartboard.h"
#include "game/match/ZezovGameState.h"
#include "models/GsBone.h"
#include "models/GsBonedMesh.h"
#include "models/GsBonedMeshInstance.h"
#include "models/GsParticleGroupList.h"
#include "sound/SndSFXManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int32_t kMaxSimulatedSteps = static_cast<int32_t>(Dart::kMaxFlightSeconds / Dart::kTimeStep);
// Thirty-two halvings shrink a quarter-pi range below float precision, so the searches end even
// when the tolerance is never met.
constexpr int32_t kMaxBisections = 32;
constexpr float kFaceMatch = 0.01f;
constexpr float kSpinRate = 0.05f;
constexpr float kSpinWrap = 3.14f;
constexpr float kStepSlack = 1e-6f;
constexpr float kOnFace = 0.01f;

// One table for all darts, created on first use. It holds plain pointers and owns none of them, so
// the destructor has to take a dart out.
std::array<Dart*, Dart::kFlyingSlots>& flyingTable()
{
    static std::array<Dart*, Dart::kFlyingSlots> table{};
    return table;
}

// One step of the flight: the position moves by the velocity before the step.
void integrate(BcVector3& position, BcVector3& velocity, const BcVector3& acceleration, float dt)
{
    // The solver and the live flight both step through here. A change to the order of these two
    // lines changes both alike, which keeps the solved angles true for the real flight.
    position = position + velocity * dt;
    velocity = velocity + acceleration * dt;
}

// Where the segment from→to first enters the box, as a fraction of the segment (0 when it
// starts inside); false when it misses.
bool segmentEntersBox(const BcVector3& from, const BcVector3& to, const BcVector3& lo,
                      const BcVector3& hi, float& enter)
{
    const float start[3] = {from.x, from.y, from.z};
    const float delta[3] = {to.x - from.x, to.y - from.y, to.z - from.z};
    const float low[3] = {lo.x, lo.y, lo.z};
    const float high[3] = {hi.x, hi.y, hi.z};
    float t0 = 0.0f;
    float t1 = 1.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A segment parallel to this pair of faces has no crossing to divide for: it either lies
        // between them all the way or misses the box.
        if (delta[axis] == 0.0f)
        {
            if (start[axis] < low[axis] || start[axis] > high[axis])
                return false;
            continue;
        }
        float a = (low[axis] - start[axis]) / delta[axis];
        float b = (high[axis] - start[axis]) / delta[axis];
        if (a > b)
            std::swap(a, b);
        // The segment is inside the box where the three axis intervals overlap, so the latest
        // entry and the earliest exit are kept. An entry after the exit means a miss.
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return false;
    }
    enter = t0;
    return true;
}

} // namespace

Dart::Dart(const BcString& name, ZezovGameState* owner, int32_t design)
    : GsModelObject(name), design(design), owner(owner)
{
    // This clears the slots of darts already thrown as well, so a match's darts have to exist
    // before the first launch.
    resetFlyingZezov();
    setPosition({0.0f, 0.0f, 0.0f});
}

Dart::~Dart()
{
    // A dart that goes away must not be met by later darts.
    for (Dart*& slot : flyingTable())
        if (slot == this)
            slot = nullptr;
    // The items point at m_instance, which is destroyed after this body, so they are dropped
    // first.
    items.clear();
}

const char* Dart::modelPath(int32_t design)
{
    static constexpr const char* kModels[] = {
        "Scripts/BonedModels/Zezov/Dart.bonedmodel",
        "Scripts/BonedModels/Zezov/Dart_unionjack.bonedmodel",
        "Scripts/BonedModels/Zezov/Dart_brindle.bonedmodel",
        "Scripts/BonedModels/Zezov/Dart_stroud.bonedmodel",
        "Scripts/BonedModels/Zezov/Dart_ashworth.bonedmodel",
        "Scripts/BonedModels/Zezov/Dart_fairclough.bonedmodel",
        "Scripts/BonedModels/Zezov/Dart_kroeskamp.bonedmodel",
        "Scripts/BonedModels/Zezov/Dart_pellow.bonedmodel",
        "Scripts/BonedModels/Zezov/Dart_hadley.bonedmodel",
        "Scripts/BonedModels/Zezov/Dart_tennant.bonedmodel",
        "Scripts/BonedModels/Zezov/Dart_hollins.bonedmodel"};
    return design >= 1 && design <= 10 ? kModels[design] : kModels[0];
}

void Dart::loadModel()
{
    m_mesh = std::make_unique<GsBonedMesh>();
    m_mesh->load(modelPath(design), GsParticleGroupList(), nullptr);
}

void Dart::attachToBone(GsBone* bone)
{
    // The first bone stays until leaveHand clears it; a second call before then changes nothing.
    if (handBone || !bone)
        return;
    handBone = bone;
    // The bone is already stored here, so a dart without a mesh still follows the hand. Loading
    // the model afterwards gives no render item until leaveHand and another attach, so loadModel
    // comes first.
    if (!m_mesh)
        return;
    // Replacing m_instance destroys the old instance, so the items that point to it go beforehand.
    items.clear();
    m_instance = std::make_unique<GsBonedMeshInstance>(m_mesh.get());
    if (m_instance->skeleton().boneCount() > 0)
        m_instance->bone(0).worldMatrix() = bone->worldMatrix();
    addItem(m_instance.get());
}

void Dart::leaveHand()
{
    flightState = kInHand;
    handBone = nullptr;
    freeItemList();
}

void Dart::setPosition(const BcVector3& position)
{
    m_position = position;
    // The position is held twice, here and in the base object's transform; setting it through this
    // method keeps the two equal.
    ownTransform().position = position;
}

BcMatrix4 Dart::frame() const
{
    BcMatrix4 m = BcMatrix4::identity();
    for (int i = 0; i < 3; ++i)
        m[i] = BcVector4(basis[i].x, basis[i].y, basis[i].z, 0.0f);
    m[3] = BcVector4(m_position.x, m_position.y, m_position.z, 1.0f);
    return m;
}

float& Dart::spinAngle()
{
    static float spin = 0.0f;
    return spin;
}

void Dart::resetFlyingZezov()
{
    flyingTable().fill(nullptr);
}

Dart* Dart::flyingDart(int32_t i)
{
    return i >= 0 && i < kFlyingSlots ? flyingTable()[static_cast<size_t>(i)] : nullptr;
}

void Dart::takeFlyingSlot()
{
    for (Dart*& slot : flyingTable())
    {
        // A dart thrown again before the table is reset keeps the slot it has. With all three
        // slots held by other darts, the table stays as it is.
        if (slot == this)
            return;
        if (!slot)
        {
            slot = this;
            return;
        }
    }
}

void Dart::launch(const BcVector3& aim, int32_t replay)
{
    inFlight = 1;
    if (flightState == kFlying)
        return;
    acceleration = {0.0f, -kGravity, 0.0f};
    if (replay)
    {
        // A replay reuses the stored start, direction, speed and spin and solves nothing, so no
        // new random speed enters. The stored target stays in place too, because the board test
        // compares against it.
        setPosition(launchPosition);
        velocity = launchDirection * launchSpeed;
        spinAngle() = spinAtLaunch;
        replaying = replay;
    }
    else
    {
        target = aim;
        launchPosition = m_position;
        spinAtLaunch = spinAngle();
        // The speed, 500 to 550 units a second, is drawn before solving because the angles found
        // hold for that speed alone.
        launchSpeed = 500.0f + randomRange(0.0f, 50.0f);
        launchDirection = solveLaunch(launchPosition, target, launchSpeed);
        velocity = launchDirection * launchSpeed;
        while (spinAngle() > kSpinWrap)
            spinAngle() -= kSpinWrap;
        takeFlyingSlot();
    }
    timeCarried = 0.0f;
    flightTime = 0.0f;
    flightState = kFlying;
}

BcVector3 Dart::solveLaunch(const BcVector3& from, const BcVector3& aim, float speed)
{
    const BcVector3 d = aim - from;
    const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
    // Written as a negated test, this also sends a NaN distance down the branch, where the length
    // test fails too and the dart flies straight down.
    if (!(horizontal > 0.0f))
    {
        // Nothing to solve sideways: fly the straight line (downwards when there is none).
        const BcVector3 direction = d.lengthSquared() > 0.0f ? d.normalised() : BcVector3(0.0f, -1.0f, 0.0f);
        launchPitch = std::asin(direction.y);
        launchYaw = 0.0f;
        return direction;
    }
    launchPitch = solvePitch(from, aim, speed);
    launchYaw = solveYaw(from, aim, speed, launchPitch);
    // Has to stay the same formula as the trial direction in solveYaw; otherwise the dart leaves
    // along a path that was never simulated.
    return BcVector3(std::sin(launchYaw), std::sin(launchPitch), -std::cos(launchPitch)).normalised();
}

float Dart::solvePitch(const BcVector3& from, const BcVector3& aim, float speed)
{
    const BcVector3 d = aim - from;
    const float length = d.length();
    const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
    // The pitch halfway between the line of sight and straight up, which reaches furthest along
    // that line. A level target gives a quarter of pi.
    const float p0 = kPi / 2.0f - std::acos(std::clamp(d.y / length, -1.0f, 1.0f)) / 2.0f;
    // Flight time and height over the target at that pitch. For a level target 200 away at speed
    // 500, t is about 0.57 s and h about 43, so the target is in reach and a flatter pitch exists.
    const float t = horizontal / (std::cos(p0) * speed);
    const float h = std::sin(p0) * speed * t - kGravity * t * t / 2.0f;
    // Even the furthest-reaching pitch falls short or just arrives, so there is nothing to search
    // for.
    if (h < d.y - kTolerance || std::fabs(h - d.y) <= kTolerance)
        return p0;
    // This works out as the line-of-sight angle, 0 for a level target. Gravity pulls a dart below
    // that line, so the answer lies between it and p0, on the flatter of the two possible arcs.
    float low = 2.0f * p0 - kPi / 2.0f;
    float high = p0;
    for (int i = 0; i < kMaxBisections; ++i)
    {
        const float m = (low + high) / 2.0f;
        const BcVector3 direction =
            BcVector3(d.x / horizontal, std::sin(m), -std::cos(m)).normalised();
        BcVector3 impact;
        simulateFlight(from, direction, speed, aim, impact);
        if (std::fabs(impact.y - aim.y) <= kTolerance)
            break;
        if (impact.y > aim.y)
            high = m;
        else
            low = m;
    }
    // After a break the bounds are unchanged, so this gives back the very pitch that met the
    // tolerance.
    return (low + high) / 2.0f;
}

float Dart::solveYaw(const BcVector3& from, const BcVector3& aim, float speed, float pitch)
{
    // The side the target lies on picks the half to search, up to an eighth of a turn from
    // straight ahead.
    float low = aim.x >= from.x ? 0.0f : -kPi / 4.0f;
    float high = aim.x >= from.x ? kPi / 4.0f : 0.0f;
    for (int i = 0; i < kMaxBisections; ++i)
    {
        const float yaw = (low + high) / 2.0f;
        const BcVector3 direction =
            BcVector3(std::sin(yaw), std::sin(pitch), -std::cos(pitch)).normalised();
        BcVector3 impact;
        simulateFlight(from, direction, speed, aim, impact);
        if (std::fabs(impact.x - aim.x) <= kTolerance)
            break;
        if (impact.x > aim.x)
            high = yaw;
        else
            low = yaw;
    }
    return (low + high) / 2.0f;
}

bool Dart::simulateFlight(const BcVector3& from, const BcVector3& direction, float speed,
                          const BcVector3& aim, BcVector3& impact) const
{
    BcVector3 position = from;
    BcVector3 v = direction * speed;
    const BcVector3 a(0.0f, -kGravity, 0.0f);
    // Steps by kTimeStep, while the live flight uses the timeStep member: the solution holds as
    // long as the two are equal. Darts already in the board are not considered here, so a
    // deflection can still move the real dart off its aim.
    for (int32_t step = 0; step < kMaxSimulatedSteps; ++step)
    {
        BcVector3 next = position;
        integrate(next, v, a, kTimeStep);
        if (meetsBoard(position, next, aim))
        {
            impact = next;
            return true;
        }
        position = next;
    }
    // Without a meeting, the caller gets the last point reached, which the searches compare like
    // an impact.
    impact = position;
    return false;
}

bool Dart::meetsBoard(const BcVector3& from, BcVector3& to, const BcVector3& aim) const
{
    // Darts fly towards negative z, so the board is met once the step's end is no longer in front
    // of the aim point.
    if (to.z > aim.z)
        return false;
    const float faceZ = owner && owner->board ? owner->board->faceCentre().z : aim.z;
    const float span = from.z - to.z;
    // Slides the end along the step to the board face: from z 1 to z -1 with the face at 0, the
    // fraction is 0.5. A step with no z movement is left where it is, which avoids dividing by
    // zero.
    if (span != 0.0f)
        to = from + (to - from) * ((from.z - faceZ) / span);
    return true;
}

int32_t Dart::onImpact(const BcVector3& from, BcVector3& to, int32_t live, const BcVector3& aim)
{
    if (!meetsBoard(from, to, aim))
        return 0;
    if (live)
        land(to);
    return 1;
}

void Dart::land(BcVector3& point)
{
    inFlight = 0;
    replaying = 0;
    landingTime = BcTimer::hasInstance() ? static_cast<float>(BcTimer::instance()->seconds()) : 0.0f;
    // Only a point on the face meets the wires; a flight that stopped short stays put.
    const bool onFace = owner && owner->board &&
                        std::fabs(point.z - owner->board->faceCentre().z) <= kOnFace;
    // The point is passed by reference from flightStep, so a move off a wire reaches the dart's
    // final position, and the score counts the bed it ends in.
    const bool moved = onFace && owner->board->wireCollision(point);
    flightState = kLanded;
    char sound[16];
    if (moved)
        std::snprintf(sound, sizeof sound, "wire_%u", randomIntRange(1, 2));
    else
        std::snprintf(sound, sizeof sound, "dart_%u", randomIntRange(1, 3));
    if (SndSFXManager::hasInstance())
        SndSFXManager::instance()->playSound("Zezov.audio", sound, nullptr);
}

void Dart::deflectOffZezov(const BcVector3& from, BcVector3& to) const
{
    if (velocity.lengthSquared() <= 0.0f)
        return;
    // Looks 1.7 beyond the step's end, as far as the default box reaches in front of the dart's
    // origin, so that the front of the dart is tested and not just its origin.
    const BcVector3 ahead = to + velocity.normalised() * 1.7f;
    for (const Dart* other : flyingTable())
    {
        if (!other || other == this)
            continue;
        // In the other dart's own frame its box is aligned with the axes, which the segment test
        // requires.
        const BcMatrix4 world = other->frame();
        const BcMatrix4 local = world.inverse();
        const BcVector3 f = from.transformed(local);
        const BcVector3 e = ahead.transformed(local);
        float enter = 0.0f;
        if (!segmentEntersBox(f, e, other->boxMin, other->boxMax, enter))
            continue;
        const BcVector3 p = f + (e - f) * enter;
        // Faces in order -x, +x, -y, +y, -z, +z; a later match wins. A step that starts
        // inside the box meets no face, and the point is left alone.
        const float coords[3] = {p.x, p.y, p.z};
        const float ends[3] = {e.x, e.y, e.z};
        const float lows[3] = {other->boxMin.x, other->boxMin.y, other->boxMin.z};
        const float highs[3] = {other->boxMax.x, other->boxMax.y, other->boxMax.z};
        int face = -1;
        for (int axis = 0; axis < 3; ++axis)
        {
            if (std::fabs(coords[axis] - lows[axis]) <= kFaceMatch)
                face = axis * 2;
            if (std::fabs(coords[axis] - highs[axis]) <= kFaceMatch)
                face = axis * 2 + 1;
        }
        if (face < 0)
            continue;
        // Undoes the face numbering: face 3 gives axis 1 and a positive sign, the +y face.
        const int axis = face / 2;
        const float sign = face % 2 ? 1.0f : -1.0f;
        const float plane = face % 2 ? highs[axis] : lows[axis];
        // The depth past the face plus one half-width of the default box. An end at x 0.2 that
        // came in through the +x face at 0.495 is pushed by 0.295 + 0.495 = 0.79 to 0.99, two
        // half-widths from the other dart's axis.
        const float push = std::fabs((ends[axis] - plane) * sign) + 0.495f;
        BcVector3 t = to.transformed(local);
        float* moved[3] = {&t.x, &t.y, &t.z};
        *moved[axis] += sign * push;
        to = t.transformed(world);
    }
}

void Dart::followHand()
{
    if (handBone)
    {
        // Row 3 of the bone's matrix is its translation. The bone's rotation is not taken over: a
        // held dart keeps an identity orientation.
        const BcMatrix4& m = handBone->worldMatrix();
        setPosition({m[3].x, m[3].y, m[3].z});
    }
    m_orientation = BcMatrix4::identity();
}

void Dart::flightStep(float seconds)
{
    if (flightState == kInHand)
    {
        followHand();
        return;
    }
    if (flightState == kLanded)
        return;
    // Adds what the last frame left over: a 0.0167 s frame runs four steps and carries about
    // 0.0007 s.
    float t = timeCarried + seconds;
    BcVector3 position = m_position;
    BcVector3 next = position;
    bool stepped = false;
    // A microsecond of slack keeps float sums of frame times (0.02 s as five steps of
    // 0.004 s) from leaving a step for the next frame.
    while (t >= timeStep - kStepSlack)
    {
        next = position;
        integrate(next, velocity, acceleration, timeStep);
        // Deflects before the board test, because that test puts the point back on the face plane
        // after a sideways push.
        deflectOffZezov(position, next);
        stepped = true;
        if (onImpact(position, next, 1, target))
            break;
        t -= timeStep;
        flightTime += timeStep;
        position = next;
        // At speed 500 this is 25 radians a second, or 0.1 a step.
        spinAngle() += launchSpeed * kSpinRate * timeStep;
        if (flightTime >= kMaxFlightSeconds)
        {
            // A flight that never meets the board would hold the match up for ever: it
            // ends where it is, off the board.
            logError("Dart: \"%s\" has not met the board after %g s; it stops there\n",
                     nameId().c_str(), static_cast<double>(kMaxFlightSeconds));
            land(next);
            break;
        }
    }
    timeCarried = t;
    if (stepped)
    {
        // Has to come before setPosition, which would turn the difference into zero. The heading
        // therefore follows the movement of the whole frame.
        rebuildOrientation(next - m_position);
        setPosition(next);
    }
}

void Dart::rebuildOrientation(const BcVector3& step)
{
    // No movement gives no heading, so the last orientation stays.
    if (step.lengthSquared() <= 0.0f)
        return;
    const BcVector3 n = step.normalised();
    const float a = std::atan2(n.y, n.z);
    const float b = std::atan2(n.x, n.z);
    // The axis points against the flight: a step along (0, 0, -1) makes both angles pi and the
    // axis (0, 0, 1). The collision box relies on this, since its long side lies on positive z,
    // behind the front end.
    basis[2] = {std::cos(a) * std::sin(b), -std::sin(a), std::cos(a) * std::cos(b)};
    basis[0] = BcVector3(0.0f, 1.0f, 0.0f).cross(basis[2]);
    basis[1] = basis[2].cross(basis[0]);
    BcMatrix4 b3 = BcMatrix4::identity();
    for (int i = 0; i < 3; ++i)
        b3[i] = BcVector4(basis[i].x, basis[i].y, basis[i].z, 0.0f);
    // The spin goes into the drawn orientation alone. The basis stays unspun, so the box that
    // other darts are tested against does not turn with it.
    BcMatrix4 spin = BcMatrix4::identity();
    spin.setRotationZ(spinAngle());
    m_orientation = spin.multiply(b3);
}

void Dart::update()
{
    const uint64_t frame = BcFrameClock::instance()->frameNumber();
    // The flag is needed besides the number: m_steppedFrame starts at 0, so a first call in frame
    // 0 would otherwise be taken for a repeat.
    if (m_stepped && m_steppedFrame == frame)
        return;
    m_stepped = true;
    m_steppedFrame = frame;
    if (items.empty() && flightState == kFlying && !m_reportedNoModel)
    {
        // Without a model the dart is not seen, but it still flies and lands. A dart waiting
        // for the hand has no render item yet: that is not worth a word.
        m_reportedNoModel = true;
        logError("Dart: \"%s\" has no model to draw; it flies unseen\n", nameId().c_str());
    }
    flightStep(BcFrameClock::instance()->deltaSeconds());
}

void Dart::updateRenderItems()
{
    // Runs before the item check, so a dart without a model still flies and lands.
    update();
    if (!items.empty())
        GsModelObject::updateRenderItems();
}

void Dart::setItemTransform(int32_t i)
{
    if (i < 0 || static_cast<size_t>(i) >= items.size() || !items[static_cast<size_t>(i)])
        return;
    GsBonedMeshInstance* instance = items[static_cast<size_t>(i)];
    BcMatrix4 m = m_orientation;
    m[3] = BcVector4(m_position.x, m_position.y, m_position.z, 1.0f);
    instance->setTransform(m);
}

int32_t Dart::score() const
{
    if (flightState != kLanded || !owner || !owner->board)
        return 0;
    // A flight that ended off the face (aimed with no way to the board) scores nothing,
    // whatever lies straight in front of it.
    if (std::fabs(m_position.z - owner->board->faceCentre().z) > kOnFace)
        return 0;
    int32_t number = 0;
    int32_t multiplier = 0;
    owner->board->scoreAt(m_position.x, m_position.y, m_position.z, number, multiplier);
    // A landing place without a number counts 0; a treble 20 gives 20 * 3 = 60.
    return number > 0 ? number * multiplier : 0;
}

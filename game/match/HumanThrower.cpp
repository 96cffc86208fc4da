/*
 * Turns mouse movement into a dart throw and draws what the thrower sees of it. Each update feeds
 * the mouse to mouseThrow: with the button up it moves the aim, with the button held it builds
 * power and drift until the stroke counts as thrown. Otherwise update goes on to move the aim,
 * camera, wobble and pulse, so a throw keeps the crosshair exactly as last placed. launchTarget
 * then combines that crosshair with the errors in power and drift. Bindings must be loaded before
 * the close-up button can work, and the power meter bitmap before the meter can appear.
 */
#include "game/match/HumanThrower.h"

#include "base/BcFrameClock.h"
#include "base/BcRandom.h"
#include "base/BcString.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/AimOverlay.h"
#include "game/match/Dartboard.h"
#include "game/match/MatchCamera.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/ZezovGameState.h"
#include "platform/OsActionMap.h"
#include "platform/OsInputManager.h"
#include "render/RcShaderManager.h"
#include "render/RcView.h"
#include "scene/GsBitmap.h"
#include "scene/GsBitmapRequest.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

// Slots 1 to 7 of each control scheme; schemes outside 0..3 bind as scheme 0.
constexpr const char* kSchemeActions[4][HumanThrower::kActionSlots - 1] = {
    {"Action", "AnalogLeftX", "AnalogLeftY", "AnalogRightX", "AnalogRightY", "DoubleSpeed",
     "FullScreen"},
    {"Action", "AnalogRightX", "AnalogRightY", "AnalogLeftX", "AnalogLeftY", "DoubleSpeed",
     "FullScreen"},
    {"Action", "AnalogLeftX", "AnalogLeftY", "AnalogRightX", "AnalogRightY", "Cross", "Circle"},
    {"Action", "AnalogRightX", "AnalogRightY", "AnalogLeftX", "AnalogLeftY", "Cross", "Circle"},
};

constexpr const char* kCloseUpCamera = "BoardCamCPU@z1";
constexpr const char* kAimCamera = "BoardCamHuman@z1";
// The board camera follows the aim from this far in front of the board.
constexpr float kAimCameraDistance = 100.0f;

// The stroke: how much of the mouse's movement turns into power and drift.
constexpr float kPushSpeed = 0.6f;
// Lower than kPushSpeed on purpose: movement between 0.45 and 0.6 neither adds power nor releases
// the dart.
constexpr float kReleaseSpeed = 0.45f;
// From the starting 0.1 to full power takes 450 units of movement: 450 * 0.002 = 0.9.
constexpr float kPowerPerUnit = 0.002f;
constexpr float kStartPower = 0.1f;
constexpr float kReleasePower = 0.2f;
constexpr float kPauseSeconds = 0.3f;
constexpr float kDrainPerSecond = 5.0f;
constexpr float kDriftPerUnit = 0.025f;
constexpr float kSteadyDriftPerUnit = 0.01f;
constexpr float kDriftLimit = 0.5f;
// Negative, so 10 units of positive mouse movement change the aim by -1. launchTarget subtracts
// the drift, which keeps both on the same side.
constexpr float kAimPerUnit = -0.1f;

// The crosshair's figure of eight and its pulse.
constexpr float kWobbleDegreesPerSecond = 75.0f;
constexpr float kWobbleReach = 0.75f;
constexpr float kPulsePerSecond = 2.0f;
constexpr float kPulseLow = 1.0f;
constexpr float kPulseHigh = 2.3f;

// What the errors of a throw amount to.
constexpr float kDriftToUnits = 5.0f;
constexpr float kSweetSpotMissToUnits = 20.0f;
constexpr float kLowSweetSpot = 0.55f;
constexpr float kHighSweetSpot = 0.74f;
constexpr float kSweetSpotRange = 0.24f;

// The power meter, on the 640 x 480 screen.
constexpr float kBarLeft = 59.0f;
constexpr float kBarTop = 338.0f;
constexpr float kBarHeight = 135.0f;
constexpr float kBarRegionHeight = 124.0f;
constexpr float kNeedleRadiansPerDrift = 0.34906584f;
constexpr float kNeedleAlpha = 0.4f;
constexpr float kHitMarkShare = 0.9259f;
constexpr float kMeterDepth = 0.1f;

// Maps 640 x 480 pixels with y down to the range -1 to 1 with y up: (0, 0) gives (-1, 1) and (320,
// 240) gives (0, 0).
BcVector3 screenPoint(float x, float y)
{
    return {x / 320.0f - 1.0f, 1.0f - y / 240.0f, kMeterDepth};
}

} // namespace

HumanThrower::HumanThrower() : crosshair(std::make_unique<AimOverlay>()) {}

HumanThrower::~HumanThrower() = default;

// The request gets the address of m_powerMeter as its target, so the meter cannot be taken as
// present on return; drawPowerMeter tests for it before drawing.
void HumanThrower::loadPowerMeter()
{
    if (!crosshair)
        crosshair = std::make_unique<AimOverlay>();
    crosshair->load();
    newBitmapRequest()->setTarget(&m_powerMeter, kPowerMeterName);
}

// The aiming phase calls this on each of its frames, so an unchanged scheme and player return at
// once. With keepBoundPlayer set, a scheme change rebinds for the player already bound and
// playerIndex is not taken over.
void HumanThrower::loadBindings(int32_t playerIndex, int32_t keepBoundPlayer)
{
    const ZezovTopState* game = ZezovTopState::game();
    const int32_t scheme = game ? game->controlScheme : 0;
    if (scheme == boundScheme && playerIndex == boundPlayer)
        return;
    boundScheme = scheme;
    if (!keepBoundPlayer)
        boundPlayer = playerIndex;
    // Old handles are dropped before the player check, so a player other than 0 or 1 ends up with
    // no actions instead of those of the previous player.
    for (BcPooledString& handle : m_actions)
        handle = BcPooledString();
    if (boundPlayer != 0 && boundPlayer != 1)
        return;
    // An unknown scheme, say 7, borrows row 0, yet boundScheme keeps 7, so the next call still
    // compares as unchanged.
    const auto& names = kSchemeActions[scheme >= 0 && scheme < 4 ? scheme : 0];
    OsActionMap* actions = OsActionMap::instance();
    const char suffix = boundPlayer == 0 ? '1' : '2';
    for (int32_t slot = 1; slot < kActionSlots; ++slot)
    {
        // Slots count from 1 and the array from 0. The player's digit completes the name: slot 1
        // is "Action1" for player 0 and "Action2" for player 1.
        m_actions[slot - 1] = actions->intern(BcString().format("%s%c", names[slot - 1], suffix));
    }
}

BcPooledString HumanThrower::action(int32_t slot) const
{
    if (slot < 1 || slot > kActionSlots)
        return BcPooledString();
    return m_actions[slot - 1];
}

// The stroke is cleared even without a board; only the aim then stays where it was. Otherwise the
// aim starts on the 20, in the double if one is needed and else in the treble.
void HumanThrower::resetAim(int32_t needsDouble)
{
    strokeSpeed = 0.0f;
    previousStrokeSpeed = 0.0f;
    backSwing = 0;
    power = 0.0f;
    drift = 0.0f;
    if (!owner || !owner->board)
        return;
    aimPoint = owner->board->aimPoint(20, needsDouble ? 2 : 3, 1);
}

// Returns 1 on the call that throws the dart. Power is left standing then, because launchTarget
// and the meter still read it.
int32_t HumanThrower::mouseThrow(float x, float y, int32_t held, float seconds)
{
    float sample = 0.0f;
    if (!held)
    {
        // The button is up: the mouse moves the aim and what power there was drains away.
        drift = 0.0f;
        aimChange = {kAimPerUnit * x, kAimPerUnit * y};
        draining = 1;
    }
    else
    {
        const float perUnit = controlOption == 1 ? kSteadyDriftPerUnit : kDriftPerUnit;
        // Sideways movement adds up over the whole hold. At 0.025 per unit the limit of 0.5 is
        // reached after 20 units, with the steadier option after 50.
        drift = std::clamp(drift + x * perUnit, -kDriftLimit, kDriftLimit);
        sample = y;
    }
    previousStrokeSpeed = strokeSpeed;
    strokeSpeed = sample;

    // No throw can happen while power drains, and since the released button sets draining on each
    // call, none can happen with the button up. A full bar empties in 0.2 seconds; pressing
    // earlier still has to wait for zero.
    if (draining)
    {
        power -= kDrainPerSecond * seconds;
        if (power <= 0.0f)
        {
            power = 0.0f;
            draining = 0;
        }
        return 0;
    }
    if (sample > kPushSpeed)
    {
        if (backSwing)
        {
            // Pushing again after a pause starts a new stroke.
            backSwing = 0;
            power = 0.0f;
        }
        // The first push jumps to 0.1 and adds its movement on top: a sample of 80 gives 0.1 +
        // 0.16 = 0.26.
        power = std::max(power, kStartPower);
        strokeSpeed = 0.0f;
        power += sample * kPowerPerUnit;
        // Overfilling the bar throws by itself at exactly full power, without waiting for the
        // mouse to slow down.
        if (power > 1.0f)
        {
            power = 1.0f;
            previousStrokeSpeed = 0.0f;
            released = 1;
            return 1;
        }
        return 0;
    }
    // Reached when the mouse is no longer pushing but power has been built. Waiting too long here
    // drains the stroke away.
    if (power > 0.0f)
    {
        backSwing = 1;
        pauseTime += seconds;
        if (pauseTime > kPauseSeconds)
        {
            backSwing = 0;
            draining = 1;
            pauseTime = 0.0f;
        }
        // Slowing down is what lets the dart go. With power at 0.26 a still mouse throws at once;
        // at 0.16 it only pauses, so a small twitch does not cost a dart.
        if (strokeSpeed < kReleaseSpeed && power > kReleasePower)
        {
            released = 1;
            strokeSpeed = 0.0f;
            previousStrokeSpeed = 0.0f;
            return 1;
        }
    }
    return 0;
}

int32_t HumanThrower::update()
{
    // Cleared at the start of each update, so the mark for a good hit can be drawn only between
    // the throwing update and the next one.
    released = 0;
    aimChange = {0.0f, 0.0f};
    const float seconds = BcFrameClock::instance()->deltaSeconds();
    OsActionMap* actions = OsActionMap::instance();
    const OsInputManager* input = OsInputManager::instance();
    const int32_t held = actions->value(actions->intern("MouseThrow")) != 0.0f ? 1 : 0;
    const int32_t thrown = mouseThrow(static_cast<float>(input->mouseDeltaX()),
                                      static_cast<float>(input->mouseDeltaY()), held, seconds);
    // Runs before the early return below, so a change of the close-up button is not missed on the
    // frame of a throw.
    updateCloseUp();
    if (thrown)
        return 1;

    // aimChange stays zero while the button is held, so the aim rests during a stroke and only the
    // wobble moves the crosshair.
    aimPoint.x = std::clamp(aimPoint.x + aimChange.x, kAimLeft, kAimRight);
    aimPoint.y = std::clamp(aimPoint.y + aimChange.y, kAimBottom, kAimTop);
    if (crosshair)
        crosshair->centre = aimPoint;
    // The sweet spot rises with the aim's height, from 0.55 at the bottom through 0.67 halfway to
    // 0.79 at the top.
    if (controlOption == 1)
        sweetSpot = (aimPoint.y - kAimBottom) * (1.0f / (kAimTop - kAimBottom)) * kSweetSpotRange +
                    kLowSweetSpot;
    if (!closeUp)
        followAim();
    // Closes a share of the gap equal to the frame time: a gap of 0.6 in a 0.05 second frame moves
    // by 0.03.
    smoothedTension += (tension - smoothedTension) * seconds;
    wobbleAndPulse(seconds);
    return 0;
}

// Acts only when the button changes state, with closeUp remembering the last one. After a release,
// followAim selects the aiming camera again in the same update unless a dart was thrown.
void HumanThrower::updateCloseUp()
{
    MatchCameraSet* cameras = owner ? owner->cameras : nullptr;
    const float value = OsActionMap::instance()->value(m_actions[kCloseUpSlot - 1]);
    if (value > 0.5f && !closeUp)
    {
        if (cameras)
            cameras->selectCamera(cameras->currentView, 0, kCloseUpCamera);
        closeUp = 1;
    }
    else if (value <= 0.5f && closeUp)
    {
        if (cameras)
        {
            cameras->currentView = 0;
            cameras->selectCamera(0, 0, kCloseUpCamera);
        }
        closeUp = 0;
    }
}

void HumanThrower::followAim()
{
    MatchCameraSet* cameras = owner ? owner->cameras : nullptr;
    if (!cameras)
        return;
    cameras->selectCamera(cameras->currentView, 0, kAimCamera);
    MatchCamera* view = cameras->view(cameras->currentView);
    if (!view || view->cameras.empty())
        return;
    // The named point keeps the orientation; only the eye moves to face the aim.
    BcMatrix4& m = view->cameras[0].transform();
    // Row 3 of the matrix holds the camera's position, so the rotation rows are left alone.
    m[3].x = aimPoint.x;
    m[3].y = aimPoint.y;
    m[3].z = kAimCameraDistance;
}

void HumanThrower::wobbleAndPulse(float seconds)
{
    if (crosshair && wobbleRunning)
    {
        // A figure of eight about the aim, as wide as the smoothed tension.
        const float theta =
            wobbleAngle * (std::numbers::pi_v<float> / 180.0f) + std::numbers::pi_v<float> / 2.0f;
        const float s = smoothedTension;
        // The offset is taken from aimPoint and not from the last centre, so it cannot build up.
        // At angle 0 both offsets are zero; at 90 degrees the centre lies 0.75 * s below the aim.
        // One round takes 4.8 seconds.
        crosshair->centre.x = aimPoint.x - kWobbleReach * s * std::sin(2.0f * theta);
        crosshair->centre.y = aimPoint.y + kWobbleReach * s * std::cos(theta);
        crosshair->centre.z = aimPoint.z;
        wobbleAngle += kWobbleDegreesPerSecond * seconds;
        if (wobbleAngle >= 360.0f)
            wobbleAngle -= 360.0f;
    }
    // The pulse runs even without a crosshair or wobble, because launchTarget scales the height
    // error by it. Each way between 1.0 and 2.3 takes 0.65 seconds.
    if (pulseFalling)
    {
        pulse -= kPulsePerSecond * seconds;
        if (pulse <= kPulseLow)
        {
            pulse = kPulseLow;
            pulseFalling = 0;
        }
    }
    else
    {
        pulse += kPulsePerSecond * seconds;
        if (pulse >= kPulseHigh)
        {
            pulse = kPulseHigh;
            pulseFalling = 1;
        }
    }
    if (crosshair)
        crosshair->halfSize = pulse * 0.5f;
}

BcVector3 HumanThrower::launchTarget()
{
    const BcVector3 c = crosshair ? crosshair->centre : aimPoint;
    BcVector3 target;
    target.x = c.x - drift * kDriftToUnits;
    // Too much power lands high, too little low, and a wide crosshair enlarges the miss. Power 0.7
    // against a sweet spot of 0.6 at pulse 2.0 gives 0.1 * 1.0 * 20 = 2 units up.
    target.y = c.y + (power - sweetSpot) * (pulse * 0.5f) * kSweetSpotMissToUnits;
    target.z = c.z;
    // Drawn anew only after the target is worked out, so this throw is judged by the old sweet
    // spot. A second call for the same throw would give a different height.
    if (controlOption == 0)
        sweetSpot = randomRange(kLowSweetSpot, kHighSweetSpot);
    return target;
}

void HumanThrower::draw()
{
    if (crosshair)
        crosshair->visible = aiming;
    if (!aiming || controlOption == 1)
        return;
    drawPowerMeter();
}

// Both arrays hold left, top, width and height: screen in 640 x 480 pixels, region in pixels of a
// 256 x 256 sheet. Texture coordinates and corners must keep the same order, top left, top right,
// bottom left, bottom right.
void HumanThrower::drawPiece(const float screen[4], const float region[4])
{
    const float u0 = region[0] / 256.0f;
    const float v0 = region[1] / 256.0f;
    const float u1 = (region[0] + region[2]) / 256.0f;
    const float v1 = (region[1] + region[3]) / 256.0f;
    m_sprite.texCoord(0) = {u0, v0};
    m_sprite.texCoord(1) = {u1, v0};
    m_sprite.texCoord(2) = {u0, v1};
    m_sprite.texCoord(3) = {u1, v1};
    const float left = screen[0];
    const float top = screen[1];
    const float right = screen[0] + screen[2];
    const float bottom = screen[1] + screen[3];
    m_sprite.drawCorners(screenPoint(left, top), screenPoint(right, top),
                         screenPoint(left, bottom), screenPoint(right, bottom), 0, 0);
}

void HumanThrower::drawPowerMeter()
{
    if (!m_powerMeter || !m_powerMeter->currentShader())
        return;
    RcShaderManager* shaders = RcShaderManager::instance();
    RcView before;
    // Copied by value, so the settings can be put back at the end whatever happens to the current
    // view in between.
    if (const RcView* current = shaders->currentView())
        before = *current;
    RcView* screen = shaders->newView();
    screen->viewport = RcViewport();
    // Identity matrices let the coordinates from screenPoint pass through unchanged, and with
    // clearing off the meter is laid over the picture already drawn.
    screen->projection.setIdentity();
    screen->view.setIdentity();
    screen->clearColourEnabled = 0;
    screen->clearDepth = 0;

    m_sprite.setBitmap(m_powerMeter);
    m_sprite.setColour(RcColour(1.0f, 1.0f, 1.0f, 1.0f));

    const float dial[4] = {40.0f, 380.0f, 80.0f, 80.0f};
    const float dialRegion[4] = {8.0f, 6.0f, 103.0f, 103.0f};
    drawPiece(dial, dialRegion);
    if (backSwing)
    {
        const float lamp[4] = {45.0f, 385.0f, 70.0f, 70.0f};
        const float lampRegion[4] = {122.0f, 14.0f, 88.0f, 88.0f};
        drawPiece(lamp, lampRegion);
    }

    // The needle stands on its pivot below the bar and leans with the stroke's drift.
    m_sprite.texCoord(0) = {14.0f / 256.0f, 119.0f / 256.0f};
    m_sprite.texCoord(1) = {44.0f / 256.0f, 119.0f / 256.0f};
    m_sprite.texCoord(2) = {14.0f / 256.0f, 247.0f / 256.0f};
    m_sprite.texCoord(3) = {44.0f / 256.0f, 247.0f / 256.0f};
    m_sprite.size() = {45.0f, 140.0f};
    m_sprite.setAlpha(kNeedleAlpha);
    const BcVector3 pivot = screenPoint(78.5f, 475.0f);
    // At the drift limit of 0.5 the needle leans about 0.17 radians, or 10 degrees.
    m_sprite.draw({pivot.x, pivot.y, 0.0f}, drift * kNeedleRadiansPerDrift, 0, 0, 1);
    // The same sprite draws the remaining pieces, which would otherwise turn out faint like the
    // needle.
    m_sprite.setAlpha(1.0f);

    const float frame[4] = {57.0f, 335.0f, 45.0f, 140.0f};
    const float frameRegion[4] = {54.0f, 119.0f, 30.0f, 128.0f};
    drawPiece(frame, frameRegion);
    const float fill[4] = {kBarLeft, kBarTop, 42.0f, power * kBarHeight};
    // The region is cut by the same share as the bar, so the picture is revealed and not squeezed.
    // The bar grows downwards: power 0.5 fills from 338 to 405.5.
    const float fillRegion[4] = {97.0f, 119.0f, 26.0f, power * kBarRegionHeight};
    drawPiece(fill, fillRegion);

    // Uses the scale of the fill, so the fill's lower edge lies inside the mark exactly when power
    // is within the sweet spot. A sweet spot of 0.6 is centred at 338 + 81 = 419.
    const float markTop = kBarTop + (sweetSpot - sweetSpotHalfWidth) * kBarHeight;
    const float markHeight = sweetSpotHalfWidth * 2.0f * kBarHeight;
    const float mark[4] = {kBarLeft, markTop, 40.0f, markHeight};
    const float markRegion[4] = {221.0f, 82.0f, 26.0f, 26.0f};
    drawPiece(mark, markRegion);
    if (released && power >= sweetSpot - sweetSpotHalfWidth &&
        power <= sweetSpot + sweetSpotHalfWidth)
    {
        const float hitHeight = kHitMarkShare * markHeight;
        // Slightly shorter than the mark and set against its lower edge.
        const float hit[4] = {61.6f, markTop + (markHeight - hitHeight), 35.0f, hitHeight};
        const float hitRegion[4] = {222.0f, 110.0f, 24.0f, 24.0f};
        drawPiece(hit, hitRegion);
    }

    // Later drawing goes on in the view that was current, without clearing it again.
    RcView* restored = shaders->newView();
    restored->assign(before);
    restored->clearColourEnabled = 0;
    restored->clearDepth = 0;
}

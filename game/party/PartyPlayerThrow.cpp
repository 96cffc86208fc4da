// The party player's crosshair throw: aiming in the three control schemes, the dart movie's
// flight and landing, and the crosshair drawing.
#include "game/party/PartyPlayer.h"

#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "base/BcMatrix4.h"
#include "base/BcRandom.h"
#include "game/party/PartyGameState.h"
#include "platform/OsActionMap.h"
#include "platform/OsInputManager.h"
#include "scene/GsBitmapRequest.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsSprite.h"
#include "sound/SndSFXManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

// Radians a second per unit of aim speed: the sweep turns twice as fast as the swing.
constexpr float kSweepRate = 10.0f;
constexpr float kSwingRate = 5.0f;
constexpr float kSqueeze = 0.75f;
constexpr float kShadowOffset = 0.0075f;
// The free aim: the mouse counts at most this many pixels a frame on each axis, and a
// push of one pixel adds half the aim speed a second to the drift.
constexpr int32_t kMousePushLimit = 2;
constexpr float kMousePushRate = 0.5f;
constexpr float kBounce = -0.5f;

// Keeps one drift component within the limits; one that ends on a limit turns back at half
// its speed.
void keepInBounds(float& position, float& velocity)
{
    position = std::clamp(position, -PartyPlayer::kDriftLimit, PartyPlayer::kDriftLimit);
    if (position == PartyPlayer::kDriftLimit || position == -PartyPlayer::kDriftLimit)
        velocity *= kBounce;
}

} // namespace

void PartyPlayer::loadThrow()
{
    BcString movieName;
    movieName.format(kDartMovieFormat, m_playerNumber);
    for (std::unique_ptr<GsFlashMovie>& movie : m_dartMovies)
        movie = std::make_unique<GsFlashMovie>(movieName);
    OsActionMap* actions = OsActionMap::instance();
    // "Action" is interned with the aim's sticks so that the action map knows it; the throw
    // itself is "PartyThrow".
    actions->intern("Action");
    m_stickXAction = actions->intern("AnalogLeftX");
    m_stickYAction = actions->intern("AnalogLeftY");
    m_throwAction = actions->intern("PartyThrow");
    m_driftPos.set(0.0f, 0.0f, 0.0f);
    const float driftX = randomRange(-0.02f, 0.02f);
    const float driftY = randomRange(-0.02f, 0.02f);
    m_driftVelocity.set(driftX, driftY, 0.0f);
    m_crosshairSprite = std::make_unique<GsSprite>();
    newBitmapRequest()->setTarget(&m_crosshairBitmap, kCrosshairName);
    newBitmapRequest()->setTarget(&m_crosshairShadowBitmap, kCrosshairShadowName);
    m_mode = m_partyGame ? m_partyGame->mode() : kStandard701;
}

void PartyPlayer::resetDartMovies()
{
    for (std::unique_ptr<GsFlashMovie>& movie : m_dartMovies)
        if (movie)
            movie->resetPlayback();
}

GsFlashMovie* PartyPlayer::dartMovie(int32_t slot) const
{
    return slot >= 0 && slot < kVisitDarts ? m_dartMovies[slot].get() : nullptr;
}

GsFlashMovie* PartyPlayer::nextDartMovie() const
{
    return dartMovie(m_zezovThrown);
}

// ---- Aiming

int32_t PartyPlayer::aimAndThrow()
{
    GsFlashMovie* movie = nextDartMovie();
    // Left playing on the throw's frame; every other frame stops it again at the crosshair.
    if (movie)
        movie->startPlaying();
    const float seconds = BcFrameClock::instance()->deltaSeconds();
    const bool pressed = OsActionMap::instance()->isPressed(m_throwAction) != 0;
    switch (m_controlMode)
    {
    case 1:
        if (twoPressAim(m_aimSpeed * kSwingRate * seconds, pressed))
            return 1;
        placeSwing();
        break;
    case 2:
        if (pressed)
        {
            m_aiming = 0;
            return 1;
        }
        drift(seconds);
        break;
    default:
        if (twoPressAim(m_aimSpeed * kSweepRate * seconds, pressed))
            return 1;
        placeSweep();
        break;
    }
    placeCrosshair(movie);
    return 0;
}

int32_t PartyPlayer::twoPressAim(float step, bool pressed)
{
    if (m_aimPhase == 0)
    {
        // The swing starts each dart level with the bull.
        if (m_controlMode == 1)
            m_sweepRadiusPhase = 0.0f;
        m_sweepAngle += step;
        if (pressed)
            m_aimPhase = 1;
        return 0;
    }
    m_sweepRadiusPhase += step;
    if (!pressed)
        return 0;
    m_aimPhase = 2;
    m_aiming = 0;
    return 1;
}

void PartyPlayer::placeSweep()
{
    // The radius runs -0.25 .. 0.75 through the bull; 0.25 while the direction turns.
    const float radius = (std::sin(m_sweepRadiusPhase) + 0.5f) * 0.5f;
    BcMatrix4 turn;
    turn.setRotationZ(m_sweepAngle);
    m_crosshairPos = BcVector3(0.0f, radius, 0.0f).transformed(turn);
    m_crosshairPos.x *= kSqueeze;
}

void PartyPlayer::placeSwing()
{
    m_crosshairPos.x = kSqueeze * std::sin(m_sweepAngle);
    m_crosshairPos.y = std::sin(m_sweepRadiusPhase);
}

void PartyPlayer::drift(float seconds)
{
    const OsInputManager* input = OsInputManager::instance();
    const int32_t pushX = std::clamp(input->mouseDeltaX(), -kMousePushLimit, kMousePushLimit);
    const int32_t pushY = std::clamp(input->mouseDeltaY(), -kMousePushLimit, kMousePushLimit);
    if (pushX != 0 || pushY != 0)
    {
        const float rate = m_aimSpeed * kMousePushRate * seconds;
        // The mouse counts down the screen; the board's y goes up.
        m_driftVelocity.x += static_cast<float>(pushX) * rate;
        m_driftVelocity.y -= static_cast<float>(pushY) * rate;
    }
    // The drift moves by its velocity every frame, whatever the frame's length.
    m_driftPos = m_driftPos + m_driftVelocity;
    keepInBounds(m_driftPos.x, m_driftVelocity.x);
    keepInBounds(m_driftPos.y, m_driftVelocity.y);
    m_crosshairPos = m_driftPos;
}

void PartyPlayer::placeCrosshair(GsFlashMovie* movie)
{
    m_shadowPos.set(m_crosshairPos.x + kShadowOffset, m_crosshairPos.y - kShadowOffset,
                    m_crosshairPos.z);
    if (movie)
    {
        movie->setPosition(m_crosshairPos.x, m_crosshairPos.y, m_crosshairPos.z);
        movie->resetPlayback();
    }
    if (m_partyGame)
        m_partyGame->lookupBoard(m_crosshairPos, m_lastNumber, m_lastMultiplier, m_lastFlags,
                                 m_lastRing);
}

// ---- Flight and landing

void PartyPlayer::playThrowSound()
{
    m_dartInFlight = 1;
    if (GsFlashMovie* movie = nextDartMovie())
    {
        movie->startPlaying();
        movie->gotoLabel(kLandingLabel);
    }
    SndSFXManager::instance()->playSound(kSoundBank, "party_dart_throw", nullptr);
}

int32_t PartyPlayer::playHitSound()
{
    if (!m_dartInFlight)
        return 0;
    const GsFlashMovie* movie = nextDartMovie();
    if (movie && !dartLanded(*movie))
        return 0;
    SndSFXManager::instance()->playSound(kSoundBank, "party_dart_hit", nullptr);
    landDart();
    // Even a dart with no free slot (reported by landDart) ends its flight, so that the
    // game never waits on it.
    m_dartInFlight = 0;
    return 1;
}

bool PartyPlayer::dartLanded(const GsFlashMovie& movie)
{
    const GsFlashLabel* landing = movie.findLabel(kLandingLabel);
    if (!landing)
    {
        // Nothing would ever stop such a movie: the dart lands as it is thrown.
        if (!m_reportedNoLanding)
        {
            m_reportedNoLanding = 1;
            logError("PartyPlayer: the dart movie \"%s\" has no \"%s\" label to wait for; %s's "
                     "darts land as they are thrown\n",
                     movie.name().c_str(), kLandingLabel, m_name.c_str());
        }
        return true;
    }
    // A label at the very start is no stop frame: the dart is in the board at once.
    return movie.held || !movie.playing || landing->time == 0;
}

// ---- Drawing

void PartyPlayer::drawCrosshair()
{
    GsSprite& sprite = *m_crosshairSprite;
    sprite.size() = {kCrosshairSize, kCrosshairSize};
    // The first quad drawn takes a whole-screen view; the second goes on in it.
    int32_t screenView = 1;
    const std::pair<GsBitmap*, const BcVector3*> layers[] = {
        {m_crosshairShadowBitmap, &m_shadowPos}, {m_crosshairBitmap, &m_crosshairPos}};
    for (const auto& [bitmap, position] : layers)
    {
        sprite.setBitmap(bitmap);
        if (!sprite.drawShader())
            continue;
        sprite.draw(*position, 0.0f, 0, screenView, 0);
        screenView = 0;
    }
}

#include "game/match/ZezovGameState.h"

#include "base/BcRandom.h"
#include "base/BcResourceManager.h"
#include "base/BcTimer.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/AimOverlay.h"
#include "game/match/Announcer.h"
#include "game/match/Commentator.h"
#include "game/match/CrowdAmbience.h"
#include "game/match/Dartboard.h"
#include "game/match/GameIntroState.h"
#include "game/match/GameOverState.h"
#include "game/match/GamePlayState.h"
#include "game/match/HumanThrower.h"
#include "game/match/MatchCamera.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/MusicPlayer.h"
#include "game/match/PlayerProfile.h"
#include "game/match/ZezovPlayer.h"
#include "objects/GsCameraManager.h"
#include "scene/GsBitmapRequest.h"
#include "scene/GsFlashMovie.h"
#include "sound/SndDevice.h"
#include "sound/SndSFXManager.h"
#include "world/GsLevel.h"

namespace
{

constexpr const char* kReplayShader = "Shaders/HUD/Replay.shader";

} // namespace

ZezovGameState::ZezovGameState()
{
    setName("ZezovGameState");
    if (ZezovTopState* top = ZezovTopState::game())
    {
        profiles[0] = top->profiles[0].get();
        profiles[1] = top->profiles[1].get();
        humanPlayers = top->humanPlayers;
    }
    for (int32_t score = 0; score < kRouteCount; ++score)
    {
        const std::array<int32_t, 3> route = ZezovHud::checkoutDarts(score);
        for (int32_t dart = 0; dart < 3; ++dart)
            checkoutRoutes[score][dart] = route[static_cast<std::size_t>(dart)];
    }
}

ZezovGameState::~ZezovGameState()
{
    delete statsMovie;
    if (announcer)
        announcer->giveWayTo(nullptr);
    delete commentator;
    delete announcer;
    delete cameras;
    delete board;
    if (m_levelPushed)
    {
        // The music streams belong to the match's resource level: the channel goes first.
        MusicPlayer::instance()->release();
        SndDevice::instance()->releaseAllSounds();
        BcResourceManager::instance()->popLevel();
    }
}

PlayerProfile& ZezovGameState::sideProfile(int32_t side)
{
    if (PlayerProfile* p = profile(side))
        return *p;
    if (!m_fallbackProfiles[side])
        m_fallbackProfiles[side] = std::make_unique<PlayerProfile>();
    return *m_fallbackProfiles[side];
}

void ZezovGameState::onFirstUpdate()
{
    if (built)
        return;
    built = 1;
    randomSeed(static_cast<int32_t>(BcTimer::instance()->seconds() * 1000.0));
    finished = 0;
    board = new Dartboard();
    announcer = new Announcer();
    commentator = new Commentator(this);
    // The caller never starts over a line of commentary; the commentary holds its lines
    // back while the caller speaks (Commentator::say).
    announcer->giveWayTo(&commentator->queue());
    PlayerProfile& first = sideProfile(0);
    PlayerProfile& second = sideProfile(1);
    commentator->setCheckoutTable(checkoutRoutes, kRouteCount);
    commentator->setProfiles(&first, &second);
    const int32_t look = first.optionWord1();
    players[0] =
        new ZezovPlayer(first.name(), first.modelName(), this, 0, look, 1, first.optionWord2());
    players[1] = new ZezovPlayer(second.name(), second.modelName(), this, 1, (look + 1) % 4,
                                 humanPlayers == 1 ? 0 : 1, second.optionWord2());
    players[0]->shaderName = first.shaderName();
    players[1]->shaderName = second.shaderName();
    currentPlayer = 0;
    cameras = new MatchCameraSet(this);
    GsCameraManager::instance()->defaultControllerIndex = 1;
    // Everything requested from here on belongs to the match and goes with it.
    BcResourceManager::instance()->pushLevel();
    m_levelPushed = 1;
    players[0]->loadModel();
    players[1]->loadModel();
    hud.load();
    hud.setProfiles(&first, &second);
    newBitmapRequest()->setTarget(&replayShader, kReplayShader);
    statsMovie = new GsFlashMovie(BcString("stats"));
    Announcer::preload();
    commentator->loadScript();
    SndSFXManager* sfx = SndSFXManager::instance();
    sfx->requestAudioScript(BcString("Zezov.audio"));
    MusicPlayer::instance()->loadTracks();
    BcResourceManager::instance()->loadRequested();
    // Every view starts at its first camera points (the venue is loaded by now), so that a
    // camera no one has chosen yet, such as the player's half of the aiming view, still
    // looks at the stage.
    for (int32_t v = 0; v < static_cast<int32_t>(cameras->views.size()); ++v)
    {
        MatchCamera* view = cameras->view(v);
        for (size_t i = 0; view && i < view->pointNames.size(); ++i)
            if (!view->pointNames[i].isEmpty())
                cameras->selectCamera(v, static_cast<int32_t>(i), view->pointNames[i]);
    }
    for (int32_t i = 0; i < 2; ++i)
    {
        hud.setName(i, hudName(sideProfile(i), *players[i]));
        hud.setScore(i, players[i]->remaining);
    }
    Announcer::preloadPlayerCues(players[0]->firstName);
    commentator->preload(BcString("intro_comment"), players[0]->rosterIndex);
    CrowdAmbience::prepareLoop();
    for (const char* cue : {"crowd_1", "crowd_2", "goodshot011", "goodshot012", "goodshot013"})
        sfx->prepareSound(BcString("Crowd.audio"), BcString(cue), nullptr);
    sfx->prepareAllSounds(BcString("Zezov.audio"));
    sfx->prepareAllSounds(BcString("Other.audio"));
}

const BcString& ZezovGameState::hudName(const PlayerProfile& profile, const ZezovPlayer& player)
{
    // The name every other screen shows ("Glen Fenwick"), not the roster key the player is
    // built from ("Holloway-Fenwick"); a profile without one keeps the key.
    return profile.secondName().isEmpty() ? player.key : profile.secondName();
}

int32_t ZezovGameState::enter()
{
    if (SndDevice::instance()->isLoading())
        return 0;
    if (ZezovTopState* top = ZezovTopState::game())
        top->loadingScreen = 0;
    return 1;
}

void ZezovGameState::preUpdate()
{
    if (GsLevel* level = GsLevel::current())
        level->update();
}

void ZezovGameState::render()
{
    GsLevel* level = GsLevel::current();
    MatchCamera* view = cameras ? cameras->view(cameras->currentView) : nullptr;
    if (paused)
    {
        // Behind the pause panels only the venue, through the view the pause chose (the hall
        // from outside): no power meter, and the players' crosshair, drawn when the level
        // draws its objects, stays hidden until the thrower draws again.
        for (ZezovPlayer* p : players)
            if (p && p->thrower && p->thrower->crosshair)
                p->thrower->crosshair->visible = 0;
        if (GsCameraManager::instance()->override == 0 && view)
            view->render();
        else if (level)
            level->render();
        return;
    }
    for (ZezovPlayer* p : players)
        if (p)
            p->updateHeartbeat();
    for (ZezovPlayer* p : players)
        if (p)
            p->onVisible();
    if (GsCameraManager::instance()->override == 0 && view)
    {
        view->updatePath();
        view->render();
    }
    else if (level)
        level->render();
}

void ZezovGameState::renderLeaving()
{
    // A match asked to leave (the window closing) waits for its children, whose panels (the
    // pause menu, its sound options, a question) close only while the level that shows them
    // is drawn.
    if (currentChild())
        render();
}

int32_t ZezovGameState::leaveStep()
{
    SndSFXManager::instance()->forgetAllSounds();
    delete board;
    board = nullptr;
    delete cameras;
    cameras = nullptr;
    delete announcer;
    announcer = nullptr;
    delete commentator;
    commentator = nullptr;
    delete statsMovie;
    statsMovie = nullptr;
    for (ZezovPlayer* p : players)
        if (p)
            p->removeFromWorld();
    return 1;
}

ZezovPlayer* ZezovGameState::current() const
{
    if (currentPlayer < 0 || currentPlayer > 1)
        return nullptr;
    return players[currentPlayer];
}

PlayerProfile* ZezovGameState::profile(int32_t side) const
{
    if (side < 0 || side > 1)
        return nullptr;
    return profiles[side];
}

void ZezovGameState::nextPlayer()
{
    if (ZezovPlayer* p = current())
        p->clearVisit();
    currentPlayer = 1 - currentPlayer;
}

int32_t ZezovGameState::run()
{
    // Each child is made only once its predecessor has finished: run waits while a child
    // is current.
    if (startIntro)
    {
        startIntro = 0;
        changeState(new GameIntroState(), 0);
    }
    else if (startPlay)
    {
        startPlay = 0;
        changeState(new GamePlayState(), 0);
    }
    else if (startOver)
    {
        startOver = 0;
        auto* over = new GameOverState();
        over->statsMovie = statsMovie;
        changeState(over, 0);
    }
    return finished != 0 ? 1 : 0;
}

void ZezovGameState::onChildFinished(BcState* child, int32_t /*slotKind*/)
{
    if (!child)
        return;
    const BcString& name = child->name();
    if (name.equalsNoCase(BcString("GameIntroState")))
        startPlay = 1;
    else if (name.equalsNoCase(BcString("GamePlayState")))
        startOver = 1;
    else if (name.equalsNoCase(BcString("GameOverState")))
        finished = 1;
}

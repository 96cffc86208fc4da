#pragma once

#include "base/BcFrameClock.h"
#include "base/BcTimer.h"
#include "bench/BenchRenderer.h"
#include "game/frontend/PlayerSelectMenuState.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/ComputerThrower.h"
#include "game/match/GamePlayState.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/ZezovGameState.h"
#include "game/match/ZezovPlayer.h"
#include "objects/GsCameraManager.h"
#include "sys/os/HighResolutionClock.h"
#include "tools/content/ContentGenerator.h"
#include "tools/content/ContentOutput.h"
#include "world/GsLevel.h"
#include "world/GsObjectRegistry.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

// A match in a venue of the sample content, on the virtual clock, for the benchmarks that time
// its frames: the content is generated into the working folder when it is made (a benchmark
// may change a file of it before start), start loads the venue and runs the match past its
// walk-ons to the first aim, and everything is taken down again at the end. Declared after
// the BenchRenderer it draws with.
class BenchVenueMatch
{
public:
    // Two computer players for a long match, else the human and one computer player for one
    // leg.
    explicit BenchVenueMatch(bool computerPlayers) : m_computerPlayers(computerPlayers)
    {
        sys::HighResolutionClock::setVirtual(true);
        BcTimer::destroyInstance();
        BcFrameClock::destroyInstance();
        BcFrameClock::instance();
        content::ContentOutput out(std::filesystem::current_path().string());
        content::ContentGenerator::generate(out);
    }

    ~BenchVenueMatch()
    {
        if (m_top)
        {
            m_match.reset();
            m_top->level->unload();
            GsObjectRegistry::instance()->releaseObjects();
            BcState::destroy(m_top.release());
        }
        GsCameraManager::destroyInstance();
        BcFrameClock::destroyInstance();
        BcTimer::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    BenchVenueMatch(const BenchVenueMatch&) = delete;
    BenchVenueMatch& operator=(const BenchVenueMatch&) = delete;

    // Loads `venue` and starts the match in it: false when the content has no such venue.
    bool start(const char* venue)
    {
        if (!std::filesystem::exists(std::string("level/") + venue + "/" + venue + ".level"))
            return false;
        m_top = std::make_unique<ZezovTopState>();
        // The shared load: fonts, movies, the throwers' bitmaps.
        m_top->update();
        if (m_computerPlayers)
        {
            m_top->currentMatch.setRound(0, "bench", 6, 0.3f, 0, 9, 9, 501);
            // Each side plays a character of the roster, as after the player select.
            PlayerSelectMenuState::copyRosterEntry(*m_top, 1, *m_top->profiles[0]);
            PlayerSelectMenuState::copyRosterEntry(*m_top, 6, *m_top->profiles[1]);
        }
        else
            m_top->currentMatch.setRound(0, "bench", 6, 0.0f, 0, 1, 1, 501);
        GsCameraManager::instance()->defaultControllerIndex = 1;
        m_top->level->setName(BcString(venue));
        m_top->level->load();
        startMatch();
        return true;
    }

    // Holds the human's aim, which waits for a stroke for ever, for a second: true when the
    // match then shows the aiming view.
    bool holdAim()
    {
        for (int i = 0; i < 60; ++i)
            frame();
        return m_match->cameras && m_match->cameras->currentView == 0;
    }

    ZezovTopState& top() { return *m_top; }
    ZezovGameState& match() { return *m_match; }
    bool inPlay() { return dynamic_cast<GamePlayState*>(m_match->currentChild()) != nullptr; }

    // One frame; its time in seconds.
    double frame()
    {
        RcRenderer* render = RcRenderer::instance();
        BenchRenderer::advanceClock(1.0 / 60.0);
        const auto start = std::chrono::steady_clock::now();
        m_match->update();
        render->beginFrame();
        m_match->renderPass();
        render->endFrame();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    // The match, run past its walk-ons to the first aim.
    void startMatch()
    {
        m_match = std::make_unique<ZezovGameState>();
        m_match->humanPlayers = 1;
        m_match->update();
        if (m_computerPlayers)
            for (ZezovPlayer* p : m_match->players)
            {
                p->isHuman = 0;
                p->thrower = m_top->computerThrower.get();
            }
        for (int i = 0; i < 1200 && !inPlay(); ++i)
            frame();
    }

    bool m_computerPlayers;
    std::unique_ptr<ZezovTopState> m_top;
    std::unique_ptr<ZezovGameState> m_match;
};

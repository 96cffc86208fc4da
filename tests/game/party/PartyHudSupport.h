#pragma once

#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "base/BcResourceManager.h"
#include "base/BcState.h"
#include "base/BcTimer.h"
#include "game/frontend/PartySettings.h"
#include "game/frontend/StringTableManager.h"
#include "game/party/PartyGameState.h"
#include "game/party/PartyPlayer.h"
#include "platform/BcInputEvent.h"
#include "platform/OsActionMap.h"
#include "render/RcRenderer.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsVisManager.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/game/party/PartyChainStandIn.h"
#include "tests/render/ShaderTestSupport.h"
#include "tools/FlashWriter.h"
#include "tools/StrWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace party_test
{

// The HUD movie every item of these tests plays: a small white square with key frames every
// 50 ms, the indicator labels "blip" (0 ms) and "blip_loop" (200 ms), a "stop" label at
// 100 ms for the items told to hold there, and the End command at 300 ms, so that a popup
// has played once 300 ms of game time have been drawn.
constexpr const char* kHudMovie = "party_hud";
constexpr uint32_t kHudStopMs = 100;
constexpr uint32_t kHudLengthMs = 300;

inline tools::FlashMovieText hudMovieText()
{
    tools::FlashMovieText movie;
    movie.textures = {{"white", {"sort 20"}, {{{"map textures/white.tga"}, false}}}};
    movie.labels = {{"blip", 0}, {"stop", kHudStopMs}, {"blip_loop", 200}};
    for (uint32_t t = 0; t <= kHudLengthMs; t += 50)
        movie.frames.push_back(
            {t, {tools::flashSetTexture(1), tools::flashRectangle(-1.0f, 1.0f, -0.9f, 0.9f)}});
    movie.frames.back().commands.push_back(tools::flashEnd());
    return movie;
}

// A party game with the frame clock on the virtual counter and the "PartyGame" table (item 16
// "Player") in the test's folder. Ticks step the clock and draw the movies as the visibility
// pass would, so that they play by game time; the renderer runs its frames without a device,
// which keeps thousands of frames quick.
class PartyHudFixture : public ShaderTest
{
protected:
    PartyHudFixture()
    {
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        BcTimer::destroyInstance();
        OsActionMap::destroyInstance();
        StringTableManager::destroyInstance();
        PartySettings::destroyInstance();
        PartySettings::instance()->setDifficulty(0);
        BcFrameClock::instance()->setMaxDeltaMs(0.0f);
        std::vector<std::string> texts(20, "");
        texts[16] = "Player";
        write("Strings/PartyGame_eng.str", tools::writeStr(tools::strTableOf(texts)));
        StringTableManager::instance()->setLanguage(1);
        const tools::FlashMovieText movie = hudMovieText();
        const std::string cache = tools::writeFlashCache(movie);
        EXPECT_FALSE(cache.empty()) << tools::flashMovieProblem(movie);
        write(tools::flashCachePath(kHudMovie), cache);
        write(tools::flashDefaultShaderPath(kHudMovie), tools::writeFlashShader(movie));
        m_wasSuppressed = logSuppressed();
        setLogSuppressed(1);
    }

    ~PartyHudFixture() override
    {
        BcState::destroy(m_game);
        // The players' bitmap requests go unanswered with them.
        BcResourceManager::destroyInstance();
        setLogSuppressed(m_wasSuppressed);
        StringTableManager::destroyInstance();
        PartySettings::destroyInstance();
        OsActionMap::destroyInstance();
        BcTimer::destroyInstance();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    // The party game as the top state builds it, its first update made.
    PartyGameState& makeGame(int32_t mode, int32_t players)
    {
        BcState::destroy(m_game);
        BcResourceManager::destroyInstance();
        PartySettings::instance()->setPartyMode(mode);
        PartySettings::instance()->setPlayerCount(players);
        m_game = new PartyGameState();
        m_game->setMode(mode);
        m_game->setPlayerCount(players);
        holdChain(*m_game);
        m_game->update();
        return *m_game;
    }

    // Gives the game the HUD items `items`, each playing the test movie.
    void giveHud(const std::vector<int32_t>& items)
    {
        for (int32_t item : items)
            m_game->setHudItem(item, std::make_unique<GsFlashMovie>(BcString(kHudMovie)));
    }
    void giveWholeHud()
    {
        std::vector<int32_t> items;
        for (int32_t item = 0; item < PartyGameState::kHudItemCount; ++item)
            if (item != 17)
                items.push_back(item);
        giveHud(items);
    }

    // Moves the clocks on by `ms` and steps the frame clock.
    static void stepClock(double ms)
    {
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            ms / 1000.0 * static_cast<double>(sys::HighResolutionClock::frequency()) + 0.5));
        BcFrameClock::instance()->step();
    }

    // Draws a frame with every movie there is (the HUD items, the players' dart movies), as
    // the visibility pass draws its always-visible list.
    static void drawHud()
    {
        RcRenderer::instance()->beginFrame();
        const std::vector<GsCullable*> movies = GsVisManager::instance()->alwaysVisible;
        for (GsCullable* movie : movies)
            if (movie->enabled == 1)
                movie->draw();
        RcRenderer::instance()->endFrame();
    }

    // `frames` frames of `ms`: the clock, then the HUD.
    void idle(int32_t frames, double ms = 10.0)
    {
        for (int32_t i = 0; i < frames; ++i)
        {
            stepClock(ms);
            drawHud();
        }
    }

    PartyGameState* m_game = nullptr;
    int m_wasSuppressed = 0;
};

} // namespace party_test

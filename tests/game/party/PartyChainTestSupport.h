#pragma once

#include "base/BcLog.h"
#include "game/frontend/ConfirmState.h"
#include "game/frontend/PartySettings.h"
#include "game/party/PartyGameState.h"
#include "game/party/PartyIntroState.h"
#include "game/party/PartyPlayState.h"
#include "game/party/PartyPlayer.h"
#include "scene/GsVisManager.h"
#include "tests/game/frontend/MenuTestSupport.h"
#include "world/GsLevel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace party_test
{

// Keys of the party actions, held for a frame beside the menu keys.
enum PartyKey : uint32_t
{
    kKeyAction = 1u << 8,
    kKeyPause = 1u << 9,
    kKeyRulesUp = 1u << 10,
    kKeyRulesDown = 1u << 11,
};

// A finished child the party game sequences by its name, as it does the real one: it stands
// in for a whole game of the play state.
class FinishedChild : public BcState
{
public:
    explicit FinishedChild(const char* name) { setName(name); }

protected:
    int32_t run() override { return 1; }
};

// A party game run as the root under a loaded top state (its flash menus, fonts, "Menu" table
// and "PauseBG"), with the "PartyGame" table ("rules <n>" for modes 0..14, the question at 15,
// "Player" at 16), the mode's logo held at "stop" and a dart movie that lands at "end". Each
// frame steps the clock 100 ms, holds the keys, updates the game and draws every movie.
class PartyChainTest : public MenuTest
{
protected:
    struct PartyBinding
    {
        const char* action;
        const char* key;
        int32_t code;
        uint32_t mask;
    };
    static constexpr PartyBinding kPartyKeys[] = {
        {"Action", "a", 65, kKeyAction},
        {"Pause", "p", 80, kKeyPause},
        {"PartyGameUp", "pgup", 33, kKeyRulesUp},
        {"PartyGameDown", "pgdn", 34, kKeyRulesDown},
    };

    PartyChainTest()
    {
        OsActionMap* actions = OsActionMap::instance();
        for (const PartyBinding& key : kPartyKeys)
            actions->bindKey(actions->intern(key.action), key.key, OsActionMap::kPlain, 1.0f);
        std::vector<std::string> texts;
        for (int mode = 0; mode < 15; ++mode)
            texts.push_back("rules " + std::to_string(mode) + longRules());
        texts.push_back("Play again?");
        texts.push_back("Player");
        write("Strings/PartyGame_eng.str", tools::writeStr(tools::strTableOf(texts)));
        writeMovie("LOGO_fives", labelledMovie({}, {{"stop", 200}}));
        writeMovie("PauseBG", labelledMovie({"base_stop", "bg"}, {{"rules_stop", 600}}));
        for (const char* dart : {"dart_throw_p1", "dart_throw_p2"})
            writeMovie(dart, labelledMovie({}, {{"end", 600}}));
        m_wasSuppressed = logSuppressed();
        setLogSuppressed(1);
        loadTop();
        drawMoviesFirst = false;
    }
    ~PartyChainTest() override
    {
        BcState::destroy(root);
        root = nullptr;
        PartySettings::destroyInstance();
        setLogSuppressed(m_wasSuppressed);
    }

    // Many lines of text, so that the rules page has something to scroll.
    static std::string longRules()
    {
        std::string text;
        for (int line = 0; line < 40; ++line)
            text += " words of the rules that wrap";
        return text;
    }

    // The party game of `mode` for `players`, as the top state starts it, its first update
    // made.
    PartyGameState& makeParty(int32_t mode, int32_t players)
    {
        PartySettings::instance()->setPartyMode(mode);
        PartySettings::instance()->setPlayerCount(players);
        auto* game = new PartyGameState();
        game->setMode(mode);
        game->setPlayerCount(players);
        root = game;
        step();
        return *game;
    }
    PartyGameState& game() { return *static_cast<PartyGameState*>(root); }

    // One frame with `keys` held: the menu keys through the menu test, the party keys beside.
    int32_t step(uint32_t keys = 0)
    {
        for (const PartyBinding& key : kPartyKeys)
            application.keyboard().onKey(key.code, (keys & key.mask) ? 1 : 0);
        sys::HighResolutionClock::advanceVirtual(
            static_cast<int64_t>(sys::HighResolutionClock::frequency() * kFrameMs / 1000));
        BcFrameClock::instance()->step();
        hold(keys);
        const int32_t result = root ? root->update() : 0;
        frame(
            [&]
            {
                // Every movie, as the visibility pass draws its always-visible list.
                const std::vector<GsCullable*> movies = GsVisManager::instance()->alwaysVisible;
                for (GsCullable* movie : movies)
                    if (movie->enabled == 1)
                        movie->draw();
                if (root)
                    root->renderPass();
            });
        return result;
    }
    // Frames without keys until `done` holds (at most `limit`); whether it did.
    bool stepUntil(const std::function<bool()>& done, int limit = 60)
    {
        for (int i = 0; i < limit && !done(); ++i)
            step();
        return done();
    }

    // The name of `state`'s current child, "" without one.
    static std::string childName(const BcState* state)
    {
        const BcState* child = state ? state->currentChild() : nullptr;
        return child ? child->name().c_str() : "";
    }
    std::string gameChild() { return root ? childName(root) : ""; }

    // The current child of the game when it is the real play state, else null.
    PartyPlayState* playState()
    {
        return root ? dynamic_cast<PartyPlayState*>(root->currentChild()) : nullptr;
    }

    PartyIntroState* intro()
    {
        return root ? dynamic_cast<PartyIntroState*>(root->currentChild()) : nullptr;
    }

    // Through the intro: waits for the logo's hold, presses "Action", waits for the play
    // state and lets it run a frame.
    bool passIntro()
    {
        if (!stepUntil([&]
                       { return intro() && intro()->step() == PartyIntroState::kWaitForAction; }))
            return false;
        step(kKeyAction);
        if (!stepUntil([&] { return playState() != nullptr; }))
            return false;
        // Its first update: it knows its party game from now on.
        step();
        return playState() != nullptr;
    }

    int m_wasSuppressed = 0;
};

} // namespace party_test

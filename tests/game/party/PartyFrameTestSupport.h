#pragma once

#include "base/BcLog.h"
#include "base/BcResourceManager.h"
#include "base/BcState.h"
#include "game/frontend/PartySettings.h"
#include "game/frontend/StringTableManager.h"
#include "game/party/PartyGameState.h"
#include "game/party/PartyPlayer.h"
#include "platform/OsActionMap.h"
#include "platform/OsInputManager.h"
#include "tests/game/party/PartyChainStandIn.h"
#include "tests/render/FrameTestSupport.h"
#include "tools/StrWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace party_test
{

// Party drawing on a headless 640 x 480 frame: one pixel to a unit of the virtual screen, so
// board point (x, y) is pixel ((x + 1) x 320, (1 - y) x 240). A resource level is open for
// the pictures, and the "PartyGame" table names the players.
class PartyFrameTest : public FrameTest
{
protected:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;

    PartyFrameTest()
    {
        renderer->init(nullptr, kScreenWidth, kScreenHeight, 0, 0, 1, 0, 0);
        resetParty();
        std::vector<std::string> texts(20, "");
        texts[16] = "Player";
        write("Strings/PartyGame_eng.str", tools::writeStr(tools::strTableOf(texts)));
        StringTableManager::instance()->setLanguage(1);
        BcResourceManager::instance()->pushLevel();
        m_wasSuppressed = logSuppressed();
        setLogSuppressed(1);
    }
    ~PartyFrameTest() override
    {
        BcState::destroy(m_game);
        resetParty();
        setLogSuppressed(m_wasSuppressed);
    }

    static void resetParty()
    {
        BcResourceManager::destroyInstance();
        StringTableManager::destroyInstance();
        PartySettings::destroyInstance();
        OsActionMap::destroyInstance();
        OsInputManager::destroyInstance();
    }

    // The party game of `mode` with `players` players aiming in `scheme`, made as the top
    // state makes it, its players' pictures loaded.
    PartyGameState& makeGame(int32_t mode, int32_t players, int32_t scheme = 0)
    {
        BcState::destroy(m_game);
        PartySettings::instance()->setPartyMode(mode);
        PartySettings::instance()->setPlayerCount(players);
        PartySettings::instance()->setControlScheme(scheme);
        m_game = new PartyGameState();
        m_game->setMode(mode);
        m_game->setPlayerCount(players);
        holdChain(*m_game);
        m_game->update();
        return *m_game;
    }

    // A picture shader of one blended layer over `image` (a TGA below "textures/").
    void writePicture(const std::string& shaderPath, const std::string& image)
    {
        write(shaderPath,
              tools::writeShaderScript(
                  {{"picture", {"cull none"}, {{{"map textures/" + image, "blendfunc blend"}}}}}));
    }

    static std::vector<uint32_t> pixels(const sys::HeadlessPresenter& shown)
    {
        std::vector<uint32_t> out;
        out.reserve(static_cast<size_t>(kScreenWidth) * kScreenHeight);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                out.push_back(shown.pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
        return out;
    }
    std::vector<uint32_t> pixelsOf(const std::function<void()>& draw)
    {
        return pixels(frame(draw));
    }
    static uint32_t at(const std::vector<uint32_t>& shown, int x, int y)
    {
        return shown[static_cast<size_t>(y) * kScreenWidth + static_cast<size_t>(x)];
    }

    PartyGameState* m_game = nullptr;
    int m_wasSuppressed = 0;
};

} // namespace party_test

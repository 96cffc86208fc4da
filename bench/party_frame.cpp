// One frame of a four-player party game of clock while player 1 aims its dart of the first
// round: the party game's update with its play state (the aim step), the play state's
// drawing (the bulls to aim at, the crosshair and its shadow), the side panel (names, values,
// targets, darts in hand), a clock target's highlight (single, double and treble of one
// number) and the 41 idle HUD items the mode has. Measured twice: queued for a renderer that
// has no device (the game's own work), and drawn by the software device at 640 x 480 on one
// core.
#include "base/BcFrameClock.h"
#include "base/BcResourceManager.h"
#include "bench/BenchRenderer.h"
#include "game/frontend/PartySettings.h"
#include "game/frontend/StringTableManager.h"
#include "game/party/PartyBoardDisplay.h"
#include "game/party/PartyGameState.h"
#include "game/party/PartyPlayState.h"
#include "game/party/PartyPlayer.h"
#include "render/RcRenderer.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"
#include "scene/GsFontManager.h"
#include "scene/GsVisManager.h"
#include "sys/os/HighResolutionClock.h"
#include "tools/FontWriter.h"
#include "tools/PartyBoardArtWriter.h"
#include "tools/ShaderScriptWriter.h"
#include "tools/StrWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

void writePicture(const std::string& shaderPath, const std::string& image, const std::string& tga)
{
    BenchRenderer::writeFile("textures/" + image, tga);
    BenchRenderer::writeFile(
        shaderPath,
        tools::writeShaderScript(
            {{"picture", {"cull none"}, {{{"map textures/" + image, "blendfunc blend"}}}}}));
}

// The party game and its pictures in a scratch folder of its own, the log silenced; with
// `device` the renderer draws on the software device (one core), else it only queues.
class PartyFrame
{
public:
    explicit PartyFrame(bool device) : m_renderer(640, 480, device)
    {
        writeContent();
        BcResourceManager::instance()->pushLevel();
        m_font = GsFontManager::instance()->load("fonts/title.font");

        PartySettings::instance()->setPartyMode(PartyPlayer::kClock);
        PartySettings::instance()->setPlayerCount(4);
        PartySettings::instance()->setControlScheme(0);
        m_game = new PartyGameState();
        m_game->setMode(PartyPlayer::kClock);
        m_game->setPlayerCount(4);
        m_game->update();
        m_game->requestHighlights();
        m_display = m_game->boardDisplay();
        m_display->load();
        BcResourceManager::instance()->loadRequested();
        m_display->setFonts(m_font, m_font);
        for (int32_t row = 0; row < 4; ++row)
        {
            PartyPlayer* p = m_game->player(row);
            p->setProgress(3 + row);
            m_display->setName(row, p->name());
        }
        for (int32_t item = 0; item < PartyGameState::kHudItemCount; ++item)
            if (item != 17)
                m_game->setHudItem(
                    item, std::make_unique<GsFlashMovie>(BcString().format("hud_%d", item)));
        m_game->changeState(new PartyPlayState(), 0);
        // The play state starts its game and the first round's first aim.
        for (int i = 0; i < 3; ++i)
            m_game->update();
    }

    ~PartyFrame()
    {
        BcState::destroy(m_game);
        if (m_font)
            while (m_font->release() == 0)
            {
            }
        GsFontManager::destroyInstance();
        BcResourceManager::destroyInstance();
        StringTableManager::destroyInstance();
        PartySettings::destroyInstance();
    }

    PartyFrame(const PartyFrame&) = delete;
    PartyFrame& operator=(const PartyFrame&) = delete;

    // The play state aims and every drawn piece has its picture: else the frame would draw
    // nothing.
    bool ready() const
    {
        const PartyPlayer& p = *m_game->player(0);
        return m_game->currentChild() && p.aiming() && m_font && m_display->digitBitmap() &&
               p.crosshairBitmap() && p.crosshairShadowBitmap() &&
               m_game->highlightBitmap(PartyGameState::kHighlightTreble);
    }

    // One frame: the party game's update, then everything drawn over the board.
    void frame()
    {
        BcFrameClock::instance()->step();
        m_game->update();
        RcRenderer::instance()->beginFrame();
        m_game->renderPass();
        m_display->draw();
        uint32_t flags = 0, rings = 0;
        m_game->player(0)->currentTarget(flags, rings);
        m_game->drawTargetHighlight(flags, rings);
        // The always-visible movies, as the visibility pass draws them.
        for (GsCullable* movie : GsVisManager::instance()->alwaysVisible)
            if (movie->enabled == 1)
                movie->draw();
        RcRenderer::instance()->endFrame();
    }

private:
    static void writeContent()
    {
        std::vector<std::string> texts(20, "");
        texts[16] = "Player";
        BenchRenderer::writeFile("Strings/PartyGame_eng.str",
                                 tools::writeStr(tools::strTableOf(texts)));
        StringTableManager::instance()->setLanguage(1);
        std::vector<tools::FontSheetGlyph> glyphs;
        for (int code = 33; code < 127; ++code)
            glyphs.push_back({code, 0xFFFFFFFFu, 10, 8, 16});
        const tools::FontFiles font =
            tools::writeFontWithSheet("fonts/sheet.tga", 4, glyphs, 10, 10, 16);
        BenchRenderer::writeFile("fonts/sheet.tga", font.sheet);
        BenchRenderer::writeFile("fonts/title.font", font.script);
        const float extent = PartyGameState::kHighlightSize / 480.0f;
        writePicture(PartyGameState::kHighlightNames[0], "single.tga",
                     tools::writeSegmentHighlightTga(256, extent, {{0.07f, 0.38f}, {0.43f, 0.64f}},
                                                     255, 255, 0));
        writePicture(PartyGameState::kHighlightNames[1], "double.tga",
                     tools::writeSegmentHighlightTga(256, extent, {{0.64f, 0.69f}}, 255, 0, 255));
        writePicture(PartyGameState::kHighlightNames[2], "treble.tga",
                     tools::writeSegmentHighlightTga(256, extent, {{0.38f, 0.43f}}, 0, 255, 255));
        const std::string square =
            tools::writeRingHighlightTga(64, 1.0f, {0.0f, 2.0f}, 255, 255, 255);
        writePicture(PartyPlayer::kCrosshairName, "crosshair.tga", square);
        writePicture(PartyPlayer::kCrosshairShadowName, "shadow.tga", square);
        writePicture("Resources/PartyGames/Common/DartWhiteGreen.shader", "dart1.tga", square);
        writePicture("Resources/PartyGames/Common/DartRedBlue.shader", "dart2.tga", square);
        writePicture("Resources/PartyGames/Clock/ATC_numbers.shader", "digits.tga",
                     tools::writeDigitSheetTga(24, 32, 1));
    }

    // First: it outlives the game and its pictures.
    BenchRenderer m_renderer;
    GsFont* m_font = nullptr;
    PartyGameState* m_game = nullptr;
    PartyBoardDisplay* m_display = nullptr;
};

void partyFrameWithoutDevice(benchmark::State& state)
{
    PartyFrame party(false);
    if (!party.ready())
        state.SkipWithError("the party pictures did not load");
    for (auto _ : state)
        party.frame();
    state.SetItemsProcessed(state.iterations());
}

void partyFrameOnSoftwareDevice(benchmark::State& state)
{
    PartyFrame party(true);
    if (!party.ready())
        state.SkipWithError("the party pictures did not load");
    for (auto _ : state)
        party.frame();
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(partyFrameWithoutDevice)->Unit(benchmark::kMicrosecond);
BENCHMARK(partyFrameOnSoftwareDevice)->Unit(benchmark::kMillisecond);

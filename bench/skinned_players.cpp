// A frame of eight skinned players of 2,500 vertices each, in sections of twelve bones, each
// also cast into a shadow map: the renderer's skinned draws and its shadow pass at 640 x 480,
// the device on one core.
#include "bench/BenchRenderer.h"
#include "models/GsBone.h"
#include "models/GsSkeleton.h"
#include "render/RcDevice.h"
#include "render/RcDrawEntry.h"
#include "render/RcRenderer.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "render/RcSkinnedModel.h"
#include "render/RcTextureManager.h"
#include "scene/GsLight.h"
#include "sys/gpu/GpuDevice.h"
#include "tools/ShaderScriptWriter.h"
#include "tools/TgaWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int kPlayers = 8;
constexpr int kSections = 5;
constexpr int kColumns = 20; // vertices across a section
constexpr int kRows = 25;    // 20 x 25 = 500 vertices a section, 2,500 a player
constexpr int kBones = 60;   // 12 per section

std::string solidTga()
{
    tools::TgaFile file;
    file.width = 8;
    file.height = 8;
    file.descriptor = 0x28;
    for (int i = 0; i < 64; ++i)
        file.pixelData += std::string("\x80\xA0\xC0\xFF", 4);
    return tools::writeTga(file);
}

class PlayersFrame
{
public:
    PlayersFrame() : m_renderer(640, 480)
    {
        RcRenderer::instance()->setShowFrameRate(0);
        BenchRenderer::writeFile("textures/skin.tga", solidTga());
        BenchRenderer::writeFile(
            "players.shader",
            tools::writeShaderScript({{"skin", {}, {{{"map textures/skin.tga"}}}}}));
        RcShaderManager::instance()->find("players.shader", m_group);

        m_skeleton = std::make_unique<GsSkeleton>(kBones);
        for (int b = 0; b < kBones; ++b)
        {
            BcMatrix4& skin = m_skeleton->bone(static_cast<uint32_t>(b)).skinMatrix();
            skin.setIdentity();
            skin.makeRotationZ(0.02f * static_cast<float>(b % 12));
            skin.setTranslation({0.0f, 0.002f * static_cast<float>(b % 12), 0.0f});
        }
        m_light.type = GsLight::kDirectional;
        m_light.position = {0.0f, 0.0f, 1.0f};
        m_light.ambientColour = {0.0f, 0.0f, 0.0f, 0.0f};
        m_light.setDiffuseColour({1.0f, 1.0f, 1.0f, 1.0f});
        for (int p = 0; p < kPlayers; ++p)
            m_players.push_back(buildPlayer());
    }

    ~PlayersFrame()
    {
        m_players.clear();
        m_group.assign(nullptr);
    }

    bool ready() const
    {
        return m_group && m_group->shaderCount() == 1 && m_players.size() == kPlayers &&
               m_players.back()->vertexCount() == kSections * kColumns * kRows;
    }

    void frame()
    {
        RcRenderer* renderer = RcRenderer::instance();
        RcShaderManager* manager = RcShaderManager::instance();
        renderer->beginFrame();
        for (int p = 0; p < kPlayers; ++p)
        {
            BcMatrix4 place;
            place.setIdentity();
            place.setTranslation({-0.85f + 0.23f * static_cast<float>(p), -0.4f, 0.0f});
            RcDrawEntry* entry = manager->newDrawEntry();
            entry->transform = place;
            entry->ambientColour = {0.3f, 0.3f, 0.3f, 1.0f};
            entry->fogEnabled = 0;
            entry->setExtraPointer(m_skeleton.get());
            entry->setLight(0, &m_light);
            m_players[static_cast<size_t>(p)]->submit(nullptr, nullptr);
            renderer->setShadowCaster(1 + p % 2, place, m_players[static_cast<size_t>(p)].get(),
                                      m_skeleton.get(), 4);
        }
        renderer->endFrame();
    }

    int32_t skinnedDraws() const { return RcRenderer::instance()->frameStatistics().skinnedDraws; }

private:
    // A 0.2 x 1.0 sheet in five bands of 500 vertices, each band skinned by its own twelve
    // bones (two per vertex).
    std::unique_ptr<RcSkinnedModel> buildPlayer()
    {
        auto model = std::make_unique<RcSkinnedModel>();
        model->beginBuild();
        model->beginSection(m_group->shaderAt(0), 0);
        for (int s = 0; s < kSections; ++s)
        {
            uint8_t palette[12];
            for (int i = 0; i < 12; ++i)
                palette[i] = static_cast<uint8_t>(s * 12 + i);
            model->setBonePalette(palette);
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c)
                {
                    const float weights[4] = {0.75f, 0.25f, 0.0f, 0.0f};
                    const uint8_t indices[4] = {static_cast<uint8_t>(r % 12),
                                                static_cast<uint8_t>((r + 1) % 12), 0xFF, 0xFF};
                    model->setBlend(weights, indices);
                    model->setNormal(0.0f, 0.0f, -1.0f);
                    model->setColour(0xFFFFFFFFu);
                    model->setTexCoord(static_cast<float>(c) / kColumns,
                                       static_cast<float>(r) / kRows);
                    model->addVertex(0.2f * static_cast<float>(c) / (kColumns - 1),
                                     0.2f * static_cast<float>(s) +
                                         0.2f * static_cast<float>(r) / (kRows - 1),
                                     0.5f);
                }
            model->endVertices();
            for (int r = 0; r + 1 < kRows; ++r)
                for (int c = 0; c + 1 < kColumns; ++c)
                {
                    const auto at = [](int row, int column)
                    { return static_cast<uint16_t>(row * kColumns + column); };
                    model->addTriangle(at(r, c), at(r + 1, c), at(r, c + 1));
                    model->addTriangle(at(r, c + 1), at(r + 1, c), at(r + 1, c + 1));
                }
            model->endTriangles();
            model->endSection();
        }
        model->endBuildSection();
        model->endBuild();
        return model;
    }

    BenchRenderer m_renderer;
    RcResourcePointer m_group;
    std::unique_ptr<GsSkeleton> m_skeleton;
    GsLight m_light;
    std::vector<std::unique_ptr<RcSkinnedModel>> m_players;
};

// sixteenLanes: the device's pixel work may run sixteen lanes at a time where the processor has
// AVX-512 (the default); off, eight at a time. The players' small triangles are eight-lane work
// either way: the pair shows that the wider work elsewhere costs them nothing.
void playersWithShadows(benchmark::State& state, bool sixteenLanes)
{
    PlayersFrame frame;
    if (!frame.ready())
    {
        state.SkipWithError("the players could not be built");
        return;
    }
    RcDevice::instance()->device()->setSixteenLanePixelWork(sixteenLanes);
    for (auto _ : state)
        frame.frame();
    // Each player's five sections on screen and again in its shadow map.
    if (frame.skinnedDraws() != kPlayers * kSections * 2)
        state.SkipWithError("not every section was drawn");
    state.counters["vertices"] = kPlayers * kSections * kColumns * kRows;
    state.counters["skinnedDraws"] = frame.skinnedDraws();
}
void BM_SkinnedPlayersWithShadows(benchmark::State& state)
{
    playersWithShadows(state, true);
}
BENCHMARK(BM_SkinnedPlayersWithShadows)->Unit(benchmark::kMillisecond);

// The same frame without the sixteen-lane work, to compare the two in one run (with
// --benchmark_enable_random_interleaving their repetitions alternate).
void BM_SkinnedPlayersWithShadowsEightLanes(benchmark::State& state)
{
    playersWithShadows(state, false);
}
BENCHMARK(BM_SkinnedPlayersWithShadowsEightLanes)->Unit(benchmark::kMillisecond);

} // namespace

// One boned character a frame: a 5,000-vertex, 40-bone model with four weights a vertex,
// written with the model writer and loaded through its script. Each frame poses its skeleton
// from an animation, updates the skeleton, renders the instance and lets the device do the
// skinned vertex work on a 1 x 1 target, on one core.
#include "base/BcResourceManager.h"
#include "bench/BenchRenderer.h"
#include "models/GsAnim.h"
#include "models/GsBonedMesh.h"
#include "models/GsBonedMeshInstance.h"
#include "models/GsBonedMeshRequest.h"
#include "render/RcDevice.h"
#include "render/RcRenderer.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "render/RcSkinnedModel.h"
#include "render/RcTextureManager.h"
#include "sys/gpu/GpuDevice.h"
#include "tools/AnimWriter.h"
#include "tools/BonedModelScriptWriter.h"
#include "tools/BonedModelWriter.h"
#include "tools/ShaderScriptWriter.h"
#include "tools/TgaWriter.h"
#include "world/GsProximitySet.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace
{

// Builds a character's files, loads them back and times repeated frames of it. character() and
// sway() make a bone chain and a matching animation in memory; the CharacterFrame constructor
// writes them out with a texture and two scripts, then reads them through the resource manager and
// GsAnim. ready() has to be true before frame() or vertices() is called, since both use the loaded
// objects without a check. The one instance and its skeleton are reused by every iteration, and
// only frame() is inside the timed loop.
constexpr int kBones = 40;
constexpr int kColumns = 50;
constexpr int kRows = 100; // 50 x 100 = 5,000 vertices
constexpr uint32_t kAnimMs = 2000;

// A chain of 40 bones up a 1 x 2 sheet; every vertex weighted by the four bones nearest its
// row.
tools::BonedModelFile character()
{
    tools::BonedModelFile model;
    model.bones.resize(kBones);
    for (int b = 0; b < kBones; ++b)
    {
        model.bones[b].name = "bone" + std::to_string(b);
        model.bones[b].parent = b - 1;
        // Positions are offsets from the parent: the root sits at the sheet's lower edge and each
        // further bone 2 / 40 = 0.05 above the last, so bone 39 ends at -1 + 39 * 0.05 = 0.95.
        model.bones[b].position[1] = b == 0 ? -1.0f : 2.0f / kBones;
    }
    tools::BonedModelSection section;
    section.shaderName = "skin";
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
        {
            tools::BonedModelVertex v;
            v.position[0] = -0.5f + static_cast<float>(c) / (kColumns - 1);
            v.position[1] = -1.0f + 2.0f * static_cast<float>(r) / (kRows - 1);
            v.position[2] = 0.5f;
            v.normal[2] = -1.0f;
            // The clamp leaves room for four bones from first on: row 50 gives 20 and uses bones
            // 20 to 23, while row 99 would give 39 and is held to 36, using 36 to 39.
            const int first = std::min(r * kBones / kRows, kBones - 4);
            // The weights add up to 1, so blending the four bones does not scale the vertex.
            const float weights[4] = {0.4f, 0.3f, 0.2f, 0.1f};
            for (int i = 0; i < 4; ++i)
            {
                v.bones[i] = static_cast<uint8_t>(first + i);
                v.weights[i] = weights[i];
            }
            section.vertices.push_back(v);
        }
    for (int r = 0; r + 1 < kRows; ++r)
        for (int c = 0; c + 1 < kColumns; ++c)
        {
            // The highest index is 99 * 50 + 49 = 4999; a larger grid has to stay within 65,536
            // vertices for the 16-bit cast to hold.
            const auto at = [](int row, int column)
            { return static_cast<uint16_t>(row * kColumns + column); };
            section.triangles.push_back({at(r, c), at(r + 1, c), at(r, c + 1)});
            section.triangles.push_back({at(r, c + 1), at(r + 1, c), at(r + 1, c + 1)});
        }
    model.sections.push_back(section);
    return model;
}

// Every bone sways about z over two seconds.
tools::AnimFile sway()
{
    tools::AnimFile anim;
    anim.endTime = kAnimMs;
    for (int b = 0; b < kBones; ++b)
    {
        std::vector<tools::AnimKey> keys;
        // The end time is included, giving nine keys from 0 to 2000, so the whole span of the
        // animation lies between keys.
        for (uint32_t t = 0; t <= kAnimMs; t += 250)
        {
            tools::AnimKey key;
            key.time = t;
            // The same offsets as in character(), so the animation keeps the bones' spacing and
            // only turns them.
            key.position[1] = b == 0 ? -1.0f : 2.0f / kBones;
            // At 2000 ms the sine's argument is 6.28, almost a full turn, so the last pose nearly
            // meets the first and the wrap in frame() causes no visible jump.
            const float angle = 0.05f * std::sin(static_cast<float>(t) * 0.00314f);
            // A unit quaternion about z, which takes the sine and cosine of half the angle.
            key.rotation[2] = std::sin(angle * 0.5f);
            key.rotation[3] = std::cos(angle * 0.5f);
            keys.push_back(key);
        }
        anim.tracks.push_back(keys);
    }
    return anim;
}

// Owns the renderer, the animation and the mesh instance for one run. m_renderer is declared
// first, so it is constructed before the rest and destroyed after them.
class CharacterFrame
{
public:
    CharacterFrame() : m_renderer(1, 1)
    {
        RcRenderer::instance()->setShowFrameRate(0);

        tools::TgaFile skin;
        skin.width = skin.height = 2;
        skin.descriptor = 0x28;
        for (int i = 0; i < 4; ++i)
            skin.pixelData += std::string("\x80\xA0\xC0\xFF", 4);
        BenchRenderer::writeFile("Models/skin.tga", tools::writeTga(skin));
        BenchRenderer::writeFile(
            "Models/character.shader",
            tools::writeShaderScript({{"skin", {}, {{{"map models/skin.tga"}}}}}));
        BenchRenderer::writeFile("Models/character.model", tools::writeBonedModel(character()));
        tools::BonedModelScript script;
        script.models = {"Models/character.model"};
        script.shader = "Models/character.shader";
        BenchRenderer::writeFile("Scripts/BonedModels/character.bonedmodel",
                                 tools::writeBonedModelScript(script));
        BenchRenderer::writeFile("Anims/sway.anim", tools::writeAnim(sway()));

        BcResourceManager::instance()->pushLevel();
        // The request gets the address of m_mesh, which is still null here; the pointer is looked
        // at only after loadRequested(). The script is named without its extension.
        GsBonedMeshRequest::create()->set(&m_mesh, "Scripts/BonedModels/character");
        BcResourceManager::instance()->loadRequested();
        m_animLoaded = m_anim.read("Anims/sway.anim");
        // If the mesh did not load, m_instance stays empty and ready() reports it.
        if (m_mesh)
            m_instance.reset(m_mesh->createInstance(RcResourcePointer()));
    }

    ~CharacterFrame()
    {
        // The instance was made from the mesh, so it goes before the resource manager that loaded
        // the mesh.
        m_instance.reset();
        BcResourceManager::destroyInstance();
        GsProximitySet::destroyInstance();
    }

    bool ready() const
    {
        // The order matters: m_instance is set only when m_mesh is, so testing it first guards the
        // two uses of m_mesh after it.
        return m_animLoaded && m_instance && m_mesh->skinnedModelCount() == 1 &&
               m_mesh->templateSkeleton().boneCount() == kBones;
    }
    uint32_t vertices() const { return m_mesh->skinnedModel(0)->vertexCount(); }

    void frame()
    {
        // Time moves 16 ms a frame and wraps past the end: frame 125 samples exactly 2000, and
        // frame 126 reaches 2016 and becomes 16.
        m_time += 16.0f;
        if (m_time > static_cast<float>(kAnimMs))
            m_time -= static_cast<float>(kAnimMs);
        RcRenderer* renderer = RcRenderer::instance();
        renderer->beginFrame();
        // The pose has to be in the skeleton before update(), and update() has to run before
        // render(), or the instance would be drawn from the previous frame's matrices.
        m_anim.samplePose(m_instance->skeleton(), m_time, 1.0f);
        m_instance->skeleton().update();
        m_instance->setTransform(BcMatrix4::identity());
        m_instance->render();
        renderer->endFrame();
    }

    int32_t skinnedDraws() const { return RcRenderer::instance()->frameStatistics().skinnedDraws; }

private:
    BenchRenderer m_renderer;
    // Filled in by the request and never deleted here.
    GsBonedMesh* m_mesh = nullptr;
    GsAnim m_anim;
    bool m_animLoaded = false;
    std::unique_ptr<GsBonedMeshInstance> m_instance;
    float m_time = 0.0f;
};

void BM_BonedCharacterFrame(benchmark::State& state)
{
    CharacterFrame frame;
    // Returning here also keeps vertices() below from using a null mesh.
    if (!frame.ready())
    {
        state.SkipWithError("the character could not be loaded");
        return;
    }
    for (auto _ : state)
        frame.frame();
    // Guards against reporting a time for frames in which no skinned model was drawn.
    if (frame.skinnedDraws() <= 0)
        state.SkipWithError("nothing was drawn");
    state.counters["vertices"] = frame.vertices();
    state.counters["skinnedDraws"] = frame.skinnedDraws();
}
BENCHMARK(BM_BonedCharacterFrame)->Unit(benchmark::kMillisecond);

} // namespace

// The shader manager's once-a-frame update: every listed shader brings its deformation and
// its layers to the frame's time (animation frame, colours, texture matrix, fade).
#include "base/BcLog.h"
#include "render/RcShader.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "render/RcTextureManager.h"
#include "tools/ShaderScriptWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{

// 500 shaders of two animated layers each, read from a script in a scratch folder.
class ShaderScene
{
public:
    // Serves both as the number written to the script and as the count that the benchmark expects
    // back from the loader.
    static constexpr int kShaders = 500;

    ShaderScene()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zezov-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer of the
        // string, which then holds the real folder name.
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_folder = pattern;
        std::vector<tools::ShaderText> shaders;
        for (int i = 0; i < kShaders; ++i)
        {
            // The maps name $target entries instead of image files, so the scratch folder holds
            // nothing but the script.
            tools::ShaderLayerText scrolling{{"map $target0", "scrollu sin 0 0.5 0 0.25",
                                              "rotate inc 0 360 0 0.1",
                                              "rgbgen alpha sin 0.5 0.5 0 1"}};
            tools::ShaderLayerText flipbook{{"animmap 8", "{", "$target1", "$target2", "$target3",
                                             "$target4", "}", "blendfunc add",
                                             "scalev triangle 1 0.25 0 2", "rgbgen red square"}};
            shaders.push_back({"shader" + std::to_string(i), {}, {scrolling, flipbook}});
        }
        const std::string path = m_folder + "/bench.shader";
        if (std::FILE* file = std::fopen(path.c_str(), "wb"))
        {
            const std::string text = tools::writeShaderScript(shaders);
            std::fwrite(text.data(), 1, text.size(), file);
            std::fclose(file);
        }
        // The reader logs every shader it parses.
        setLogSuppressed(1);
        // Logging stays suppressed beyond this load, through the timed updates, until the
        // destructor turns it back on.
        RcShaderManager::instance()->find(path.c_str(), m_group);
        // Half the shaders run a pulsing fade on their first layer.
        for (int i = 0; i < kShaders; i += 2)
            m_group->shaderAt(static_cast<uint32_t>(i))
                ->defaultLayerContext()
                .playAnimation(0, 3, 0.0f, 1.0f, 2.0f);
    }
    // The group reference is dropped before the shader manager is destroyed, and the texture
    // manager goes after both. The error_code overload keeps a failed folder removal from throwing
    // out of the destructor.
    ~ShaderScene()
    {
        m_group.assign(nullptr);
        RcShaderManager::destroyInstance();
        setLogSuppressed(0);
        RcTextureManager::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // A null group counts as 0, which the benchmark's comparison with kShaders rejects.
    uint32_t shaderCount() const { return m_group ? m_group->shaderCount() : 0; }

private:
    std::string m_folder;
    RcResourcePointer m_group;
};

void BM_ShaderManagerUpdate(benchmark::State& state)
{
    ShaderScene scene;
    if (scene.shaderCount() != ShaderScene::kShaders)
    {
        state.SkipWithError("the shader script did not load");
        return;
    }
    RcShaderManager* manager = RcShaderManager::instance();
    float time = 0.0f;
    for (auto _ : state)
    {
        // Each update gets a later time, a sixtieth of a second on, so the waves and animations
        // are evaluated at new points instead of repeating one.
        time += 1.0f / 60.0f;
        manager->update(time);
        // Makes the compiler treat memory as observed, so writes made by the update cannot be
        // dropped as unused.
        benchmark::ClobberMemory();
    }
    state.counters["shaders"] = static_cast<double>(manager->shaders().count());
    // Two layers per shader make 1,000 layers an iteration; kIsRate divides the total by the
    // elapsed time.
    state.counters["layers/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * ShaderScene::kShaders * 2,
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShaderManagerUpdate)->Unit(benchmark::kMillisecond);

} // namespace

#include "base/BcGraphFactory.h"
#include "render/RcShader.h"
#include "render/RcShaderConfig.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "render/RcTextureManager.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzResets.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/CraftedLevels.h"
#include "tools/ShaderScriptWriter.h"
#include "tools/TgaWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

// Arbitrary ".shader" scripts through the shader manager: the group is read, every shader's
// layers are animated at a few times (also through a copied context with fades running),
// and everything is released again. No shader keeps more layers than a shader may have; the
// corpus starts from one with many more.
//
// The bytes up to the first zero are the script, written as they are except that 0xFF
// followed by a byte n stands for the word kWords[n % count] with a blank after it. The
// bytes after the zero are the picture "image.tga" that maps may name.

namespace
{

const char* const kWords[] = {
    "{", "}", "\n", "layer", "cull", "fog", "pause", "sort", "deformvertexes", "zbias",
    "properties", "autosprite", "autosprite2", "move", "scale", "wave", "none", "disable",
    "enable", "back", "front", "map", "animmap", "nomipmaps", "clamp", "texorigin", "prelit",
    "rgbgen", "identity", "red", "alpha", "scrollu", "scrollv", "rotate", "scaleu", "scalev",
    "turb", "blendfunc", "add", "filter", "blend", "subtract", "one", "zero", "src_alpha",
    "depthwrite", "depthfunc", "equal", "alphafunc", "ge128", "tcgen", "axismap", "env",
    "tcwibble", "tcuwibble", "tcvwibble", "light", "Render", "off", "$lightmap", "$target3",
    "image.tga", "sin", "inc", "const", "square", "graph", "xy", "glass", "sky", "0", "0.5",
    "-1", "1e30", "nan", "2", "x", "u", "true", "#include", "##",
};

std::vector<std::string> seeds()
{
    using tools::ShaderText;
    return {
        tools::writeShaderScript(
            {{"a", {"sort sky", "cull back", "deformvertexes wave 0.5 sin 0 1 0 1", "properties",
                    "{", "glass 1", "}"},
              {{{"map image.tga", "blendfunc blend", "rotate sin 0 90 0 1", "texorigin 0 0"}},
               {{"animmap 3", "{", "$target0", "image.tga", "}", "rgbgen alpha sin 0.5 0.5 0 1",
                 "turb sin 0 1 0 2", "tcgen axismap y 1 2"},
                true}}},
             {"b", {"zbias", "pause false"}, {{{"map $lightmap"}}}}},
            "graph ramp\n{\nxy 0 0\nxy 1 4\n}\n"),
        "s\n{\n{\nscrollu ramp\ndepthfunc equal\nalphafunc ge128\nRender off\n}\n}\ns\n",
        tools::craftedManyLayersShader(3 * RcShader::kMaxLayers, "image.tga") +
            std::string(1, '\0') + tools::craftedShaderPicture(),
    };
}

void animate(RcShaderGroup& group)
{
    const float times[] = {0.0f, 0.3f, -2.5f, 1e9f};
    for (uint32_t i = 0; i < group.shaderCount(); ++i)
    {
        RcShader* shader = group.shaderAt(i);
        if (shader->layerCount() > RcShader::kMaxLayers)
            std::abort();
        RcLayerContext copy(shader->defaultLayerContext());
        copy.playAnimation(-1, static_cast<int32_t>(i % 5), 0.0f, 1.0f, i % 2 ? 1.0f : 0.0f);
        for (float t : times)
        {
            RcShaderManager::instance()->update(t);
            shader->updateLayers(t, &copy);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, seeds());
    enterFuzzScratchFolder(argc, argv);
    std::filesystem::create_directories("configure");
    writeFuzzFile("configure/shader.cfg",
                  tools::writeShaderConfig({{"glass", "opaque"}, {{"sky", 5}}, {}}));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t textSize = split ? static_cast<size_t>(split - data) : size;
    writeFuzzFile("test.shader", expandFuzzWords(data, textSize, kWords));
    writeFuzzFile("image.tga",
                  split ? std::string(reinterpret_cast<const char*>(split + 1), size - textSize - 1)
                        : std::string());
    {
        RcResourcePointer group;
        RcShaderManager::instance()->find("test.shader", group);
        animate(*group);
    }
    resetFuzzRenderManagers();
    std::remove("error.log");
    return 0;
}

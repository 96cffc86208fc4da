#include "base/BcGraphFactory.h"
#include "render/RcShader.h"
#include "render/RcShaderConfig.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "render/RcTextureManager.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/ShaderScriptWriter.h"
#include "tools/TgaWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

// Arbitrary ".shader" scripts through the shader manager: the group is read, every shader's
// layers are animated at a few times (also through a copied context with fades running),
// and everything is released again.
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

void writeFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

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
    };
}

void seedCorpus(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        std::error_code error;
        if (argv[i][0] == '-' || !std::filesystem::is_directory(argv[i], error))
            continue;
        const std::vector<std::string> texts = seeds();
        for (size_t k = 0; k < texts.size(); ++k)
        {
            const std::string path = std::string(argv[i]) + "/seed-" + std::to_string(k);
            if (!std::filesystem::exists(path, error))
                writeFile(path, texts[k]);
        }
    }
}

std::string expandWords(const uint8_t* data, size_t size)
{
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0xFF && i + 1 < size)
        {
            text += kWords[data[++i] % std::size(kWords)];
            text += ' ';
        }
        else
            text += static_cast<char>(data[i]);
    }
    return text;
}

void animate(RcShaderGroup& group)
{
    const float times[] = {0.0f, 0.3f, -2.5f, 1e9f};
    for (uint32_t i = 0; i < group.shaderCount(); ++i)
    {
        RcShader* shader = group.shaderAt(i);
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
    seedCorpus(*argc, *argv);
    enterFuzzScratchFolder(argc, argv);
    std::filesystem::create_directories("configure");
    writeFile("configure/shader.cfg",
              tools::writeShaderConfig({{"glass", "opaque"}, {{"sky", 5}}, {}}));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t textSize = split ? static_cast<size_t>(split - data) : size;
    writeFile("test.shader", expandWords(data, textSize));
    writeFile("image.tga",
              split ? std::string(reinterpret_cast<const char*>(split + 1), size - textSize - 1)
                    : std::string());
    {
        RcResourcePointer group;
        RcShaderManager::instance()->find("test.shader", group);
        animate(*group);
    }
    RcShaderManager::destroyInstance();
    RcTextureManager::destroyInstance();
    RcShaderConfig::destroyInstance();
    BcGraphFactory::destroyInstance();
    std::remove("error.log");
    return 0;
}

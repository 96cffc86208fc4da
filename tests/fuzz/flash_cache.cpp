#include "base/BcFrameClock.h"
#include "base/BcGraphFactory.h"
#include "render/RcShaderConfig.h"
#include "render/RcShaderManager.h"
#include "render/RcTextureManager.h"
#include "scene/GsFlashMovie.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/FlashWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// Arbitrary bytes as "Cache/flash_input.flc": counts past the end, commands with too few
// values, texture numbers outside the shader file (which holds two textures) and times in any
// order must give an empty or a cut-down movie, never a read out of bounds. An accepted movie
// is played through its labels, held, moved and drawn (without a device nothing reaches the
// screen, but every frame is applied).

namespace
{

void writeFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

tools::FlashMovieText seedMovie()
{
    using namespace tools;
    FlashMovieText movie;
    movie.textures = {{"a", {}, {{{"map a.tga"}, false}}}, {"b", {}, {{{"map b.tga"}, false}}}};
    movie.labels = {{"menu", 100}, {"menu_loop", 300}, {"MENU", 65535}};
    movie.frames = {
        {0, {flashSetTexture(1), flashRectangle(-1, 1, 1, -1), flashColourMult(1, 0.5f, 0, 1)}},
        {100, {flashSetTexture(2), flashRectangle(0, 0, 1, -1), flashSetTexture(1)}},
        {300, {flashSetTexture(2), flashCoords(0, 0, 1, 0, 0, -1, 1, -1), flashEnd()}},
    };
    return movie;
}

void seedCorpus(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        std::error_code error;
        if (argv[i][0] == '-' || !std::filesystem::is_directory(argv[i], error))
            continue;
        const std::string path = std::string(argv[i]) + "/seed-valid";
        if (!std::filesystem::exists(path, error))
            writeFile(path, tools::writeFlashCache(seedMovie()));
    }
}

void play(GsFlashMovie& movie)
{
    movie.playLabels("menu", "menu_loop");
    movie.gotoLabel("MENU");
    movie.startPlaying();
    for (int i = 0; i < 12; ++i)
    {
        BcFrameClock::instance()->step();
        movie.draw();
        if (i == 5)
            movie.held = 0;
        if (i == 7)
            movie.setPosition(0.5f, -0.5f, 0.1f);
    }
    movie.setFrame(200);
    movie.setPosition(0, 0, 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedCorpus(*argc, *argv);
    enterFuzzScratchFolder(argc, argv);
    std::filesystem::create_directories("Cache");
    std::filesystem::create_directories("Shaders/Flash");
    writeFile("Shaders/Flash/input.shader", tools::writeFlashShader(seedMovie()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFile("Cache/flash_input.flc", std::string(reinterpret_cast<const char*>(data), size));
    {
        GsFlashMovie movie("input");
        play(movie);
    }
    RcShaderManager::destroyInstance();
    RcTextureManager::destroyInstance();
    RcShaderConfig::destroyInstance();
    BcGraphFactory::destroyInstance();
    std::remove("error.log");
    return 0;
}

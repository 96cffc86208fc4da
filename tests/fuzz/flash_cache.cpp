#include "base/BcFrameClock.h"
#include "base/BcGraphFactory.h"
#include "render/RcShaderConfig.h"
#include "render/RcShaderManager.h"
#include "render/RcTextureManager.h"
#include "scene/GsFlashMovie.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzResets.h"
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
    seedFuzzCorpus(*argc, *argv, tools::writeFlashCache(seedMovie()));
    enterFuzzScratchFolder(argc, argv);
    std::filesystem::create_directories("Cache");
    std::filesystem::create_directories("Shaders/Flash");
    writeFuzzFile("Shaders/Flash/input.shader", tools::writeFlashShader(seedMovie()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFuzzFile("Cache/flash_input.flc", data, size);
    {
        GsFlashMovie movie("input");
        play(movie);
    }
    resetFuzzRenderManagers();
    std::remove("error.log");
    return 0;
}

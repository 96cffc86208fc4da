#include "base/BcDisplaySystem.h"
#include "platform/OsCore.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/CraftedLevels.h"
#include "tools/content/ContentSettings.h"
#include "world/GsGameSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Arbitrary "Game.ini" files read by the engine core's window size, the display front's
// settings and the game settings with their key bindings. The corpus starts from the
// generated file, from it including itself twice and from it with an alias that doubles its
// lines each round.

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const std::string shipped = content::ContentSettings::gameIni();
    seedFuzzCorpus(*argc, *argv,
                   {shipped, tools::craftedIncludeTreeIni(shipped),
                    tools::craftedDoublingAliasText(shipped, 100)});
    const std::string folder = makeFuzzScratchFolder("game-ini");
    if (chdir(folder.c_str()) != 0)
        std::abort();
    // Keep the logged lines off the fuzzer's output.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    const GsGameSettings game("", "Game.ini");
    if (game.playSound != 0 && game.playSound != 1)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen("Game.ini", "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    int32_t width = OsCore::kDefaultWidth;
    int32_t height = OsCore::kDefaultHeight;
    OsCore::instance()->readScreenSize(width, height);
    if (width <= 0 || height <= 0)
        std::abort();
    const BcDisplaySystem::Settings settings = BcDisplaySystem::readSettings();
    if (settings.pal != 0 && settings.pal != 1)
        std::abort();
    const GsGameSettings game("", "Game.ini");
    if (game.playSound != 0 && game.playSound != 1)
        std::abort();
    return 0;
}

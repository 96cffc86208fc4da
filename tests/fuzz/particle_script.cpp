#include "base/BcGraphFactory.h"
#include "base/BcResourceManager.h"
#include "models/GsParticleGroupList.h"
#include "models/GsParticleGroupManager.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/ParticleScriptWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

// Arbitrary particle scripts through the group manager: the group is read, its emitters are
// looked up through a list, and everything is released again.
//
// The bytes are the script, written as they are except that 0xFF followed by a byte n stands
// for the word kWords[n % count] with a blank after it.

namespace
{

const char* const kWords[] = {
    "{", "}", "\n", "emitter", "particle", "sprite", "chain", "mesh", "linesprite",
    "emitparticle", "collidesound", "wobblescreen", "impactmark", "light", "graph", "xy",
    "domain", "ellipse", "xextent", "emitrate", "semaphore", "rate", "alpha", "initialparticle",
    "attachment", "collide", "attachtoemitter", "true", "value", "lifelinked", "initonce",
    "starttime", "world", "random", "vertexcolour", "red", "scale", "sin", "const", "0", "16",
    "17", "-1", "1e30", "nan", "e", "p", "s", "trackemitter", "strength", "file", "sound",
};

void writeFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void seedCorpus(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        std::error_code error;
        if (argv[i][0] == '-' || !std::filesystem::is_directory(argv[i], error))
            continue;
        const std::string path = std::string(argv[i]) + "/seed-0";
        if (!std::filesystem::exists(path, error))
            writeFile(path, tools::writeFullParticleScript("none.audio", "clink"));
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedCorpus(*argc, *argv);
    enterFuzzScratchFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFile("test.ps", expandWords(data, size));
    {
        GsParticleGroupList list;
        GsParticleGroupManager::instance()->load("test.ps", list);
        list.findEmitter("e");
        GsParticleGroupManager::instance()->clear();
    }
    GsParticleGroupManager::destroyInstance();
    BcGraphFactory::destroyInstance();
    // Element blocks request their bitmaps and models; the requests go unrun.
    BcResourceManager::destroyInstance();
    std::remove("error.log");
    return 0;
}

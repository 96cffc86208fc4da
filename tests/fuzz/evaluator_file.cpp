#include "base/BcEvaluatorLibrary.h"
#include "base/BcEvaluatorOwnerGroup.h"
#include "base/BcGraphFactory.h"
#include "base/BcTokeniser.h"
#include "base/BcVenueBudget.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/TgaWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

// Arbitrary ".evaluator" files through the real loader: value evaluators, graphs, combined
// graphs, sequences and displacement maps, then every loaded object evaluated and every map
// updated at a few times, as a level and the display front would. The file draws its maps'
// cells from a venue budget of the game's limits, as a level's evaluator file does.
//
// The bytes up to the first zero are the ".evaluator" file, written as they are except that
// 0xFF followed by a byte n stands for the word kWords[n % count] with a blank after it: the
// fuzzer reaches the keywords of the format at once instead of guessing them letter by
// letter. The bytes after the zero are a picture file, which "create image #image" reads.

namespace
{

std::string g_folder;

const char* const kWords[] = {
    "displacementmap",
    "graph",
    "combigraph",
    "graphsequence",
    "value",
    "{",
    "}",
    "\n",
    "xy",
    "interpolate",
    "step",
    "add",
    "multiply",
    "graph1",
    "graph2",
    "clampmin",
    "clampmax",
    "timewrap",
    "create",
    "noise",
    "data",
    "image",
    "manip",
    "range",
    "overflow",
    "clamp",
    "wrap",
    "bounce",
    "sin",
    "random",
    "const",
    "inc",
    "rawnoise",
    "cuberoot",
    "sqrt",
    "tan",
    "triangle",
    "x*x*x",
    "red",
    "alpha",
    "0.5",
    "-1",
    "1e30",
    "nan",
    "2147483647",
    "#alias",
    "##",
    "\\\n",
    "#image",
};

// Well-formed files, written into the corpus folder where they are missing, so that a short
// run starts from every kind of entry.
const char* const kSeeds[] = {
    "pulse\n{\nvalue sin 1 2 0.25 3\n}\n"
    "graph ramp\n{\nstep\nxy 0 0\nxy 1 4\nxy 2 8\n}\n"
    "combigraph mix\n{\nmultiply\ngraph1 ramp 0 1\ngraph2 random\nclampmin -1\n"
    "clampmax 5\ntimewrap 2\n}\n"
    "graphsequence steps\n{\ngraph 1 const 5\ngraph .5 mix 0 1 0 2\n}\n"
    "mixed\n{\nvalue steps\n}\n",
    "displacementmap water\n{\ncreate noise 16 8 2 0.5 300\nmanip sin 0 100\n"
    "range -100 100\noverflow wrap\n}\n",
    "displacementmap tiles\n{\ncreate data 3 2\n{\n1 2 3\n-4 5 600\n}\n"
    "manip inc 0 50\noverflow bounce\n}\n",
};

// An evaluator file that reads a 2 x 2 picture, then the picture after the zero byte.
std::string imageSeed()
{
    tools::TgaFile picture;
    picture.width = 2;
    picture.height = 2;
    picture.descriptor = 0x28;
    picture.pixelData = "ABCDEFGHIJKLMNOP";
    return std::string("displacementmap pic\n{\ncreate image #image alpha\nmanip sin 0 9\n}\n") +
           '\0' + tools::writeTga(picture);
}

std::vector<std::string> seeds()
{
    std::vector<std::string> seeds(std::begin(kSeeds), std::end(kSeeds));
    seeds.push_back(imageSeed());
    return seeds;
}

void exercise(BcEvaluatorOwnerGroup& group)
{
    const float times[] = {0.0f, 0.5f, 1.0f, -3.25f, 1e9f};
    for (float t : times)
    {
        for (const BcRefPointer<BcValueEvaluator>& evaluator : group.evaluators())
        {
            evaluator->evaluateIfChanged(t);
            BcEvaluatorLibrary::instance()->find(evaluator->name());
        }
        for (const BcRefPointer<BcGraphBase>& graph : group.graphs())
            graph->evaluate(t);
        BcGraphFactory::instance()->updateDisplacementMaps(t);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, seeds());
    g_folder = makeFuzzScratchFolder("evaluator");
    addDirectoryAlias("#image", (g_folder + "/image.tga").c_str());
    // Keep the logged errors off the fuzzer's output.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t textSize = split ? static_cast<size_t>(split - data) : size;
    writeFuzzFile(g_folder + "/level.evaluator", expandFuzzWords(data, textSize, kWords));
    writeFuzzFile(g_folder + "/image.tga",
                  split ? std::string(reinterpret_cast<const char*>(split + 1), size - textSize - 1)
                        : std::string());
    {
        BcEvaluatorOwnerGroup group;
        BcVenueBudget budget;
        BcEvaluatorLibrary::instance()->load((g_folder + "/level.evaluator").c_str(), group,
                                             &budget);
        exercise(group);
        BcEvaluatorLibrary::instance()->clear();
        group.releaseEvaluators();
    }
    BcGraphFactory::destroyInstance();
    std::remove("error.log");
    return 0;
}

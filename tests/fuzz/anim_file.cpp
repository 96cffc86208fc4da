#include "models/GsAnim.h"
#include "models/GsSkeleton.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/AnimWriter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// Arbitrary bytes as a ".anim" file: counts, key times and numbers that lie must be refused,
// never read out of bounds. An accepted anim poses skeletons with fewer and more bones than
// it has tracks (up to kMostBones), at times inside, outside and across its range, and answers
// root motion.

namespace
{

// A valid anim of three tracks, so that a short run starts past the header.
std::string seed()
{
    tools::AnimFile anim;
    anim.endTime = 1000;
    for (int b = 0; b < 3; ++b)
    {
        tools::AnimKey first;
        tools::AnimKey middle;
        middle.time = 400;
        middle.position[0] = 2.0f;
        middle.rotation[2] = 1.0f;
        tools::AnimKey last;
        last.time = 1000;
        last.position[2] = 5.0f;
        anim.tracks.push_back({first, middle, last});
    }
    return tools::writeAnim(anim);
}

constexpr uint32_t kMostBones = 1024;

void exercise(GsAnim& anim)
{
    const float times[] = {0.0f,      1.0f,  anim.duration(), anim.duration() * 0.5f,
                           -250.0f,   1e9f,  -1e9f,           NAN,
                           INFINITY,  333.3f};
    // Skeletons past kMostBones only repeat the same work on more bones: a file of tens of
    // thousands of tracks would spend seconds there.
    const uint32_t tracks = std::min(anim.trackCount(), kMostBones);
    for (uint32_t bones : {0u, 1u, tracks, tracks + 2})
    {
        GsSkeleton skeleton(bones);
        for (uint32_t i = 1; i < bones; ++i)
            skeleton.bone(i).setParentIndex(static_cast<int32_t>(i) - 1);
        for (float t : times)
        {
            anim.samplePose(skeleton, t, 1.0f);
            anim.samplePose(skeleton, t, 0.5f);
            skeleton.update();
        }
    }
    anim.setLockedAxes(7);
    GsSkeleton skeleton(1);
    for (float t : times)
    {
        anim.rootOffset(&skeleton, 0, t, 0.5f);
        anim.remainingRootOffset(&skeleton, 0, t, 1.0f);
        anim.rootDelta(&skeleton, 0, t, times[0], 1.0f);
        anim.rootDelta(&skeleton, 0, times[0], t, 0.25f);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, seed());
    enterFuzzScratchFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFuzzFile("input.anim", data, size);
    GsAnim anim;
    if (anim.read("input.anim"))
        exercise(anim);
    std::remove("error.log");
    return 0;
}

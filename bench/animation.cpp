// One character's animation frame: a 40-bone skeleton (a spine with three limbs) posed from
// an animation of 40 tracks of 60 keys read from a written file, a second animation blended
// in at half weight, and the skeleton's matrices brought up to date.
#include "models/GsAnim.h"
#include "models/GsSkeleton.h"
#include "tools/AnimWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

constexpr int kBones = 40;
constexpr int kKeys = 60;
constexpr uint32_t kEndTime = 2000;

// 40 tracks of 60 keys, each bone turning and moving a little differently.
tools::AnimFile makeAnim()
{
    tools::AnimFile anim;
    anim.endTime = kEndTime;
    for (int b = 0; b < kBones; ++b)
    {
        std::vector<tools::AnimKey> keys;
        for (int k = 0; k < kKeys; ++k)
        {
            tools::AnimKey key;
            key.time = static_cast<uint32_t>(k) * kEndTime / (kKeys - 1);
            const float phase = 0.3f * static_cast<float>(b) + 0.2f * static_cast<float>(k);
            key.position[0] = 1.0f + 0.1f * std::sin(phase);
            key.position[1] = 0.1f * std::cos(phase);
            key.position[2] = 0.05f * static_cast<float>(b % 3);
            key.rotation[0] = 0.3f * std::sin(phase);
            key.rotation[1] = 0.2f * std::cos(phase * 1.3f);
            key.rotation[2] = 0.1f;
            key.rotation[3] = 1.0f;
            keys.push_back(key);
        }
        anim.tracks.push_back(keys);
    }
    return anim;
}

// The anim read from a written file, as a game loads it; the scratch file is removed at once.
void loadAnim(GsAnim& anim)
{
    char pattern[] = "/tmp/zezov-bench-animation-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    const std::string path = std::string(pattern) + "/pose.anim";
    const std::string bytes = tools::writeAnim(makeAnim());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    const bool read = anim.read(path.c_str());
    std::filesystem::remove_all(pattern);
    if (!read)
        std::abort();
}

// A spine of ten bones with three limbs of ten hanging from it, parents first.
void makeSkeleton(GsSkeleton& skeleton)
{
    skeleton.setBoneCount(kBones);
    for (int i = 1; i < kBones; ++i)
    {
        const int parent = i % 10 == 0 ? (i / 10) * 3 : i - 1;
        skeleton.bone(static_cast<uint32_t>(i)).setParentIndex(parent);
    }
    skeleton.update();
    skeleton.captureBindPose();
    skeleton.measureBoneLengths();
}

// One character's frame: its pose sampled at full weight, a second anim blended in at half
// weight, and the skeleton's matrices brought up to date.
void sampleAndUpdateSkeleton(benchmark::State& state)
{
    GsAnim anim;
    loadAnim(anim);
    GsSkeleton skeleton;
    makeSkeleton(skeleton);
    float time = 0.0f;
    for (auto _ : state)
    {
        anim.samplePose(skeleton, time, 1.0f);
        anim.samplePose(skeleton, time + 500.0f, 0.5f);
        skeleton.update();
        benchmark::DoNotOptimize(skeleton.bone(kBones - 1).skinMatrix());
        time += 16.7f;
        if (time > static_cast<float>(kEndTime))
            time -= static_cast<float>(kEndTime);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["bones"] = kBones;
}
BENCHMARK(sampleAndUpdateSkeleton);

} // namespace

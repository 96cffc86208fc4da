// zezov_crafted_levels <folder>: writes the crafted venue files of tools/CraftedLevels.h into
// the folder, each named for what it is, for the crafted-file stage of the test run to pass
// through the fuzz target of its kind (the extension: ".level", ".evaluator", ".anim", ".ps").
#include "tools/CraftedLevels.h"
#include "tools/CraftedParticleScripts.h"

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

struct CraftedFile
{
    const char* name;
    std::function<std::string()> bytes;
};

// Particle scripts standing in for the venue's stage haze, and venues of many emitter, lens
// flare and lightning records.
std::vector<CraftedFile> particleFiles()
{
    return {
        {"initial-two-million.ps", [] { return tools::craftedInitialParticlesScript(2000000); }},
        {"initial-twenty-thousand.ps",
         [] { return tools::craftedInitialParticlesScript(20000); }},
        {"rate-ten-million.ps", [] { return tools::craftedEmitRateScript("10000000"); }},
        {"rate-ten-thousand.ps", [] { return tools::craftedEmitRateScript("10000"); }},
        {"nested-four-deep.ps", [] { return tools::craftedNestedEmittersScript(4); }},
        {"nested-two-deep.ps", [] { return tools::craftedNestedEmittersScript(2); }},
        {"thin-time-slices.ps", tools::craftedThinTimeSliceScript},
        {"many-attachments.ps", [] { return tools::craftedManyAttachmentsScript(5000); }},
        {"many-haze-emitters.level", [] { return tools::craftedManyHazeEmittersLevel(670); }},
        {"many-lens-flares.level", [] { return tools::craftedManyLensflaresLevel(516); }},
        {"one-bolt-lightning.level", [] { return tools::craftedOneBoltLightningLevel(300); }}};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: zezov_crafted_levels <folder>\n");
        return 2;
    }
    std::vector<CraftedFile> files = {
        {"wide-cloth.level", tools::craftedWideClothLevel},
        {"many-zones.level", tools::craftedManyZonesLevel},
        {"long-pin-list.level", tools::craftedLongPinListLevel},
        {"cloth-obstructions.level", tools::craftedClothObstructionsLevel},
        {"far-posts.level", tools::craftedFarPostsLevel},
        {"ten-cloths.level", [] { return tools::craftedManyClothsLevel(10); }},
        {"forty-cloths.level", [] { return tools::craftedManyClothsLevel(40); }},
        {"overlapping-cloths.level", [] { return tools::craftedOverlappingClothsLevel(500); }},
        {"many-lightning.level", [] { return tools::craftedManyLightningLevel(100); }},
        {"many-blims.level", [] { return tools::craftedManyBlimsLevel(100); }},
        {"overlapping-blims.level", [] { return tools::craftedOverlappingBlimsLevel(2000); }},
        {"trophy-stands.level", [] { return tools::craftedTrophyStandsLevel(1000); }},
        {"ten-maps.evaluator", [] { return tools::craftedDisplacementMapsEvaluator(10); }},
        {"many-maps.evaluator", [] { return tools::craftedDisplacementMapsEvaluator(100); }},
        {"many-tracks.anim", tools::craftedManyTracksAnim},
        {"overlapping-pickups.level", tools::craftedOverlappingPickupsLevel},
        {"many-portals.level", tools::craftedManyPortalsLevel}};
    for (CraftedFile& file : particleFiles())
        files.push_back(std::move(file));
    int failed = 0;
    for (const auto& file : files)
    {
        const std::string path = std::string(argv[1]) + "/" + file.name;
        const std::string bytes = file.bytes();
        // A writer that made nothing leaves no empty file behind for the fuzz targets to pass.
        if (bytes.empty())
        {
            std::fprintf(stderr, "%s: its writer made no bytes; nothing written\n", file.name);
            failed = 1;
            continue;
        }
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out)
        {
            std::fprintf(stderr, "cannot open %s to write\n", path.c_str());
            failed = 1;
            continue;
        }
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        if (std::fclose(out) != 0 || !written)
        {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            failed = 1;
        }
    }
    return failed;
}

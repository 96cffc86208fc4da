// zezov_crafted_levels <folder>: writes the crafted venue files of tools/CraftedLevels.h into
// the folder, each named for what it is, for the crafted-file stage of the test run to pass
// through the fuzz target of its kind (the extension: ".level", ".evaluator", ".anim").
#include "tools/CraftedLevels.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        std::fputs("Usage: zezov_crafted_levels <folder>\n"
                   "Writes the crafted venue files (levels, evaluators and animations that ask a\n"
                   "loader for the most its caps allow) into the folder, which must exist, each\n"
                   "named for what it is; scripts/test.sh passes each through the fuzz target of\n"
                   "its kind. A folder whose name starts with '-' is given as ./-name.\n",
                   stdout);
        return 0;
    }
    // A mistyped option must not become a folder of crafted files.
    if (argc == 2 && argv[1][0] == '-')
    {
        std::fprintf(stderr,
                     "zezov_crafted_levels: unknown option \"%s\" (zezov_crafted_levels --help)\n",
                     argv[1]);
        return 2;
    }
    if (argc != 2)
    {
        std::fprintf(stderr,
                     "usage: zezov_crafted_levels <folder> (zezov_crafted_levels --help)\n");
        return 2;
    }
    const struct
    {
        const char* name;
        std::function<std::string()> bytes;
    } files[] = {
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

// zezov_crafted_levels <folder>: writes the crafted venue files of tools/CraftedLevels.h into
// the folder, for the level fuzz target to run one by one ("wide-cloth.level",
// "many-zones.level", "long-pin-list.level", "cloth-obstructions.level", "far-posts.level",
// "overlapping-pickups.level", "many-portals.level").
#include "tools/CraftedLevels.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: zezov_crafted_levels <folder>\n");
        return 2;
    }
    const struct
    {
        const char* name;
        std::string (*bytes)();
    } files[] = {{"wide-cloth.level", tools::craftedWideClothLevel},
                 {"many-zones.level", tools::craftedManyZonesLevel},
                 {"long-pin-list.level", tools::craftedLongPinListLevel},
                 {"cloth-obstructions.level", tools::craftedClothObstructionsLevel},
                 {"far-posts.level", tools::craftedFarPostsLevel},
                 {"overlapping-pickups.level", tools::craftedOverlappingPickupsLevel},
                 {"many-portals.level", tools::craftedManyPortalsLevel}};
    int failed = 0;
    for (const auto& file : files)
    {
        const std::string path = std::string(argv[1]) + "/" + file.name;
        const std::string bytes = file.bytes();
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
        {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            failed = 1;
        }
        if (out)
            std::fclose(out);
    }
    return failed;
}

// zezov_crafted_levels <folder> [<plain folder>]: writes the crafted files of
// tools/CraftedLevels.h into the folder, each named for what it is, for the crafted-file stage
// of the test run to pass through the fuzz target of its kind (the extension: ".level",
// ".evaluator", ".anim", ".ini", ".script", ".console", ".shader", ".ps"), and into the plain folder a
// plain file of each kind ("plain.level" and so on), to hold the crafted files' cost against.
// The ".shader" files are as the shader script's fuzz target reads them: the script, a zero
// byte, then the picture "image.tga" their maps name.
#include "tools/CraftedLevels.h"
#include "tools/CraftedParticleScripts.h"
#include "tools/content/ContentSettings.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

struct FileToWrite
{
    const char* name;
    std::function<std::string()> bytes;
};

// A shader script with the picture its maps name, as the shader fuzz target takes them.
std::string shaderWithPicture(const std::string& script)
{
    return script + std::string(1, '\0') + tools::craftedShaderPicture();
}

// The scripts of tools/CraftedLevels.h: an include tree, aliases that never settle, a
// console list and a shader of many layers.
std::vector<FileToWrite> craftedScripts()
{
    using content::ContentSettings;
    return {
        {"include-tree.ini",
         [] { return tools::craftedIncludeTreeIni(ContentSettings::gameIni()); }},
        {"doubling-aliases.ini",
         [] { return tools::craftedDoublingAliasText(ContentSettings::gameIni(), 5000); }},
        {"include-tree.script", tools::craftedSelfIncludeScript},
        {"doubling-aliases.script", [] { return tools::craftedDoublingAliasText("", 20000); }},
        {"console-list.console",
         [] { return tools::craftedDoublingAliasText(ContentSettings::consoleCommands(), 1000); }},
        {"many-layers.shader",
         [] { return shaderWithPicture(tools::craftedManyLayersShader(822, "image.tga")); }},
    };
}

// Particle scripts standing in for the venue's stage haze, and venues of many emitter, lens
// flare and lightning records.
std::vector<FileToWrite> particleFiles()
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

// One plain file of each kind.
std::vector<FileToWrite> plainFiles()
{
    using content::ContentSettings;
    return {
        {"plain.level", tools::plainVenueLevel},
        {"plain.evaluator", tools::plainDisplacementMapEvaluator},
        {"plain.anim", tools::plainAnim},
        {"plain.ini", [] { return std::string(ContentSettings::gameIni()); }},
        {"plain.script", [] { return std::string(ContentSettings::gameIni()); }},
        {"plain.console", [] { return std::string(ContentSettings::consoleCommands()); }},
        {"plain.shader",
         [] { return shaderWithPicture(tools::craftedManyLayersShader(1, "image.tga")); }},
        {"plain.ps", tools::craftedPlainHazeScript},
    };
}

// Writes each file into the folder; 0 when all were written.
int writeFiles(const std::string& folder, const std::vector<FileToWrite>& files)
{
    int failed = 0;
    for (const auto& file : files)
    {
        const std::string path = folder + "/" + file.name;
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

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        std::fputs("Usage: zezov_crafted_levels <folder> [<plain folder>]\n"
                   "Writes the crafted files (levels, evaluators, animations and scripts that ask a\n"
                   "reader for the most its caps allow) into the folder, which must exist, each\n"
                   "named for what it is, and a plain file of each kind into the plain folder;\n"
                   "scripts/test.sh passes each through the fuzz target of its kind. A folder\n"
                   "whose name starts with '-' is given as ./-name.\n",
                   stdout);
        return 0;
    }
    // A mistyped option must not become a folder of crafted files.
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-')
        {
            std::fprintf(stderr,
                         "zezov_crafted_levels: unknown option \"%s\" (zezov_crafted_levels "
                         "--help)\n",
                         argv[i]);
            return 2;
        }
    if (argc != 2 && argc != 3)
    {
        std::fprintf(stderr, "usage: zezov_crafted_levels <folder> [<plain folder>] "
                             "(zezov_crafted_levels --help)\n");
        return 2;
    }
    std::vector<FileToWrite> files = {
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
    for (FileToWrite& script : craftedScripts())
        files.push_back(std::move(script));
    for (FileToWrite& particles : particleFiles())
        files.push_back(std::move(particles));
    int failed = writeFiles(argv[1], files);
    if (argc == 3)
        failed |= writeFiles(argv[2], plainFiles());
    return failed;
}

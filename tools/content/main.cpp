// zezov_content <output folder>: writes the game's sample data set into the folder.
#include "tools/content/ContentGenerator.h"
#include "tools/content/ContentOutput.h"

#include <cstdio>
#include <cstring>

namespace
{

constexpr const char kUsage[] =
    "Usage: zezov_content <output folder>\n"
    "Writes the game's generated content (levels, models, sounds, texts and the default\n"
    "\"Game.ini\") into the folder, made when missing; a file of the same name there is\n"
    "replaced, other files stay. scripts/play.sh runs it into data/. A folder whose name\n"
    "starts with '-' is given as ./-name.\n";

} // namespace

// Refuses a bad command line before it creates the output, then runs the generator once. The exit
// status is 0 for help or a complete set, 1 when generation fails, 2 for wrong arguments.
int main(int argc, char** argv)
{
    // Must precede the dash test, which would reject both spellings as unknown options.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // A mistyped option must not become a folder full of content.
    if (argc == 2 && argv[1][0] == '-')
    {
        std::fprintf(stderr, "zezov_content: unknown option \"%s\" (zezov_content --help)\n",
                     argv[1]);
        return 2;
    }
    // argc counts the program name, so 2 means one argument. "-x out" gives 3 and ends here, not
    // at the option test.
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: zezov_content <output folder> (zezov_content --help)\n");
        return 2;
    }
    content::ContentOutput out(argv[1]);
    // On failure, nothing here removes files already written.
    if (!content::ContentGenerator::generate(out))
    {
        std::fprintf(stderr, "zezov_content: the data set is incomplete\n");
        return 1;
    }
    std::printf("zezov_content: %zu files written to %s\n", out.files().size(), argv[1]);
    return 0;
}

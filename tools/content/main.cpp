// zezov_content <output folder>: writes the game's sample data set into the folder.
#include "tools/content/ContentGenerator.h"
#include "tools/content/ContentOutput.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: zezov_content <output folder>\n");
        return 2;
    }
    content::ContentOutput out(argv[1]);
    if (!content::ContentGenerator::generate(out))
    {
        std::fprintf(stderr, "zezov_content: the data set is incomplete\n");
        return 1;
    }
    std::printf("zezov_content: %zu files written to %s\n", out.files().size(), argv[1]);
    return 0;
}

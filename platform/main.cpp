#include "game/match/QuickMatch.h"
#include "platform/OsMain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

bool helpRequested(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

void printUsage()
{
    std::fputs("Usage: zezov [--help]\n"
               "Arrowfield Masters Zezov, a darts game. Run it in the folder of the generated\n"
               "content (scripts/play.sh does): it reads \"Game.ini\" and writes \"error.log\"\n"
               "there. Other arguments change nothing. The engine's log goes to standard\n"
               "output; \"BcSuppressPrintf 1\" in Game.ini mutes most of it once the game has\n"
               "started, \"BcSuppressPrintf 0\" shows it all. ZEZOV_* environment variables\n"
               "choose the window, the sound and the pad and run scripted headless sessions;\n"
               "docs/headless.md lists them.\n",
               stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (helpRequested(argc, argv))
    {
        printUsage();
        return 0;
    }
    // A single match straight from the environment skips the menus (headless runs).
    QuickMatch::instance()->request(std::getenv(QuickMatch::kVariable));
    return winMain(argc, argv);
}

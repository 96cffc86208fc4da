#include "game/match/QuickMatch.h"
#include "platform/OsMain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

bool isHelp(const char* argument)
{
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

bool helpRequested(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (isHelp(argv[i]))
            return true;
    return false;
}

// The game takes no argument but --help: any other word (a mistyped option such as
// "--headles" passed on by scripts/play.sh) is said, so that it is not taken for one that
// worked. The game still starts.
void reportOtherArguments(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        std::fprintf(stderr,
                     "zezov: \"%s\" is not an argument the game takes (only --help); it changes "
                     "nothing.\n",
                     argv[i]);
}

void printUsage()
{
    std::fputs(
        "Usage: zezov [--help]\n"
        "Arrowfield Masters Zezov, a darts game. Run it in the folder of the generated\n"
        "content (scripts/play.sh does): it reads \"Game.ini\" and writes \"error.log\"\n"
        "there. Any other argument changes nothing and is said in one line. The engine's\n"
        "log goes to standard output; \"BcSuppressPrintf 1\" in Game.ini mutes most of it\n"
        "from the start, \"BcSuppressPrintf 0\" shows it all. ZEZOV_* environment variables\n"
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
    reportOtherArguments(argc, argv);
    // A single match straight from the environment skips the menus (headless runs).
    QuickMatch::instance()->request(std::getenv(QuickMatch::kVariable));
    return winMain(argc, argv);
}

#include "game/match/QuickMatch.h"
#include "platform/OsMain.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    // A single match straight from the environment skips the menus (headless runs).
    QuickMatch::instance()->request(std::getenv(QuickMatch::kVariable));
    return winMain(argc, argv);
}

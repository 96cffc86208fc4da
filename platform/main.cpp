#include "base/BcLog.h"

#include <cstdio>

int main()
{
    logMessage("Arrowfield Masters Zezov: the base library is built; the game itself is not "
               "built yet, so there is nothing to show.");
    return 0;
}

/*
 * Supplies an empty early start-up hook and writes the window caption into the caller's string.
 */
#include "game/frontend/ZezovGameHooks.h"

#include "base/BcString.h"

void gameEarlyInitialise() {}

BcString& productTitle(BcString& title)
{
    title.assign("Arrowfield Masters Zezov");
    return title;
}

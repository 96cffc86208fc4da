/*
 * Handles a tokenised "vis" console line: it sets the manager's debugDraw switch and returns 1 for
 * lines it accepts, 0 for others.
 */
#include "scene/GsVisCommand.h"

#include "base/BcString.h"
#include "scene/GsVisManager.h"

int32_t GsVisCommand::execute(BcConsole& /*console*/)
{
    if (tokenCount() == 0 || tokenText(0).compareNoCase("vis") != 0)
        return 0;
    if (tokenCount() == 1)
        return 1;
    if (tokenText(1).compareNoCase("show") != 0)
        return 0;
    if (tokenCount() < 3)
        return 1;
    GsVisManager::instance()->debugDraw = tokenText(2).compareNoCase("1") == 0 ? 1 : 0;
    return 1;
}

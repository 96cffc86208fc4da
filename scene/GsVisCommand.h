#pragma once

#include "base/BcConsoleCommand.h"

// The developer-console command "vis": "vis show 1" outlines the portals the walk passes
// through and the zone-tree boxes; "vis show" with anything else switches that off.
class GsVisCommand : public BcConsoleCommand
{
    BC_DECLARE_CLASS(GsVisCommand, BcConsoleCommand)

public:
    // 1 when the line was a "vis" command and was handled.
    int32_t execute(BcConsole& console) override;
};

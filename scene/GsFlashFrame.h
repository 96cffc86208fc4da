#pragma once

#include "scene/GsFlashCommand.h"

#include <cstdint>
#include <vector>

// A key frame of a panel movie: from its time on, its commands say what each shown element
// looks like.
struct GsFlashFrame
{
    uint32_t time = 0;         // milliseconds
    uint32_t elementCount = 0; // the frame's SetTexture commands: the elements it shows
    std::vector<GsFlashCommand> commands;
};

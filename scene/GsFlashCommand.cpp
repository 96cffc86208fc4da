/*
 * Tells how many values a command must carry before it can be played.
 */
#include "scene/GsFlashCommand.h"

uint32_t GsFlashCommand::valuesUsed(uint8_t type)
{
    switch (type)
    {
    case kSetTexture:
        return 1;
    case kCoords:
        return 8;
    case kColourMult:
        return 4;
    default:
        return 0;
    }
}

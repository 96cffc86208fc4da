#pragma once

#include <cstdint>

class RcDrawCallback;
class RcLayerContext;

// One draw queued on a shader for this frame.
struct RcQueuedDraw
{
    // Index in the frame's draw-entry pool. 32 bits, so a frame of more than 65,535 entries
    // does not wrap onto the wrong one.
    uint32_t entryIndex = 0;
    RcDrawCallback* callback = nullptr;
    RcLayerContext* context = nullptr; // null: the shader's own
};

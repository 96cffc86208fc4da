#pragma once

#include <cstdint>

// A contiguous run of vertices in a shared vertex buffer.
struct RcVertexRange
{
    uint32_t free = 0;  // 0 in use, 1 given back
    uint32_t first = 0; // index of its first vertex in the buffer
    uint32_t count = 0; // vertices
};

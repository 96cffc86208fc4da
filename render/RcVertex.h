#pragma once

#include "base/BcVector2.h"
#include "base/BcVector3.h"

#include <cstddef>
#include <cstdint>

// The engine's 64-byte vertex: every vertex buffer, the freeform batcher and the model
// sections hold these. RcDevice declares the same layout to the device; read as a flexible
// vertex format it is sys::kFvfEngineVertex. The default constructor leaves the fields unset.
struct RcVertex
{
    BcVector3 position;
    float weights[4]; // bone weights
    BcVector3 normal;
    uint32_t colour;        // 0xAARRGGBB
    uint8_t boneIndices[4]; // one bone per byte
    BcVector2 texCoord0;
    BcVector2 texCoord1;
};

static_assert(sizeof(RcVertex) == 64, "the engine vertex is 64 bytes");
static_assert(offsetof(RcVertex, position) == 0 && offsetof(RcVertex, weights) == 12 &&
                  offsetof(RcVertex, normal) == 28 && offsetof(RcVertex, colour) == 40 &&
                  offsetof(RcVertex, boneIndices) == 44 && offsetof(RcVertex, texCoord0) == 48 &&
                  offsetof(RcVertex, texCoord1) == 56,
              "the engine vertex layout is the one declared to the device");

#pragma once

#include "base/BcVector3.h"
#include "render/RcDrawCallback.h"

#include <cstdint>

class RcIndexBuffer;
struct RcElement;
struct RcVertexRange;

// One bone palette's part of a skinned model: a run of its vertices and triangles in the
// shared skinned vertex buffer, skinned by up to twelve bones. Queued on its shader, it draws
// through RcRenderer::drawSkinnedSection. Copies draw the same.
class RcSkinnedModelSection : public RcDrawCallback
{
public:
    static constexpr uint32_t kPaletteSize = 12;
    static constexpr uint8_t kUnusedSlot = 0xFF;

    void draw(RcDrawEntry& entry, RcShader& shader, RcQueuedDraw& item) override;

    RcIndexBuffer* indexBuffer = nullptr; // the model's; indices relative to firstVertex
    RcElement* elements = nullptr;
    uint16_t firstVertex = 0; // model-wide, inclusive
    uint16_t lastVertex = 0;
    uint16_t firstTriangle = 0;
    uint16_t lastTriangle = 0;
    uint32_t boneCount = 0; // palette slots in use
    // Skeleton bone of each palette slot; kUnusedSlot for an empty one.
    uint8_t bones[kPaletteSize] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint8_t singleBone = kUnusedSlot;      // the only bone when boneCount is 1
    BcVector3 centre = {0.0f, 0.0f, 0.0f}; // of the bounding box, model space
    RcVertexRange* range = nullptr;        // the model's vertices in the skinned buffer
    const uint8_t* sectionBones = nullptr; // the first vertex's bone bytes in the model
};

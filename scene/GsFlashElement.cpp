/*
 * Draws one panel quad by filling four vertices and adding them to the shared freeform batch.
 */
#include "scene/GsFlashElement.h"

#include "render/RcFreeformBatcher.h"
#include "render/RcVertex.h"

GsFlashElement::GsFlashElement()
{
    for (BcVector3& corner : corners)
        corner = {0.0f, 0.0f, 0.0f};
    // The upper corners take v = 1 and the lower ones v = 0, in the same order as `corners`.
    texCoords[0] = {0.0f, 1.0f};
    texCoords[1] = {1.0f, 1.0f};
    texCoords[2] = {0.0f, 0.0f};
    texCoords[3] = {1.0f, 0.0f};
}

void GsFlashElement::draw() const
{
    if (!shader)
        return;
    RcFreeformBatcher* batcher = RcFreeformBatcher::instance();
    // Once a foreign batch is flushed, the check below finds none open and begins one for this
    // shader.
    if (!batcher->isBatchFor(shader))
        batcher->flush();
    if (!batcher->isBatchOpen())
        batcher->beginBatch(shader, nullptr);
    const uint32_t packed = colour.toArgb();
    RcVertex vertices[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        vertices[i].position = corners[i];
        vertices[i].colour = packed;
        vertices[i].texCoord0 = texCoords[i];
    }
    batcher->addQuadArray(vertices);
}

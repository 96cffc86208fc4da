/*
 * Draws a textured square at a world position as two triangles in the shared freeform batch. The
 * constructor fills in what stays constant in the vertices, and each draw rewrites only the
 * positions from the centre and half size, so both may change between frames. The bitmap has to be
 * requested and loaded first; until then drawing does nothing.
 */
#include "game/match/AimOverlay.h"

#include "render/RcFreeformBatcher.h"
#include "render/RcShaderManager.h"
#include "scene/GsBitmap.h"
#include "scene/GsBitmapRequest.h"

namespace
{

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kInFront = 1.0f;

} // namespace

AimOverlay::AimOverlay()
{
    const BcVector2 texCoords[4] = {{1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}};
    for (int i = 0; i < 4; ++i)
    {
        vertices[i] = RcVertex{};
        vertices[i].normal = {0.0f, 0.0f, 1.0f};
        vertices[i].colour = kWhite;
        vertices[i].texCoord0 = texCoords[i];
        vertices[i].texCoord1 = texCoords[i];
    }
}

AimOverlay::~AimOverlay() = default;

void AimOverlay::load()
{
    newBitmapRequest()->setTarget(&m_bitmap, kBitmapName);
}

void AimOverlay::draw()
{
    if (!visible || !m_bitmap)
        return;
    RcShader* shader = m_bitmap->currentShader();
    if (!shader)
        return;
    const float s = halfSize;
    const float z = centre.z + kInFront;
    // With the default half size and centre, the corners lie at plus and minus 0.75 in x and y,
    // with z at 1.
    vertices[0].position = {centre.x - s, centre.y + s, z};
    vertices[1].position = {centre.x - s, centre.y - s, z};
    vertices[2].position = {centre.x + s, centre.y + s, z};
    vertices[3].position = {centre.x + s, centre.y - s, z};

    RcFreeformBatcher* batcher = RcFreeformBatcher::instance();
    // A batch holds one shader, so another shader's triangles are flushed first, while an open
    // batch for this one is extended.
    if (!batcher->isBatchFor(shader))
        batcher->flush();
    if (!batcher->isBatchOpen())
    {
        // The corners are world positions: the entry they are drawn in must not move them.
        RcShaderManager* shaders = RcShaderManager::instance();
        if (!shaders->latestEntryIsIdentity())
            shaders->newDrawEntry()->transform.setIdentity();
        batcher->beginBatch(shader, nullptr);
    }
    batcher->addTriangle(&vertices[0], &vertices[1], &vertices[2]);
    // Shares the edge between corners 1 and 2 and keeps the first triangle's winding.
    batcher->addTriangle(&vertices[1], &vertices[3], &vertices[2]);
}

#include "scene/GsSprite.h"

#include "render/RcFreeformBatcher.h"
#include "render/RcShaderManager.h"
#include "render/RcVertex.h"
#include "render/RcView.h"
#include "scene/GsBitmap.h"

#include <cmath>

GsSprite::GsSprite() = default;

RcShader* GsSprite::drawShader() const
{
    if (m_shader)
        return m_shader;
    return m_bitmap ? m_bitmap->currentShader() : nullptr;
}

RcShader* GsSprite::beginDraw(int32_t keepTransform, int32_t screenView)
{
    RcShader* shader = drawShader();
    if (!shader)
        return nullptr;
    RcFreeformBatcher* batcher = RcFreeformBatcher::instance();
    if (!batcher->isBatchFor(shader))
        batcher->flush();
    RcShaderManager* shaders = RcShaderManager::instance();
    if (screenView == 1)
    {
        RcView* view = shaders->newView();
        view->viewport = RcViewport();
        view->projection.setIdentity();
        view->view.setIdentity();
    }
    if (batcher->isBatchOpen())
        return shader;
    if (keepTransform == 0 && !shaders->latestEntryIsIdentity())
        shaders->newDrawEntry()->transform.setIdentity();
    batcher->beginBatch(shader, nullptr);
    return shader;
}

void GsSprite::draw(const BcVector3& position, float rotation, int32_t keepTransform,
                    int32_t screenView, int32_t anchorBottom)
{
    if (!beginDraw(keepTransform, screenView))
        return;
    const float w = m_size.x;
    const float h = m_size.y;
    BcVector3 corners[4];
    if (anchorBottom == 0)
    {
        corners[0] = {-w, h, kDepth};
        corners[1] = {w, h, kDepth};
        corners[2] = {-w, -h, kDepth};
        corners[3] = {w, -h, kDepth};
    }
    else
    {
        corners[0] = {-w, 2.0f * h, kDepth};
        corners[1] = {w, 2.0f * h, kDepth};
        corners[2] = {-w, 0.0f, kDepth};
        corners[3] = {w, 0.0f, kDepth};
    }
    if (rotation != 0.0f)
    {
        const float c = std::cos(-rotation);
        const float s = std::sin(-rotation);
        for (BcVector3& corner : corners)
        {
            const float x = corner.x * c - corner.y * s;
            const float y = corner.x * s + corner.y * c;
            corner.x = x;
            corner.y = y;
        }
    }
    for (BcVector3& corner : corners)
    {
        corner.x = corner.x / 640.0f + position.x;
        corner.y = corner.y / 480.0f + position.y;
        corner.z += position.z;
    }
    addQuad(corners);
}

void GsSprite::drawCorners(const BcVector3& c0, const BcVector3& c1, const BcVector3& c2,
                           const BcVector3& c3, int32_t keepTransform, int32_t screenView)
{
    if (!beginDraw(keepTransform, screenView))
        return;
    const BcVector3 corners[4] = {c0, c1, c2, c3};
    addQuad(corners);
}

void GsSprite::addQuad(const BcVector3 corners[4]) const
{
    const uint32_t colour = packedColour();
    RcVertex vertices[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        vertices[i].position = corners[i];
        vertices[i].normal = {0.0f, 0.0f, -1.0f};
        vertices[i].colour = colour;
        vertices[i].texCoord0 = m_texCoords[i];
        vertices[i].texCoord1 = m_texCoords[i];
    }
    RcFreeformBatcher::instance()->addQuadArray(vertices);
}

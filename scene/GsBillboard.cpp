/*
 * Draws a bitmap quad in the camera's orientation. draw builds a placement matrix from the camera,
 * and quadCorners turns the corners in the local xy plane before carrying them through it;
 * GsAxialBillboard passes its own matrix to the same helper.
 */
#include "scene/GsBillboard.h"

#include "base/BcDisplaySystem.h"
#include "base/BcMatrix4.h"
#include "render/RcFreeformBatcher.h"
#include "render/RcRenderer.h"
#include "render/RcVertex.h"
#include "scene/GsBeam.h"
#include "scene/GsBitmap.h"
#include "scene/GsCamera.h"
#include "scene/GsSpriteSettings.h"

#include <cmath>

void GsBillboard::quadCorners(RcVertex corners[4], const BcVector2& half, float rotation,
                              const BcMatrix4& placement, uint32_t colour)
{
    const float xs[4] = {-half.x, half.x, -half.x, half.x};
    const float ys[4] = {half.y, half.y, -half.y, -half.y};
    const float us[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    const float vs[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    // The negated angle turns clockwise in local xy: with a rotation of pi/2, corner (1, 1) goes
    // to (1, -1).
    const float c = std::cos(-rotation);
    const float s = std::sin(-rotation);
    for (int i = 0; i < 4; ++i)
    {
        float x = xs[i];
        float y = ys[i];
        if (rotation != 0.0f)
        {
            x = xs[i] * c - ys[i] * s;
            y = xs[i] * s + ys[i] * c;
        }
        corners[i] = RcVertex{};
        corners[i].position = BcVector3(x, y, 0.0f).transformed(placement);
        corners[i].colour = colour;
        corners[i].texCoord0 = {us[i], vs[i]};
    }
}

void GsBillboard::draw(const GsSpriteSettings& settings, const BcVector3& position,
                       const BcVector2& size, float rotation)
{
    const GsCamera* camera = BcDisplaySystem::instance()->camera();
    // beginDraw comes last because it may flush or open a batch, which must not happen when there
    // is no camera or bitmap.
    if (!camera || !settings.bitmap || !GsBeam::beginDraw(settings.bitmap->currentShader()))
        return;
    BcMatrix4 m = camera->transform();
    // Replaces the camera's own position, leaving its orientation to face the quad.
    m.setTranslation(position);
    RcVertex corners[4];
    quadCorners(corners, {size.x * kReferenceSize, size.y * kReferenceSize}, rotation, m,
                settings.packedColour());
    RcFreeformBatcher* batcher = RcFreeformBatcher::instance();
    // Swapping left and right in each row reverses the winding, while each corner keeps its place
    // and texture coordinates, so the picture is not flipped.
    if (RcRenderer::instance()->isMirrored())
        batcher->addQuad(&corners[1], &corners[0], &corners[3], &corners[2]);
    else
        batcher->addQuadArray(corners);
}

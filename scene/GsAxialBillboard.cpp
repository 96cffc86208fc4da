/*
 * Draws a bitmap quad with a fixed orientation: GsBeam::beginDraw readies the batch, the angles
 * and position form the placement matrix, and GsBillboard::quadCorners computes the corners.
 */
#include "scene/GsAxialBillboard.h"

#include "base/BcMatrix4.h"
#include "render/RcFreeformBatcher.h"
#include "render/RcVertex.h"
#include "scene/GsBeam.h"
#include "scene/GsBillboard.h"
#include "scene/GsBitmap.h"
#include "scene/GsSpriteSettings.h"

void GsAxialBillboard::draw(const GsSpriteSettings& settings, const BcVector3& position,
                            const BcVector2& size, const BcVector3& angles)
{
    if (!settings.bitmap || !GsBeam::beginDraw(settings.bitmap->currentShader()))
        return;
    BcMatrix4 m;
    m.setEulerTranslation(angles, position);
    // Used as a half extent, so size 1 reaches 64 units each way.
    const float half = GsBillboard::kReferenceSize;
    RcVertex corners[4];
    GsBillboard::quadCorners(corners, {size.x * half, size.y * half}, 0.0f, m,
                             GsSpriteSettings::packedColour(settings.alpha, 255, 255, 255));
    RcFreeformBatcher::instance()->addQuadArray(corners);
}

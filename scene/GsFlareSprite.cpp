/*
 * Builds the square of a lens flare and queues it with the renderer.
 */
#include "scene/GsFlareSprite.h"

#include "base/BcDisplaySystem.h"
#include "render/RcRenderer.h"
#include "scene/GsCamera.h"

void GsFlareSprite::submit(const BcVector3& position)
{
    const GsCamera* camera = BcDisplaySystem::instance()->camera();
    if (!camera)
        return;
    // A copy of the camera's transform supplies the facing; only its position is replaced.
    BcMatrix4 facing = camera->transform();
    facing.setTranslation(position);
    submit(facing);
}

void GsFlareSprite::submit(const BcMatrix4& transform)
{
    const float h = size * 0.5f;
    // Upper left, upper right, lower left, lower right; size 2 gives corners at -1 and 1.
    const BcVector3 corners[4] = {{-h, h, 0.0f}, {h, h, 0.0f}, {-h, -h, 0.0f}, {h, -h, 0.0f}};
    RcRenderer::instance()->submitFlareQuad(this, corners, transform);
}

#include "scene/GsFlareSprite.h"

#include "render/RcRenderer.h"

void GsFlareSprite::submit(const BcMatrix4& transform)
{
    const float h = size * 0.5f;
    const BcVector3 corners[4] = {{-h, h, 0.0f}, {h, h, 0.0f}, {-h, -h, 0.0f}, {h, -h, 0.0f}};
    RcRenderer::instance()->submitFlareQuad(this, corners, transform);
}

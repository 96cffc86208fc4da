/*
 * Passes the engine's graphics calls on to the RcRenderer singleton, and its layer texture
 * requests to RcTextureManager. The methods shown keep no state of their own: sizes, frame number,
 * matrices and the mirrored flag are read from or written to the renderer. Several pairs of
 * methods therefore act on one and the same renderer setting. Texture references are the one thing
 * a caller has to balance, one release for each load.
 */
#include "scene/GsGraphics.h"

#include "render/RcRenderer.h"
#include "render/RcTexture.h"
#include "render/RcTextureManager.h"

// The last three arguments share a type but change order on the way to init, so the compiler would
// not catch a mix-up here.
void GsGraphics::initialise(sys::Window* window, int32_t width, int32_t height, int32_t fullScreen,
                            int32_t vSync, int32_t tvXOffset, int32_t tvYOffset, int32_t pal)
{
    // The renderer takes the PAL choice before the offsets.
    RcRenderer::instance()->init(window, width, height, fullScreen, vSync, pal, tvXOffset,
                                 tvYOffset);
}

void GsGraphics::beginFrame()
{
    RcRenderer::instance()->beginFrame();
}

void GsGraphics::endFrame()
{
    RcRenderer::instance()->endFrame();
}

void GsGraphics::shutdownRenderer()
{
    RcRenderer::instance()->shutdown();
}

uint32_t GsGraphics::screenWidth() const
{
    return RcRenderer::instance()->screenWidth();
}

uint32_t GsGraphics::screenHeight() const
{
    return RcRenderer::instance()->screenHeight();
}

int32_t GsGraphics::frameNumber() const
{
    return RcRenderer::instance()->frameNumber();
}

// Writes the same renderer matrix as setDebugView, so whichever of the two is called last wins.
void GsGraphics::setView(const BcMatrix4& matrix)
{
    RcRenderer::instance()->setDebugView(matrix);
}

// Shares its matrix with setDebugProjection in the same way.
void GsGraphics::setProjection(const BcMatrix4& matrix)
{
    RcRenderer::instance()->setDebugProjection(matrix);
}

void GsGraphics::setReflection(int32_t reflected)
{
    RcRenderer::instance()->setMirrored(reflected);
}

// Reads the flag that setReflection and setMirrored both write, so it also reports a change made
// through setMirrored.
int32_t GsGraphics::isReflected() const
{
    return RcRenderer::instance()->isMirrored();
}

void GsGraphics::setDebugProjection(const BcMatrix4& matrix)
{
    RcRenderer::instance()->setDebugProjection(matrix);
}

void GsGraphics::setDebugView(const BcMatrix4& matrix)
{
    RcRenderer::instance()->setDebugView(matrix);
}

void GsGraphics::setMirrored(int32_t mirrored)
{
    RcRenderer::instance()->setMirrored(mirrored);
}

int32_t GsGraphics::isMirrored() const
{
    return RcRenderer::instance()->isMirrored();
}

void GsGraphics::modelLightHook(int32_t a, int32_t b, const BcMatrix4& transform,
                                const BcVector3& position)
{
    RcRenderer::instance()->modelLightHook(a, b, transform, position);
}

RcTexture* GsGraphics::loadLayerTexture(const BcString& name, int32_t /*mipArgument*/)
{
    // findOrLoad hands the texture back through this pointer; starting at null keeps the returned
    // value defined even if nothing is written to it.
    RcTexture* texture = nullptr;
    RcTextureManager::instance()->findOrLoad(name, 1, &texture);
    return texture;
}

void GsGraphics::releaseLayerTexture(RcTexture* texture)
{
    // Null is accepted and ignored, so a caller may pass on a pointer it never filled. Otherwise
    // one reference is dropped, and the caller should not use its pointer afterwards.
    if (texture)
        texture->release();
}

void GsGraphics::saveScreenShot(const BcString& fileName)
{
    RcRenderer::instance()->captureRenderTarget(fileName);
}

void GsGraphics::addDebugLine(const BcVector3& point1, const RcColour& colour1,
                              const BcVector3& point2, const RcColour& colour2)
{
    RcRenderer::instance()->addDebugLine(point1, colour1, point2, colour2);
}

void GsGraphics::setShadowCaster(int32_t map, const BcMatrix4& transform, RcSkinnedModel* model,
                                 GsSkeleton* skeleton, uint32_t extent)
{
    RcRenderer::instance()->setShadowCaster(map, transform, model, skeleton, extent);
}

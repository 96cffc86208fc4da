#pragma once

#include "base/BcMatrix4.h"
#include "base/BcSingletonObject.h"
#include "base/BcString.h"
#include "base/BcVector3.h"

#include <cstdint>

class GsSkeleton;
class RcSkinnedModel;
class RcTexture;
class RcColour;

namespace sys
{
class Window;
}

// The graphics facade through which the engine brings the renderer up, frames it and shuts
// it down. Main thread only.
class GsGraphics : public BcSingletonObject<GsGraphics>
{
    BC_DECLARE_CLASS(GsGraphics, BcSingletonObject<GsGraphics>)

public:
    // Brings the renderer up for the window (not owned); sizes in pixels.
    void initialise(sys::Window* window, int32_t width, int32_t height, int32_t fullScreen,
                    int32_t vSync, int32_t tvXOffset, int32_t tvYOffset, int32_t pal);
    void beginFrame();
    void endFrame();
    void shutdownRenderer();

    // The back-buffer size in pixels.
    uint32_t screenWidth() const;
    uint32_t screenHeight() const;
    // Frames the renderer has ended.
    int32_t frameNumber() const;

    // The renderer's current view and projection (the debug lines are drawn with them).
    void setView(const BcMatrix4& matrix);
    void setProjection(const BcMatrix4& matrix);
    // 1 while a mirrored view is drawn (front and back culling swap).
    void setReflection(int32_t reflected);
    int32_t isReflected() const;

    // The renderer's debug-line matrices, mirrored flag and model light hook.
    void setDebugProjection(const BcMatrix4& matrix);
    void setDebugView(const BcMatrix4& matrix);
    void setMirrored(int32_t mirrored);
    int32_t isMirrored() const;
    void modelLightHook(int32_t a, int32_t b, const BcMatrix4& transform,
                        const BcVector3& position);

    // Writes what the renderer draws into now as a BMP file.
    void saveScreenShot(const BcString& fileName);
    // The renderer's debug lines and shadow casters (maps 1 to 8).
    void addDebugLine(const BcVector3& point1, const RcColour& colour1, const BcVector3& point2,
                      const RcColour& colour2);
    void setShadowCaster(int32_t map, const BcMatrix4& transform, RcSkinnedModel* model,
                         GsSkeleton* skeleton, uint32_t extent);

    // The texture of a shader layer's map, with one reference for the caller (never null).
    // The mip argument (1 without mipmaps, else 4) is not used: layers take one level.
    RcTexture* loadLayerTexture(const BcString& name, int32_t mipArgument);
    // Gives back a reference taken by loadLayerTexture.
    void releaseLayerTexture(RcTexture* texture);
};

#pragma once

#include "base/BcMatrix4.h"
#include "render/RcColour.h"
#include "render/RcViewport.h"

#include <cstdint>

// One camera set-up of the frame, taken from the shader manager's pool (RcShaderManager::
// newView): matrices, the viewport in fractions of the back buffer and what to clear.
struct RcView
{
    RcView()
    {
        projection.setIdentity();
        view.setIdentity();
        viewProjection.setIdentity();
    }

    void assign(const RcView& other) { *this = other; }
    BcMatrix4& projectionMatrix() { return projection; }
    BcMatrix4& viewMatrix() { return view; }
    int32_t& clearDepthRef() { return clearDepth; }

    BcMatrix4 projection;
    BcMatrix4 view; // world to camera
    RcViewport viewport;
    RcColour clearColour;
    int32_t clearColourEnabled = 0;
    int32_t clearDepth = 0;
    BcMatrix4 viewProjection; // view x projection, stored by the lens-flare pass
    int32_t cleared = 0;      // set once the renderer has issued this view's clear
};

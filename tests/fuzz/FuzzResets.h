#pragma once

#include "base/BcGraphFactory.h"
#include "base/BcResourceManager.h"
#include "models/GsAnimLibrary.h"
#include "models/GsAnimStateList.h"
#include "render/RcShaderConfig.h"
#include "render/RcShaderManager.h"
#include "render/RcTextureManager.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZoneTrackingManager.h"

// Singleton resets between two fuzz inputs, so that what one input loaded or registered
// neither leaks into the next nor piles up over the run.

// The shaders, textures, shader configuration and graphs that rendering loads.
inline void resetFuzzRenderManagers()
{
    RcShaderManager::destroyInstance();
    RcTextureManager::destroyInstance();
    RcShaderConfig::destroyInstance();
    BcGraphFactory::destroyInstance();
}

// The objects, messages and zones that a dispatch script runs among.
inline void resetFuzzDispatchWorld()
{
    GsObjectRegistry::instance()->releaseObjects();
    BcResourceManager::destroyInstance();
    GsAnimLibrary::destroyInstance();
    GsMessageRegistry::destroyInstance();
    GsMessageTargetRegistry::destroyInstance();
    GsWorldObjectManager::destroyInstance();
    GsZoneTrackingManager::destroyInstance();
    GsObjectRegistry::destroyInstance();
}

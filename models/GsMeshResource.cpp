/*
 * Defaults the constructor and destructor where RcShaderGroup's header is included.
 */
#include "models/GsMeshResource.h"

#include "render/RcShaderGroup.h"

GsMeshResource::GsMeshResource() = default;

GsMeshResource::~GsMeshResource() = default;

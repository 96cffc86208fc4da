#pragma once

#include "base/BcRefPointer.h"

class RcShaderGroup;

// The one-word counted holder the shader manager fills with a shader group. Holders of other
// counted objects (RcResource and its kinds) use BcRefPointer of their class in the same way.
using RcResourcePointer = BcRefPointer<RcShaderGroup>;

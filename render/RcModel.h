#pragma once

#include "base/BcObject.h"

// The common root of skinned and static models.
class RcModel : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(RcModel)

public:
    RcModel() = default;
    virtual ~RcModel() = default;
};

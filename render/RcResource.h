#pragma once

#include "base/BcObject.h"

#include <cstdint>

// The engine's reference-counted root: shaders, textures and fonts derive from it, and
// world objects through their root class. The count starts at 0; the holder that brings it
// below 1 deletes the object. Main thread only: the count is a plain integer.
class RcResource : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(RcResource)

public:
    RcResource() = default;
    virtual ~RcResource() = default;
    RcResource(const RcResource&) = delete;
    RcResource& operator=(const RcResource&) = delete;

    // One more reference; returns the object.
    RcResource* addRef()
    {
        ++m_referenceCount;
        return this;
    }
    // One reference less; deletes the object and returns 1 when the count falls below 1
    // (releasing an object nobody counted deletes it too), else 0.
    int release();

    // The count, for BcRefPointer holders.
    int32_t& referenceCount() { return m_referenceCount; }
    int32_t references() const { return m_referenceCount; }

private:
    int32_t m_referenceCount = 0;
};

#pragma once

#include "base/BcResource.h"

// The resource behind a "SoundFX" level object's effect name. Effects are spatial, and the
// device keeps no 3-D voices, so no effect ever loads: load() only looks for the file.
class SndEffectResource : public BcResource
{
    BC_DECLARE_CLASS(SndEffectResource, BcResource)

public:
    SndEffectResource() = default;

    // Whether the file exists is checked; the load fails either way.
    bool load(const BcString& name);
    void* effect() const { return m_effect; }

private:
    void* m_effect = nullptr;
};

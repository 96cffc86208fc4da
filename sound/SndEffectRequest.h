#pragma once

#include "base/BcResourceRequest.h"

class SndEffectResource;

// Loads a "SoundFX" object's effect on the resource manager's next request pass and writes
// it where the caller asked: a held resource of that name, else null (effects never load).
class SndEffectRequest : public BcResourceRequest
{
    BC_DECLARE_CLASS(SndEffectRequest, BcResourceRequest)

public:
    // A new request, registered with the resource manager, which owns and deletes it.
    static SndEffectRequest* create();
    void set(const BcString& name, SndEffectResource** out);

    void load() override;

private:
    SndEffectRequest() = default;

    SndEffectResource** m_out = nullptr;
};

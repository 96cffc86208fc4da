#pragma once

#include "base/BcString.h"

// An emitter definition of a particle group, found by name. Until the particle scripts are
// read, a definition is only its name: groups made by code hold them.
class GsParticleEmitterDef
{
public:
    explicit GsParticleEmitterDef(const BcString& name = BcString()) : m_name(name) {}
    virtual ~GsParticleEmitterDef() = default;

    const BcString& name() const { return m_name; }

private:
    BcString m_name;
};

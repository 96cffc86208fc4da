/*
 * Serves a request for a named effect from what the resource manager already holds, or else tries
 * a new load and writes null when that fails. set() has to come first, since load() takes both the
 * name and the output pointer from it.
 */
#include "sound/SndEffectRequest.h"

#include "base/BcResourceManager.h"
#include "sound/SndEffectResource.h"

#include <memory>

SndEffectRequest* SndEffectRequest::create()
{
    return new SndEffectRequest();
}

void SndEffectRequest::set(const BcString& name, SndEffectResource** out)
{
    setName(name);
    m_out = out;
}

void SndEffectRequest::load()
{
    if (BcResource* held = BcResourceManager::instance()->find(name()))
    {
        if (m_out)
            *m_out = bcCast<SndEffectResource>(held);
        return;
    }
    auto effect = std::make_unique<SndEffectResource>();
    SndEffectResource* loaded = nullptr;
    if (effect->load(name()))
    {
        effect->setName(name());
        loaded = effect.release();
        BcResourceManager::instance()->addResource(loaded);
    }
    if (m_out)
        *m_out = loaded;
}

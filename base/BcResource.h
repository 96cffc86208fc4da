#pragma once

#include "base/BcObject.h"
#include "base/BcString.h"

// A named asset loaded level by level (bitmaps, mesh resources, animation sets, sound
// streams, audio scripts, sound effects). Not reference counted: the resource level that
// holds it owns it, and only BcResourceManager::popLevel and removeResource delete it.
class BcResource : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(BcResource)

public:
    BcResource() = default;
    BcResource(const BcResource&) = delete;
    BcResource& operator=(const BcResource&) = delete;

    // Gives back device objects; a resource that holds one overrides this and calls it from
    // its destructor. The manager never calls it.
    virtual void unload() {}
    virtual ~BcResource() = default;

    const BcString& name() const { return m_name; }
    // Name a resource before it is added to the resource manager: it is found by the name
    // it had then.
    void setName(const BcString& name) { m_name = name; }

private:
    BcString m_name;
};

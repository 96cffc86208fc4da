#pragma once

#include "base/BcObject.h"
#include "base/BcString.h"

// A deferred load. Construction registers the request with the resource manager, whose
// next request pass calls load() and then deletes it: make requests with new and let the
// pass own them. A request deleted before its pass leaves the pending list.
class BcResourceRequest : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(BcResourceRequest)

public:
    BcResourceRequest();
    BcResourceRequest(const BcResourceRequest&) = delete;
    BcResourceRequest& operator=(const BcResourceRequest&) = delete;
    virtual ~BcResourceRequest();

    // Finds or loads the named resource and stores it where the request says; a failed load
    // leaves the target untouched.
    virtual void load() = 0;

    const BcString& name() const { return m_name; }
    void setName(const BcString& name) { m_name = name; }

private:
    BcString m_name;
};

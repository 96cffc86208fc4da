#include "base/BcResourceRequest.h"

#include "base/BcResourceManager.h"

BcResourceRequest::BcResourceRequest()
{
    BcResourceManager::instance()->addRequest(this);
}

BcResourceRequest::~BcResourceRequest()
{
    // The pass takes its requests off the queue before deleting them; only a request
    // deleted early is still listed.
    if (BcResourceManager::hasInstance())
        BcResourceManager::instance()->forgetRequest(this);
}
